# Run by CPack after it has made the tarball (CPACK_POST_BUILD_SCRIPTS): its program's debug information in a file beside it, with its checksum.
#
# The packaged program is stripped; the build's own copy is not, and both
# carry the same build ID, by which gdb and debuginfod find the file
# (argop-VERSION-linux-ARCH.debug, for /usr/lib/debug/.build-id/XX/YYY.debug).
if(NOT CPACK_GENERATOR STREQUAL "TGZ" OR NOT CPACK_ARGOP_BINARY_DIR OR CPACK_INSTALLED_DIRECTORIES)
    return()
endif()
# The tarball's program: the static one in static/, where there is one. A
# multi-config build keeps each configuration's program in a folder.
set(dir "${CPACK_ARGOP_BINARY_DIR}")
if(CPACK_ARGOP_TARBALL_PROGRAM STREQUAL "static")
    string(APPEND dir /static)
endif()
set(program "${dir}/argop")
if(CPACK_BUILD_CONFIG AND EXISTS "${dir}/${CPACK_BUILD_CONFIG}/argop")
    set(program "${dir}/${CPACK_BUILD_CONFIG}/argop")
endif()
set(debug "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.debug")
execute_process(COMMAND "${CPACK_ARGOP_OBJCOPY}" --only-keep-debug "${program}" "${debug}"
                COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD "${debug}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(SHA256 "${debug}" sum)
get_filename_component(name "${debug}" NAME)
file(WRITE "${debug}.sha256" "${sum}  ${name}\n")
# A file that cpack made, as the SBOM's script (the last) takes it.
list(APPEND CPACK_ARGOP_MADE_FILES "${debug}")
message(STATUS "- debug information: ${debug} generated.")
