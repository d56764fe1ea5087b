# The architectures that argop builds for, one row each, and the lookup of a build's row and of a cross target's.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# Columns, separated by "|" ("-" for none):
#   names      what CMAKE_SYSTEM_PROCESSOR calls the architecture (uname -m, or Windows' name); the first is the
#              cross toolchain's, and the tarball's and its debug file's, after "linux-"
#   deb, rpm   Debian's name, and RPM's where an RPM distribution ships the architecture
#   windows    the zip's name, after the version, and argop.exe's manifest processorArchitecture, as ZIP/MANIFEST
#   hardening  the compile flag of the architecture's own branch protection, used where the compiler takes it
#   link       a link flag of the static program, used where the linker takes it
#   linux      a Linux cross target, named by its deb: Debian's triplet (compiler g++-TRIPLET) and qemu-user's program
#   mingw      a Windows cross target, named by its zip: mingw-w64's triplet (compiler g++-mingw-w64-ARCH), under Wine
set(argop_architectures
    # names                       | deb     | rpm     | windows         | hardening                    | link                           | linux                              | mingw
    "x86_64, AMD64                | amd64   | x86_64  | win64/amd64     | -fcf-protection              | LINKER:-z,pack-relative-relocs | -                                  | x86_64-w64-mingw32"
    "aarch64, arm64               | arm64   | aarch64 | win-arm64/arm64 | -mbranch-protection=standard | -                              | aarch64-linux-gnu,qemu-aarch64     | -"
    "armhf, armv7l, armv8l, armv7 | armhf   | -       | -               | -                            | -                              | arm-linux-gnueabihf,qemu-arm       | -"
    "i686, i386, i486, i586, x86  | i386    | -       | win32/x86       | -fcf-protection              | LINKER:-z,pack-relative-relocs | i686-linux-gnu,qemu-i386           | i686-w64-mingw32"
    "ppc64le                      | ppc64el | ppc64le | -               | -                            | -                              | powerpc64le-linux-gnu,qemu-ppc64le | -"
    "s390x                        | s390x   | s390x   | -               | -                            | -                              | s390x-linux-gnu,qemu-s390x         | -"
    "riscv64                      | riscv64 | -       | -               | -                            | -                              | riscv64-linux-gnu,qemu-riscv64     | -"
    "mips64el, mips64             | mips64el | -      | -               | -                            | -                              | mips64el-linux-gnuabi64,qemu-mips64el | -"
)

# argop_read_architectures(): each row checked, and each of its names, in lower case, set as argop_arch_NAME to
# what argop_architecture gives, "DEB;RPM;TARBALL;ZIP;MANIFEST;HARDENING;LINK"; argop_cross lists the cross targets,
# each NAME's argop_cross_NAME "SYSTEM;PROCESSOR;TRIPLET;EMULATOR;PACKAGE". A row of another number of columns, or with
# one empty, stops.
macro(argop_read_architectures)
    set(argop_n 0)
    set(argop_cross "")
    foreach(argop_row IN LISTS argop_architectures)
        math(EXPR argop_n "${argop_n} + 1")
        string(REPLACE "|" ";" argop_values "${argop_row}")
        list(LENGTH argop_values argop_count)
        # The names are a list of their own, with blanks; every other column is one word.
        if(NOT argop_count EQUAL 8 OR NOT argop_row MATCHES "^[^|]+(\\|[ ]*[^ \t|]+[ ]*)+$")
            message(FATAL_ERROR "cmake/architectures.cmake, row ${argop_n} (${argop_row}): ${argop_count} columns "
                                "separated by |; it needs 8, each but the first one word, or - for none")
        endif()
        list(TRANSFORM argop_values STRIP)
        list(TRANSFORM argop_values REPLACE "^-$" "")
        foreach(argop_column IN ITEMS names deb rpm windows hardening link linux mingw)
            list(POP_FRONT argop_values argop_${argop_column})
        endforeach()
        string(REGEX REPLACE ",.*" "" argop_processor "${argop_names}")
        string(REGEX REPLACE "/.*" "" argop_zip "${argop_windows}")
        string(REGEX REPLACE ".*/" "" argop_manifest "${argop_windows}")
        string(TOLOWER "${argop_names}" argop_value)
        string(REGEX REPLACE " *, *" ";" argop_value "${argop_value}")
        foreach(argop_name IN LISTS argop_value)
            set(argop_arch_${argop_name} "${argop_deb};${argop_rpm};${argop_processor};${argop_zip};${argop_manifest}"
                                         "${argop_hardening};${argop_link}")
        endforeach()
        if(argop_linux)
            string(REGEX REPLACE "(.*),(.*)" "Linux;${argop_processor};\\1;\\2;g++-\\1" argop_cross_${argop_deb}
                                 "${argop_linux}")
            list(APPEND argop_cross ${argop_deb})
        endif()
        if(argop_mingw)
            string(REPLACE "_" "-" argop_value "g++-mingw-w64-${argop_processor}")
            set(argop_cross_${argop_zip} Windows ${argop_processor} ${argop_mingw} wine ${argop_value})
            list(APPEND argop_cross ${argop_zip})
        endif()
    endforeach()
endmacro()
argop_read_architectures()

# argop_toolchain(): for the cross toolchain, the target that ARGOP_TARGET names, as argop_system (Linux or Windows),
# argop_processor, argop_triplet and argop_emulator; for none of the table's, it stops and lists them.
macro(argop_toolchain)
    # try_compile's projects read the toolchain again, with the target.
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ARGOP_TARGET)
    if(NOT ARGOP_TARGET IN_LIST argop_cross)
        list(JOIN argop_cross ", " argop_names)
        message(FATAL_ERROR "The cross toolchain builds for the target that ARGOP_TARGET names, and \"${ARGOP_TARGET}\" "
                            "is none of cmake/architectures.cmake's: ${argop_names}. Configure with -DARGOP_TARGET=NAME.")
    endif()
    set(argop_target ${argop_cross_${ARGOP_TARGET}})
    list(POP_FRONT argop_target argop_system argop_processor argop_triplet argop_emulator)
endmacro()

# cmake -DLIST=targets -P cmake/architectures.cmake: each cross target, one a line, as "NAME PACKAGE SYSTEM" (its
# compiler's Debian package; Linux or Windows).
if(LIST STREQUAL "targets")
    foreach(argop_name IN LISTS argop_cross)
        list(GET argop_cross_${argop_name} 4 0 argop_value)
        list(JOIN argop_value " " argop_value)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${argop_name} ${argop_value}")
    endforeach()
endif()

# argop_architecture(PROCESSOR): the row that names PROCESSOR (case aside), as ARGOP_DEB_ARCH, ARGOP_RPM_ARCH (empty
# for none), argop_tar_arch, argop_zip_arch, argop_manifest_arch, argop_arch_hardening and argop_arch_link. On Linux, a
# processor that no row names gives its own name; Windows has no name for it.
macro(argop_architecture processor)
    string(TOLOWER "${processor}" argop_value)
    set(argop_values "${argop_arch_${argop_value}}")
    if(NOT DEFINED argop_arch_${argop_value} AND WIN32)
        message(FATAL_ERROR "argop knows no Windows name for the architecture ${processor}, which the zip and "
                            "argop.exe's manifest need: add its row to cmake/architectures.cmake.")
    elseif(NOT DEFINED argop_arch_${argop_value})
        message(STATUS "argop knows no architecture ${processor}: its packages call it ${argop_value}")
        set(argop_values "${argop_value};;${argop_value};;;;")
    endif()
    list(POP_FRONT argop_values ARGOP_DEB_ARCH ARGOP_RPM_ARCH argop_tar_arch argop_zip_arch argop_manifest_arch
         argop_arch_hardening argop_arch_link)
endmacro()
# The toolchain, and scripts, take the table and the lookups alone; a build, its own row.
if(CMAKE_SCRIPT_MODE_FILE OR argop_table_only)
    return()
endif()
argop_architecture("${CMAKE_SYSTEM_PROCESSOR}")
