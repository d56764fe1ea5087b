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

# The columns, in their order in a row, and the parts of the two that hold
# several, in theirs: the one place that knows where a value stands; every
# other reads it by name.
set(argop_architecture_columns processor deb rpm tarball windows hardening link linux mingw)
set(argop_windows_parts zip manifest)
set(argop_linux_parts triplet package emulator)
set(argop_mingw_parts triplet package)

# argop_read_architectures(): each row checked, and its columns set by name
# ("-" as empty): argop_rows, a list of row numbers, with argop_row_N_COLUMN
# each column of row N, and argop_row_N_COLUMN_PART each part of a column
# that has parts. A row of another number of columns, or with a column
# empty, stops, naming it.
macro(argop_read_architectures)
    set(argop_rows "")
    set(argop_row_number 0)
    list(LENGTH argop_architecture_columns argop_wanted)
    foreach(argop_row IN LISTS argop_architectures)
        math(EXPR argop_row_number "${argop_row_number} + 1")
        string(REPLACE "|" ";" argop_values "${argop_row}")
        list(TRANSFORM argop_values STRIP)
        list(LENGTH argop_values argop_count)
        if(NOT argop_count EQUAL argop_wanted)
            message(FATAL_ERROR "cmake/architectures.cmake, row ${argop_row_number} (${argop_row}): ${argop_count} "
                                "columns separated by |, not ${argop_wanted}")
        endif()
        foreach(argop_column IN LISTS argop_architecture_columns)
            list(POP_FRONT argop_values argop_value)
            # The processor's names are a list of their own, with blanks.
            if(NOT argop_column STREQUAL "processor" AND (argop_value STREQUAL "" OR argop_value MATCHES "[ \t]"))
                message(FATAL_ERROR "cmake/architectures.cmake, row ${argop_row_number} (${argop_row}): column "
                                    "${argop_column} is \"${argop_value}\"; write - for none")
            endif()
            if(argop_value STREQUAL "-")
                set(argop_value "")
            endif()
            set(argop_row_${argop_row_number}_${argop_column} "${argop_value}")
            if(DEFINED argop_${argop_column}_parts)
                string(REGEX REPLACE "[,/]" ";" argop_value "${argop_value}")
                foreach(argop_part IN LISTS argop_${argop_column}_parts)
                    list(POP_FRONT argop_value argop_part_value)
                    set(argop_row_${argop_row_number}_${argop_column}_${argop_part} "${argop_part_value}")
                endforeach()
            endif()
        endforeach()
        list(APPEND argop_rows ${argop_row_number})
    endforeach()
endmacro()
argop_read_architectures()

# argop_cross_targets(OUT): each cross target of the table, one list item
# a target, as "SYSTEM|NAME|ROW": a Linux target by its Debian name, run
# under its qemu program; a Windows one by its zip's name, under Wine.
function(argop_cross_targets out)
    set(targets "")
    foreach(number IN LISTS argop_rows)
        if(argop_row_${number}_linux)
            list(APPEND targets "Linux|${argop_row_${number}_deb}|${number}")
        endif()
        if(argop_row_${number}_mingw)
            list(APPEND targets "Windows|${argop_row_${number}_windows_zip}|${number}")
        endif()
    endforeach()
    set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# argop_toolchain(SYSTEM): for a toolchain file of SYSTEM, the target that
# ARGOP_TARGET names, as argop_processor (its row's first name),
# argop_triplet and argop_emulator (qemu's program, or wine); without one,
# or with one that no row names, it stops and lists them.
macro(argop_toolchain system)
    # try_compile's projects read the toolchain again, with the target.
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ARGOP_TARGET)
    argop_cross_targets(argop_targets)
    set(argop_names "")
    set(argop_found "")
    foreach(argop_entry IN LISTS argop_targets)
        string(REPLACE "|" ";" argop_entry "${argop_entry}")
        list(POP_FRONT argop_entry argop_system argop_name argop_number)
        if(argop_system STREQUAL "${system}")
            list(APPEND argop_names "${argop_name}")
            if(argop_name STREQUAL "${ARGOP_TARGET}")
                set(argop_found "${argop_number}")
            endif()
        endif()
    endforeach()
    if(NOT argop_found)
        list(JOIN argop_names ", " argop_names)
        message(FATAL_ERROR "The ${system} toolchain builds for the target that ARGOP_TARGET names, and "
                            "\"${ARGOP_TARGET}\" is none of cmake/architectures.cmake's: ${argop_names}. "
                            "Configure with -DARGOP_TARGET=NAME.")
    endif()
    string(REGEX REPLACE ",.*" "" argop_processor "${argop_row_${argop_found}_processor}")
    if("${system}" STREQUAL "Linux")
        set(argop_triplet "${argop_row_${argop_found}_linux_triplet}")
        set(argop_emulator "${argop_row_${argop_found}_linux_emulator}")
    else()
        set(argop_triplet "${argop_row_${argop_found}_mingw_triplet}")
        set(argop_emulator wine)
    endif()
endmacro()

# argop_architecture_row(NAME OUT): the number of the row whose processor
# names NAME (case aside), or empty where no row names it.
function(argop_architecture_row name out)
    string(TOLOWER "${name}" lowered)
    set(${out} "" PARENT_SCOPE)
    foreach(number IN LISTS argop_rows)
        string(TOLOWER "${argop_row_${number}_processor}" names)
        string(REPLACE "," ";" names "${names}")
        list(TRANSFORM names STRIP)
        if(lowered IN_LIST names)
            set(${out} "${number}" PARENT_SCOPE)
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
# one a line, as "PRESET PACKAGE SYSTEM" (Linux or Windows), for CI and the
# release loop to install and run.
if(LIST STREQUAL "targets")
    argop_cross_targets(argop_targets)
    foreach(argop_entry IN LISTS argop_targets)
        string(REPLACE "|" ";" argop_entry "${argop_entry}")
        list(POP_FRONT argop_entry argop_system argop_name argop_number)
        set(argop_column linux)
        if(argop_system STREQUAL "Windows")
            set(argop_column mingw)
        endif()
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo
                                "${argop_name} ${argop_row_${argop_number}_${argop_column}_package} ${argop_system}")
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
    set(argop_arch_row unknown)
    foreach(argop_column IN ITEMS deb tarball)
        set(argop_row_unknown_${argop_column} "${argop_arch_name}")
    endforeach()
endif()
set(ARGOP_DEB_ARCH "${argop_row_${argop_arch_row}_deb}")
set(ARGOP_RPM_ARCH "${argop_row_${argop_arch_row}_rpm}")
set(argop_tar_arch "${argop_row_${argop_arch_row}_tarball}")
set(argop_zip_arch "${argop_row_${argop_arch_row}_windows_zip}")
set(argop_manifest_arch "${argop_row_${argop_arch_row}_windows_manifest}")
set(argop_arch_hardening "${argop_row_${argop_arch_row}_hardening}")
set(argop_arch_link "${argop_row_${argop_arch_row}_link}")
