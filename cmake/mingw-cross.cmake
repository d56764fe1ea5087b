# Toolchain for a Windows target of cmake/architectures.cmake, ARGOP_TARGET (the row's zip name): Debian's mingw-w64 cross compiler, and Wine to run the test programs, where it is installed.
set(argop_table_only ON)
include("${CMAKE_CURRENT_LIST_DIR}/architectures.cmake")
unset(argop_table_only)
argop_toolchain(Windows)
set(ARGOP_MINGW_TRIPLE "${argop_triplet}")

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR "${argop_processor}")

# The win32 thread model: argop has one thread, and the posix model would
# link winpthreads into argop.exe, with imports (GetThreadContext,
# SuspendThread, OpenProcess, ...) that it never calls and that antivirus
# heuristics read as process injection.
set(CMAKE_C_COMPILER ${ARGOP_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ARGOP_MINGW_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${ARGOP_MINGW_TRIPLE}-windres)

# Every program, argop and its tests alike, carries its C and C++ runtime:
# a bare Windows, or Wine, has no libstdc++ or libgcc DLLs to lend it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${ARGOP_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Running the tests needs Wine (with wine64 for a 64-bit program), and so
# does the readme's example, which the build makes by running argop.exe;
# argop.exe builds without it, and the readme then shows no example. Every program runs quietly in a Wine prefix
# that argop's builds keep apart from the user's, without the offers to
# install .NET and a browser engine that a new prefix makes. A prefix holds
# over a gigabyte of Wine's own files, so the presets give their Windows
# builds one between them (ARGOP_WINEPREFIX); other builds get one each.
if(NOT ARGOP_WINEPREFIX)
    set(ARGOP_WINEPREFIX "${CMAKE_BINARY_DIR}/wine")
endif()
find_program(WINE NAMES wine)
if(WINE)
    set(ARGOP_WINE_ENVIRONMENT env "WINEPREFIX=${ARGOP_WINEPREFIX}" WINEDEBUG=-all
                               "WINEDLLOVERRIDES=mscoree,mshtml=")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ARGOP_WINE_ENVIRONMENT} "${WINE}")
endif()
