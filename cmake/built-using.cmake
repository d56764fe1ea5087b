# Finds the Debian source packages of the runtime libraries that a static build embeds, for the .deb's Built-Using field.
#
# The compiler names the archives it links (libc.a, libstdc++.a, libgcc.a,
# libgcc_eh.a); dpkg says which package holds each, and that package's
# source and version. A cross package is built from the cross-toolchain
# sources, and names what it holds in a Built-Using of its own: of that,
# the entry of the archive's own source is taken (glibc for libc.a, GCC for
# the others), not the tools that built the cross package. Without dpkg,
# or for an archive that no package holds, the value is empty and the
# configure says why.
function(argop_built_using out)
    set(entries "")
    foreach(archive libc.a libstdc++.a libgcc.a libgcc_eh.a)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${archive}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}")
            message(STATUS "Built-Using left out: ${CMAKE_CXX_COMPILER} does not find ${archive}")
            return()
        endif()
        file(REAL_PATH "${path}" path)
        execute_process(COMMAND dpkg-query -S "${path}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                        ERROR_QUIET)
        if(failed)
            message(STATUS "Built-Using left out: no Debian package holds ${path}")
            return()
        endif()
        string(REGEX MATCH "^[^ ,]+:" package "${owner}")
        string(REGEX REPLACE ":$" "" package "${package}")
        execute_process(COMMAND dpkg-query -W "-f=\${Built-Using}|\${source:Package} (= \${source:Version})"
                        "${package}" OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
        string(REPLACE "|" ";" fields "${fields}")
        list(GET fields 0 built_using)
        list(GET fields 1 source)
        if(built_using)
            string(REPLACE ", " ";" built_using "${built_using}")
            if(archive STREQUAL "libc.a")
                list(FILTER built_using INCLUDE REGEX "^glibc ")
            else()
                list(FILTER built_using INCLUDE REGEX "^gcc-")
            endif()
            list(APPEND entries ${built_using})
        else()
            list(APPEND entries "${source}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES entries)
    list(JOIN entries ", " value)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
