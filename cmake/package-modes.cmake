# Run by CPack before it packs and after it has packed: the modes that a umask of 022 gives, whatever the packager's umask, and the times of SOURCE_DATE_EPOCH.
#
# CMake makes directories with mkdir(2), which the umask trims, and CPack
# packs the modes that it finds on disk; CPack also writes the members of a
# .deb under the umask and copies their modes into the ar headers.
if(CMAKE_HOST_WIN32)
    return()
endif()
if(NOT DEFINED CPACK_PACKAGE_FILES)
    # Before: directories 0755; files 0755 when their owner may run them,
    # else 0644. With SOURCE_DATE_EPOCH, every entry has that time: rpm
    # would otherwise only lower the newer ones, and keep the times of
    # older files, which differ from tree to tree.
    execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    return()
endif()
# After, for a .deb: the mode is the 8-byte field at offset 40 of each
# 60-byte ar member header.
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
