# Run by CPack after it has made a tarball (CPACK_POST_BUILD_SCRIPTS): an entry for the tarball's top folder first, as git archive and tar make.
#
# CPack's archive holds the files and folders below the top folder but not
# the folder itself, so an unpack makes it with the unpacker's umask and
# time. GNU tar writes the entry (root's, 0755, SOURCE_DATE_EPOCH's time)
# and puts CPack's archive after it; gzip -n leaves out the name and time.
if(NOT CPACK_GENERATOR STREQUAL "TGZ" OR CMAKE_HOST_WIN32)
    return()
endif()
set(work "${CPACK_TEMPORARY_DIRECTORY}.top")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/${CPACK_PACKAGE_FILE_NAME}")
set(mtime)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(mtime "--mtime=@$ENV{SOURCE_DATE_EPOCH}")
endif()
foreach(tarball IN LISTS CPACK_PACKAGE_FILES)
    if(NOT tarball MATCHES "\\.tar\\.gz$")
        continue()
    endif()
    execute_process(COMMAND tar -C "${work}" --format=ustar --owner=root:0 --group=root:0 --mode=0755
                            ${mtime} --no-recursion -cf "${work}/top.tar" "${CPACK_PACKAGE_FILE_NAME}/"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND gzip -dc "${tarball}" OUTPUT_FILE "${work}/rest.tar" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND tar --concatenate -f "${work}/top.tar" "${work}/rest.tar" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND gzip -9n -c "${work}/top.tar" OUTPUT_FILE "${tarball}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE_RECURSE "${work}")
