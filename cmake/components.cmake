# The record of what argop's program holds from its platform, made after each link from the link itself (cmake/link-record.cmake).
#
# A static program's record comes from the linker's map, a shared one's
# from its DT_NEEDED; dpkg names each file's package and source, and
# packaging/components.txt their licences. The packages' Built-Using and
# licence fields, and each release file's SBOM, are made from it. Only
# argop's own build on a system with dpkg has one: ARGOP_COMPONENTS is
# then its path, and empty otherwise.
set(ARGOP_COMPONENTS "")
if(NOT PROJECT_IS_TOP_LEVEL OR MSVC)
    return()
endif()
find_program(ARGOP_DPKG_QUERY dpkg-query)
if(NOT ARGOP_DPKG_QUERY)
    message(STATUS "No record of what the program holds: dpkg-query, which names the files' packages, was not found")
    return()
endif()
set(ARGOP_COMPONENTS "${PROJECT_BINARY_DIR}/components.txt")
set(argop_map "")
if(ARGOP_STATIC)
    set(argop_map "${PROJECT_BINARY_DIR}/argop.map")
    target_link_options(argop PRIVATE "LINKER:-Map=${argop_map}")
endif()
# The record is made with each link: the link is made again when how the
# record is made changes.
set_property(TARGET argop APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/link-record.cmake"
                                                      "${PROJECT_SOURCE_DIR}/cmake/component-record.cmake"
                                                      "${PROJECT_SOURCE_DIR}/packaging/components.txt")
add_custom_command(TARGET argop POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DMAP=${argop_map}" "-DPROGRAM=$<TARGET_FILE:argop>" "-DREADELF=${CMAKE_READELF}"
            "-DCXX=${CMAKE_CXX_COMPILER}" "-DOWN=${PROJECT_BINARY_DIR}"
            "-DDATA=${PROJECT_SOURCE_DIR}/packaging/components.txt" "-DOUT=${ARGOP_COMPONENTS}"
            "-DSTRICT=$<BOOL:${ARGOP_RELEASE_CHECKS}>"
            -P "${PROJECT_SOURCE_DIR}/cmake/link-record.cmake"
    BYPRODUCTS "${ARGOP_COMPONENTS}"
    COMMENT "Recording what argop holds from its platform"
    VERBATIM)

