# Run by CPack on its staging tree before it packs (CPACK_PRE_BUILD_SCRIPTS): the usual modes, whatever the umask.
#
# Directories 0755; files 0755 when their owner may run them, else 0644.
# CMake makes directories with mkdir(2), which the umask trims, and CPack
# packs the modes that it finds on disk.
if(CMAKE_HOST_WIN32)
    return()
endif()
execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
                COMMAND_ERROR_IS_FATAL ANY)
