# The lookup of a build's architecture in cmake/architectures.cmake, as each kind of build and each toolchain sees it (cmake -P; -DBROKEN=ON: a table with a row cut short).
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/architectures.cmake")

if(BROKEN)
    list(GET argop_architectures 1 row)
    string(REGEX REPLACE "\\|[^|]*$" "" row "${row}")
    list(REMOVE_AT argop_architectures 1)
    list(INSERT argop_architectures 1 "${row}")
    argop_read_architectures()
    message(FATAL_ERROR "a table with a row of 8 columns was read")
endif()

# SYSTEM-PROCESSOR MSVC-ARCHITECTURE-OR-NONE: ZIP MANIFEST DEB
set(cases
    "AMD64 X86: win32 x86 i386"       # a 32-bit cl on 64-bit Windows
    "AMD64 x64: win64 amd64 amd64"
    "ARM64 ARM64: win-arm64 arm64 arm64"
    "AMD64 ARM64: win-arm64 arm64 arm64" # cross-compiling for ARM64 on x64
    "x86_64 -: win64 amd64 amd64"     # mingw-w64, and Linux
    "i686 -: win32 x86 i386"
    "armv7l -: - - armhf"
    "aarch64 -: win-arm64 arm64 arm64")
set(failed "")
# A case passes where what it got is what it wants; failed lists the rest.
macro(argop_case_result)
    if(got STREQUAL want)
        message(STATUS "${case}")
    else()
        list(APPEND failed "${case}: got ${got}")
    endif()
endmacro()
foreach(case IN LISTS cases)
    string(REGEX MATCH "^([^ ]+) ([^:]+): ([^ ]+) ([^ ]+) ([^ ]+)$" _ "${case}")
    set(CMAKE_SYSTEM_PROCESSOR "${CMAKE_MATCH_1}")
    set(compiler "${CMAKE_MATCH_2}")
    set(want "${CMAKE_MATCH_3};${CMAKE_MATCH_4};${CMAKE_MATCH_5}")
    set(MSVC OFF)
    unset(CMAKE_CXX_COMPILER_ARCHITECTURE_ID)
    if(NOT compiler STREQUAL "-")
        set(MSVC ON)
        set(CMAKE_CXX_COMPILER_ARCHITECTURE_ID "${compiler}")
    endif()
    argop_target_processor(processor)
    argop_architecture_row("${processor}" row)
    set(got "")
    if(row)
        set(zip "${argop_row_${row}_windows_zip}")
        set(manifest "${argop_row_${row}_windows_manifest}")
        set(deb "${argop_row_${row}_deb}")
        foreach(name zip manifest)
            if(${name} STREQUAL "")
                set(${name} -)
            endif()
        endforeach()
        set(got "${zip};${manifest};${deb}")
    endif()
    argop_case_result()
endforeach()
# What each toolchain takes from the row that ARGOP_TARGET names:
# SYSTEM TARGET: PROCESSOR TRIPLET EMULATOR
set(cases
    "Linux arm64: aarch64 aarch64-linux-gnu qemu-aarch64"
    "Linux i386: i686 i686-linux-gnu qemu-i386"
    "Windows win32: i686 i686-w64-mingw32 wine"
    "Windows win64: x86_64 x86_64-w64-mingw32 wine")
foreach(case IN LISTS cases)
    string(REGEX MATCH "^([^ ]+) ([^:]+): (.*)$" _ "${case}")
    set(ARGOP_TARGET "${CMAKE_MATCH_2}")
    set(want "${CMAKE_MATCH_3}")
    argop_toolchain(${CMAKE_MATCH_1})
    set(got "${argop_processor} ${argop_triplet} ${argop_emulator}")
    argop_case_result()
endforeach()
if(failed)
    list(JOIN failed "\n  " failed)
    message(FATAL_ERROR "The architectures' lookup gave other names:\n  ${failed}")
endif()
