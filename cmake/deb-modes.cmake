# Run by CPack after it has made a .deb (CPACK_POST_BUILD_SCRIPTS): the ar members' modes as a umask of 022 gives them.
#
# CPack writes debian-binary, control.tar.gz and data.tar.gz under the
# packager's umask and copies each file's mode into its ar header, after
# cmake/modes.cmake has run; a umask of 077 would leave "100600" there and
# make other bytes than a build under 022. The mode is the 8-byte field at
# offset 40 of each 60-byte member header.
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR CMAKE_HOST_WIN32)
    return()
endif()
set(mode_file "${CPACK_TEMPORARY_DIRECTORY}.ar-mode")
file(WRITE "${mode_file}" "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${deb}" size)
    set(at 8) # after "!<arch>\n"
    while(at LESS size)
        file(READ "${deb}" header OFFSET ${at} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 member)
        string(STRIP "${member}" member)
        math(EXPR mode_at "${at} + 40")
        execute_process(COMMAND dd "of=${deb}" bs=1 "seek=${mode_at}" conv=notrunc status=none
                        INPUT_FILE "${mode_file}" COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR at "${at} + 60 + ${member} + ${member} % 2")
    endwhile()
endforeach()
file(REMOVE "${mode_file}")
