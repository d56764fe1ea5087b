# The architectures that argop builds for, one row each, and the lookup of a build's row.
#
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
set(argop_architectures
    # processor                     | deb     | rpm     | tarball | windows         | hardening                    | link
    "x86_64, AMD64, x64             | amd64   | x86_64  | x86_64  | win64/amd64     | -fcf-protection              | LINKER:-z,pack-relative-relocs"
    "aarch64, arm64, ARM64          | arm64   | aarch64 | aarch64 | win-arm64/arm64 | -mbranch-protection=standard | -"
    "armv7l, armv8l, armv7, armhf   | armhf   | -       | armhf   | -               | -                            | -"
    "i386, i486, i586, i686, x86, X86, Win32 | i386 | - | i686  | win32/x86       | -fcf-protection              | LINKER:-z,pack-relative-relocs"
    "ppc64le                        | ppc64el | ppc64le | ppc64le | -               | -                            | -"
    "s390x                          | s390x   | s390x   | s390x   | -               | -                            | -"
    "riscv64                        | riscv64 | -       | riscv64 | -               | -                            | -"
)

# argop_architecture_row(NAME OUT): the row, as a list of its 7 columns
# ("-" as empty), whose processor names NAME (case aside), or empty where
# no row names it.
function(argop_architecture_row name out)
    string(TOLOWER "${name}" lowered)
    set(number 0)
    set(found OFF)
    set(${out} "" PARENT_SCOPE)
    foreach(row IN LISTS argop_architectures)
        math(EXPR number "${number} + 1")
        string(REPLACE "|" ";" columns "${row}")
        list(TRANSFORM columns STRIP)
        list(LENGTH columns count)
        if(NOT count EQUAL 7)
            message(FATAL_ERROR "cmake/architectures.cmake, row ${number} (${row}): ${count} columns "
                                "separated by |, not 7")
        endif()
        foreach(column RANGE 1 6)
            list(GET columns ${column} value)
            if(value STREQUAL "" OR value MATCHES "[ \t]")
                math(EXPR shown "${column} + 1")
                message(FATAL_ERROR "cmake/architectures.cmake, row ${number} (${row}): column ${shown} is "
                                    "\"${value}\"; write - for none")
            endif()
        endforeach()
        list(GET columns 0 names)
        string(TOLOWER "${names}" names)
        string(REPLACE "," ";" names "${names}")
        list(TRANSFORM names STRIP)
        if(lowered IN_LIST names AND NOT found)
            set(found ON)
            list(TRANSFORM columns REPLACE "^-$" "")
            set(${out} "${columns}" PARENT_SCOPE)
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
if(CMAKE_SCRIPT_MODE_FILE)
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
    set(argop_arch_row "${argop_arch_name};${argop_arch_name};;${argop_arch_name};;;")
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
