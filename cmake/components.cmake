# The record of what argop's program holds from its platform, made after each link from the link itself (cmake/link-record.cmake).
#
# A record comes from the linker's map, and a dynamic program's from its
# DT_NEEDED too; dpkg names each file's package and source, and
# packaging/components.txt their licences. The packages' Built-Using and
# licence fields, and each release file's SBOM, are made from it. Only
# argop's own build on a system with dpkg has one: ARGOP_COMPONENTS is
# then its path, and empty otherwise.
set(ARGOP_COMPONENTS "")
set(ARGOP_STATIC_COMPONENTS "")
if(NOT PROJECT_IS_TOP_LEVEL OR MSVC)
    return()
endif()
find_program(ARGOP_DPKG_QUERY dpkg-query)
if(NOT ARGOP_DPKG_QUERY)
    message(STATUS "No record of what the program holds: dpkg-query, which names the files' packages, was not found")
    return()
endif()
# argop_record_link(TARGET RECORD STATIC): TARGET's link writes RECORD;
# STATIC where the whole program is linked statically, whose map says it
# all, else the program's DT_NEEDED names its shared libraries too.
function(argop_record_link target record static)
    set(map "${PROJECT_BINARY_DIR}/${target}.map")
    target_link_options(${target} PRIVATE "LINKER:-Map=${map}")
    set(needed ON)
    if(static OR WIN32)
        set(needed OFF)
    endif()
    # The record is made with each link: the link is made again when how
    # the record is made changes.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/link-record.cmake"
                                                              "${PROJECT_SOURCE_DIR}/cmake/component-record.cmake"
                                                              "${PROJECT_SOURCE_DIR}/packaging/components.txt")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" "-DMAP=${map}" "-DNEEDED=${needed}" "-DPROGRAM=$<TARGET_FILE:${target}>"
                "-DREADELF=${CMAKE_READELF}" "-DCXX=${CMAKE_CXX_COMPILER}" "-DOWN=${PROJECT_BINARY_DIR}"
                "-DDATA=${PROJECT_SOURCE_DIR}/packaging/components.txt" "-DOUT=${record}"
                "-DSTRICT=$<BOOL:${ARGOP_RELEASE_CHECKS}>"
                -P "${PROJECT_SOURCE_DIR}/cmake/link-record.cmake"
        BYPRODUCTS "${record}"
        COMMENT "Recording what ${target} holds from its platform"
        VERBATIM)
endfunction()

# argop's (on Windows, linked with the runtime static or not), and the
# tarball's static program's, ARGOP_STATIC_COMPONENTS.
set(ARGOP_COMPONENTS "${PROJECT_BINARY_DIR}/components.txt")
argop_record_link(argop "${ARGOP_COMPONENTS}" OFF)
if(TARGET argop_static)
    set(ARGOP_STATIC_COMPONENTS "${PROJECT_BINARY_DIR}/components-static.txt")
    argop_record_link(argop_static "${ARGOP_STATIC_COMPONENTS}" ON)
endif()
