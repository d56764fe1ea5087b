# The architectures that argop builds for, one row each, and the lookup of a build's row.
#
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# Columns, separated by "|" ("-" for none):
#   processor   the names that the build's target goes by: CMake's
#               CMAKE_SYSTEM_PROCESSOR (uname -m, a toolchain's value, or
#               Windows' AMD64, ARM64, x86), and MSVC's compiler
#               architecture (X86, x64, ARM64), comma-separated
#   deb         Debian's name, in the .deb's name and control file
#   rpm         RPM's, where an RPM distribution ships the architecture
#   tarball     the tarball's and the debug file's, after "linux-"
#   windows     the zip's, after the version, and argop.exe's manifest
#               processorArchitecture, as "zip/manifest"
#   hardening   the compile flag of the architecture's own branch
#               protection, used where the compiler takes it
#   link        a link flag of the static program, used where the linker
#               takes it
#   linux       a Linux target built with Debian's cross compiler: its
#               triplet, the compiler's Debian package and the qemu-user
#               program that runs its tests, comma-separated; the target
#               and its preset go by the Debian name
#   mingw       a Windows target built with mingw-w64: its triplet and the
#               compiler's Debian package; the target and its preset go by
#               the zip's name, and its tests run under Wine
set(argop_architectures
    # processor                     | deb     | rpm     | tarball | windows         | hardening                    | link                           | linux                                                      | mingw
    "x86_64, AMD64, x64             | amd64   | x86_64  | x86_64  | win64/amd64     | -fcf-protection              | LINKER:-z,pack-relative-relocs | -                                                          | x86_64-w64-mingw32,g++-mingw-w64-x86-64"
    "aarch64, arm64, ARM64          | arm64   | aarch64 | aarch64 | win-arm64/arm64 | -mbranch-protection=standard | -                              | aarch64-linux-gnu,g++-aarch64-linux-gnu,qemu-aarch64       | -"
    "armv7l, armv8l, armv7, armhf   | armhf   | -       | armhf   | -               | -                            | -                              | arm-linux-gnueabihf,g++-arm-linux-gnueabihf,qemu-arm       | -"
    "i686, i386, i486, i586, x86, X86, Win32 | i386 | - | i686 | win32/x86       | -fcf-protection              | LINKER:-z,pack-relative-relocs | i686-linux-gnu,g++-i686-linux-gnu,qemu-i386                | i686-w64-mingw32,g++-mingw-w64-i686"
    "ppc64le                        | ppc64el | ppc64le | ppc64le | -               | -                            | -                              | powerpc64le-linux-gnu,g++-powerpc64le-linux-gnu,qemu-ppc64le | -"
    "s390x                          | s390x   | s390x   | s390x   | -               | -                            | -                              | s390x-linux-gnu,g++-s390x-linux-gnu,qemu-s390x             | -"
    "riscv64                        | riscv64 | -       | riscv64 | -               | -                            | -                              | riscv64-linux-gnu,g++-riscv64-linux-gnu,qemu-riscv64       | -"
)

# argop_read_architectures(): each row as its 9 columns ("-" as empty),
# checked: argop_rows, a list of row numbers, with argop_row_N the row's
# columns. A row that is not 9 columns stops, naming it.
macro(argop_read_architectures)
    set(argop_rows "")
    set(argop_row_number 0)
    foreach(argop_row IN LISTS argop_architectures)
        math(EXPR argop_row_number "${argop_row_number} + 1")
        string(REPLACE "|" ";" argop_columns "${argop_row}")
        list(TRANSFORM argop_columns STRIP)
        list(LENGTH argop_columns argop_count)
        if(NOT argop_count EQUAL 9)
            message(FATAL_ERROR "cmake/architectures.cmake, row ${argop_row_number} (${argop_row}): ${argop_count} "
                                "columns separated by |, not 9")
        endif()
        foreach(argop_column RANGE 1 8)
            list(GET argop_columns ${argop_column} argop_value)
            if(argop_value STREQUAL "" OR argop_value MATCHES "[ \t]")
                math(EXPR argop_shown "${argop_column} + 1")
                message(FATAL_ERROR "cmake/architectures.cmake, row ${argop_row_number} (${argop_row}): column "
                                    "${argop_shown} is \"${argop_value}\"; write - for none")
            endif()
        endforeach()
        list(TRANSFORM argop_columns REPLACE "^-$" "")
        set(argop_row_${argop_row_number} "${argop_columns}")
        list(APPEND argop_rows ${argop_row_number})
    endforeach()
endmacro()
argop_read_architectures()

# argop_cross_targets(OUT): each cross target of the table, one list item
# a target, as "SYSTEM|NAME|TRIPLET|PACKAGE|EMULATOR|PROCESSOR": a Linux
# target by its Debian name, with its qemu program; a Windows one by its
# zip's name, under Wine. PROCESSOR is the row's first name.
function(argop_cross_targets out)
    set(targets "")
    foreach(number IN LISTS argop_rows)
        set(columns "${argop_row_${number}}")
        list(GET columns 0 processor)
        string(REGEX REPLACE ",.*" "" processor "${processor}")
        list(GET columns 1 deb)
        list(GET columns 4 windows)
        string(REGEX REPLACE "/.*" "" zip "${windows}")
        list(GET columns 7 linux)
        list(GET columns 8 mingw)
        if(linux)
            string(REPLACE "," "|" linux "${linux}")
            list(APPEND targets "Linux|${deb}|${linux}|${processor}")
        endif()
        if(mingw)
            string(REPLACE "," "|" mingw "${mingw}")
            list(APPEND targets "Windows|${zip}|${mingw}|wine|${processor}")
        endif()
    endforeach()
    set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# argop_toolchain(SYSTEM): for a toolchain file of SYSTEM, the target that
# ARGOP_TARGET names, as argop_processor, argop_triplet and argop_emulator;
# without one, or with one that no row names, it stops and lists them.
macro(argop_toolchain system)
    # try_compile's projects read the toolchain again, with the target.
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ARGOP_TARGET)
    argop_cross_targets(argop_targets)
    set(argop_names "")
    set(argop_found "")
    foreach(argop_entry IN LISTS argop_targets)
        string(REPLACE "|" ";" argop_entry "${argop_entry}")
        list(GET argop_entry 0 argop_system)
        list(GET argop_entry 1 argop_name)
        if(argop_system STREQUAL "${system}")
            list(APPEND argop_names "${argop_name}")
            if(argop_name STREQUAL "${ARGOP_TARGET}")
                set(argop_found "${argop_entry}")
            endif()
        endif()
    endforeach()
    if(NOT argop_found)
        list(JOIN argop_names ", " argop_names)
        message(FATAL_ERROR "The ${system} toolchain builds for the target that ARGOP_TARGET names, and "
                            "\"${ARGOP_TARGET}\" is none of cmake/architectures.cmake's: ${argop_names}. "
                            "Configure with -DARGOP_TARGET=NAME.")
    endif()
    list(GET argop_found 2 argop_triplet)
    list(GET argop_found 4 argop_emulator)
    list(GET argop_found 5 argop_processor)
endmacro()

# argop_architecture_row(NAME OUT): the row whose processor names NAME
# (case aside), or empty where no row names it.
function(argop_architecture_row name out)
    string(TOLOWER "${name}" lowered)
    set(${out} "" PARENT_SCOPE)
    foreach(number IN LISTS argop_rows)
        set(columns "${argop_row_${number}}")
        list(GET columns 0 names)
        string(TOLOWER "${names}" names)
        string(REPLACE "," ";" names "${names}")
        list(TRANSFORM names STRIP)
        if(lowered IN_LIST names)
            set(${out} "${columns}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# argop_target_processor(OUT): the name of what the compiler builds for.
# MSVC's own architecture: CMAKE_SYSTEM_PROCESSOR is the host's there,
# AMD64 for a 32-bit cl too. Otherwise the toolchain's or the host's.
macro(argop_target_processor out)
    set(${out} "${CMAKE_SYSTEM_PROCESSOR}")
    if(MSVC AND CMAKE_CXX_COMPILER_ARCHITECTURE_ID)
        set(${out} "${CMAKE_CXX_COMPILER_ARCHITECTURE_ID}")
    elseif(MSVC AND CMAKE_GENERATOR_PLATFORM)
        set(${out} "${CMAKE_GENERATOR_PLATFORM}")
    endif()
endmacro()
# cmake -DLIST=targets -P cmake/architectures.cmake: each cross target,
# one a line, as "PRESET PACKAGE", for CI to install and run.
if(LIST STREQUAL "targets")
    argop_cross_targets(argop_targets)
    foreach(argop_entry IN LISTS argop_targets)
        string(REPLACE "|" ";" argop_entry "${argop_entry}")
        list(GET argop_entry 1 argop_name)
        list(GET argop_entry 3 argop_package)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${argop_name} ${argop_package}")
    endforeach()
endif()
# The toolchains, and scripts, take the table and the lookups alone.
if(CMAKE_SCRIPT_MODE_FILE OR argop_table_only)
    return()
endif()

# This build's row, as ARGOP_DEB_ARCH, ARGOP_RPM_ARCH (empty for none),
# argop_tar_arch, argop_zip_arch, argop_manifest_arch,
# argop_arch_hardening and argop_arch_link.
argop_target_processor(argop_processor)
argop_architecture_row("${argop_processor}" argop_arch_row)
if(NOT argop_arch_row)
    string(TOLOWER "${argop_processor}" argop_arch_name)
    if(WIN32)
        message(FATAL_ERROR "argop knows no Windows name for the architecture ${argop_processor}, which the zip "
                            "and argop.exe's manifest need: add its row to cmake/architectures.cmake.")
    endif()
    message(STATUS "argop knows no architecture ${argop_processor}: its packages call it ${argop_arch_name}")
    set(argop_arch_row "${argop_arch_name};${argop_arch_name};;${argop_arch_name};;;;;")
endif()
list(GET argop_arch_row 1 ARGOP_DEB_ARCH)
list(GET argop_arch_row 2 ARGOP_RPM_ARCH)
list(GET argop_arch_row 3 argop_tar_arch)
list(GET argop_arch_row 4 argop_windows_arch)
list(GET argop_arch_row 5 argop_arch_hardening)
list(GET argop_arch_row 6 argop_arch_link)
string(REPLACE "/" ";" argop_windows_arch "${argop_windows_arch};")
list(GET argop_windows_arch 0 argop_zip_arch)
list(GET argop_windows_arch 1 argop_manifest_arch)
