# The lookup of a build's architecture in cmake/architectures.cmake, as each kind of build and the cross toolchain sees it (cmake -P; -DBROKEN=ON: a table with a row cut short).
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/architectures.cmake")

if(BROKEN)
    list(GET argop_architectures 1 row)
    string(REGEX REPLACE "\\|[^|]*$" "" row "${row}")
    list(REMOVE_AT argop_architectures 1)
    list(INSERT argop_architectures 1 "${row}")
    argop_read_architectures()
    message(FATAL_ERROR "a table with a row of 7 columns was read")
endif()

# CMAKE_SYSTEM_PROCESSOR: ZIP MANIFEST DEB TARBALL
set(cases
    "AMD64: win64 amd64 amd64 x86_64" # Windows' own names
    "ARM64: win-arm64 arm64 arm64 aarch64"
    "x86: win32 x86 i386 i686"
    "x86_64: win64 amd64 amd64 x86_64" # mingw-w64, and Linux
    "i686: win32 x86 i386 i686"
    "armv7l: - - armhf armhf"
    "aarch64: win-arm64 arm64 arm64 aarch64"
    "sparc64: - - sparc64 sparc64") # a processor that no row names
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
    string(REGEX MATCH "^([^:]+): (.*)$" _ "${case}")
    set(want "${CMAKE_MATCH_2}")
    argop_architecture("${CMAKE_MATCH_1}")
    set(got "")
    foreach(value IN ITEMS "${argop_zip_arch}" "${argop_manifest_arch}" "${ARGOP_DEB_ARCH}" "${argop_tar_arch}")
        if(value STREQUAL "")
            set(value -)
        endif()
        list(APPEND got "${value}")
    endforeach()
    list(JOIN got " " got)
    argop_case_result()
endforeach()
# What the toolchain takes from the row that ARGOP_TARGET names: TARGET: SYSTEM PROCESSOR TRIPLET EMULATOR
set(cases
    "arm64: Linux aarch64 aarch64-linux-gnu qemu-aarch64"
    "armhf: Linux armhf arm-linux-gnueabihf qemu-arm"
    "i386: Linux i686 i686-linux-gnu qemu-i386"
    "win32: Windows i686 i686-w64-mingw32 wine"
    "win64: Windows x86_64 x86_64-w64-mingw32 wine")
foreach(case IN LISTS cases)
    string(REGEX MATCH "^([^:]+): (.*)$" _ "${case}")
    set(ARGOP_TARGET "${CMAKE_MATCH_1}")
    set(want "${CMAKE_MATCH_2}")
    argop_toolchain()
    set(got "${argop_system} ${argop_processor} ${argop_triplet} ${argop_emulator}")
    argop_case_result()
endforeach()
if(failed)
    list(JOIN failed "\n  " failed)
    message(FATAL_ERROR "The architectures' lookup gave other names:\n  ${failed}")
endif()
