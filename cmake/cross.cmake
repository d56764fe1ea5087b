# Toolchain of every cross target of cmake/architectures.cmake, built on Linux with Debian's cross compilers: ARGOP_TARGET names it (a Linux target by its Debian name, tested under qemu-user; a Windows one by its zip's, mingw-w64, under Wine).
set(argop_table_only ON)
include("${CMAKE_CURRENT_LIST_DIR}/architectures.cmake")
unset(argop_table_only)
argop_toolchain()

set(CMAKE_SYSTEM_NAME ${argop_system})
set(CMAKE_SYSTEM_PROCESSOR "${argop_processor}")
set(CMAKE_FIND_ROOT_PATH /usr/${argop_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests need the emulator, and so do the man page's or the readme's examples, which the build makes by running
# argop: without it, the docs show none. Nothing is registered with binfmt_misc, which would change the whole host.
find_program(ARGOP_EMULATOR NAMES ${argop_emulator})

if(argop_system STREQUAL "Linux")
    set(CMAKE_C_COMPILER ${argop_triplet}-gcc)
    set(CMAKE_CXX_COMPILER ${argop_triplet}-g++)
    # -L points qemu at the target's shared libraries, which the dynamically linked test programs load.
    if(ARGOP_EMULATOR)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${ARGOP_EMULATOR}" -L "/usr/${argop_triplet}")
    endif()
    return()
endif()
# The win32 thread model: the posix one would link winpthreads into argop.exe, whose one thread never calls its
# imports (GetThreadContext, SuspendThread, OpenProcess, ...), which antivirus heuristics read as process injection.
set(CMAKE_C_COMPILER ${argop_triplet}-gcc-win32)
set(CMAKE_CXX_COMPILER ${argop_triplet}-g++-win32)
set(CMAKE_RC_COMPILER ${argop_triplet}-windres)
# Every program carries its C and C++ runtime: a bare Windows, or Wine, lends no libstdc++ or libgcc DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Wine (wine64 for a 64-bit program) runs each program quietly in a prefix apart from the user's, without the offers
# to install .NET and a browser engine that a new prefix makes. A prefix holds over a gigabyte, so the presets give
# their builds one between them (ARGOP_WINEPREFIX); other builds get one each.
if(NOT ARGOP_WINEPREFIX)
    set(ARGOP_WINEPREFIX "${CMAKE_BINARY_DIR}/wine")
endif()
if(ARGOP_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR env "WINEPREFIX=${ARGOP_WINEPREFIX}" WINEDEBUG=-all
                                      "WINEDLLOVERRIDES=mscoree,mshtml=" "${ARGOP_EMULATOR}")
endif()
