# Read by CPack when it makes the source package: stages the tree to pack as it is at that moment.
#
# In a git work tree that is exactly what `git ls-files -z` lists, whatever
# the names hold. Without git (a tree unpacked from the source package) it
# is the whole tree but CMake's build directories, those with a
# CMakeCache.txt. ARGOP_SOURCE_DIR, ARGOP_SOURCE_STAGE and GIT_EXECUTABLE
# come from the configure.
set(src "${ARGOP_SOURCE_DIR}")
set(stage "${ARGOP_SOURCE_STAGE}")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")

function(argop_stage_file path)
    get_filename_component(dir "${stage}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${src}/${path}" "${stage}/${path}")
endfunction()

if(GIT_EXECUTABLE AND EXISTS "${src}/.git")
    # The names go through a file in hex: CMake drops the NULs of a
    # command's output, and a list would split a name at a semicolon.
    execute_process(COMMAND "${GIT_EXECUTABLE}" ls-files -z
                    WORKING_DIRECTORY "${src}" OUTPUT_FILE "${stage}.list" COMMAND_ERROR_IS_FATAL ANY)
    file(READ "${stage}.list" hex HEX)
    file(REMOVE "${stage}.list")
    string(REGEX MATCHALL ".." bytes "${hex}")
    set(path "")
    foreach(byte IN LISTS bytes)
        if(byte STREQUAL "00")
            argop_stage_file("${path}")
            set(path "")
        else()
            math(EXPR code "0x${byte}")
            string(ASCII ${code} char)
            string(APPEND path "${char}")
        endif()
    endforeach()
else()
    # A glob reads [, * and ? in the path as patterns; in brackets they are
    # the characters themselves.
    string(REGEX REPLACE "([[*?])" "[\\1]" pattern "${src}")
    file(GLOB_RECURSE caches LIST_DIRECTORIES false "${pattern}/CMakeCache.txt")
    set(skip ".git/")
    foreach(cache IN LISTS caches)
        get_filename_component(dir "${cache}" DIRECTORY)
        file(RELATIVE_PATH dir "${src}" "${dir}")
        list(APPEND skip "${dir}/")
    endforeach()
    # A bracket in a name would hold the list's separators after it
    # together; a semicolon in a name splits it, and its copy then fails.
    string(ASCII 1 mark)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${src}" "${pattern}/*")
    string(REPLACE "[" "${mark}(" files "${files}")
    string(REPLACE "]" "${mark})" files "${files}")
    foreach(path IN LISTS files)
        string(REPLACE "${mark}(" "[" path "${path}")
        string(REPLACE "${mark})" "]" path "${path}")
        set(keep TRUE)
        foreach(prefix IN LISTS skip)
            string(FIND "${path}" "${prefix}" at)
            if(at EQUAL 0)
                set(keep FALSE)
                break()
            endif()
        endforeach()
        if(keep)
            argop_stage_file("${path}")
        endif()
    endforeach()
endif()

set(CPACK_INSTALLED_DIRECTORIES "${stage};/")
set(CPACK_IGNORE_FILES "")
