# Run by the install script, first and last: the directories that the install makes get mode 0755 whatever the umask.
#
# CMake makes them with mkdir(2), which the umask trims (0700 under umask
# 077). Directories that were there before are left as they are.
# argop_dirs lists the install destinations, relative to the prefix.
if(CMAKE_HOST_WIN32)
    return()
endif()
if(NOT DEFINED argop_made_dirs)
    set(argop_made_dirs "")
    foreach(dir IN LISTS argop_dirs)
        get_filename_component(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}" ABSOLUTE)
        while(NOT EXISTS "${dir}")
            list(APPEND argop_made_dirs "${dir}")
            get_filename_component(dir "${dir}" DIRECTORY)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES argop_made_dirs)
else()
    foreach(dir IN LISTS argop_made_dirs)
        if(IS_DIRECTORY "${dir}")
            file(CHMOD "${dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                 GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endif()
    endforeach()
    unset(argop_made_dirs)
endif()
