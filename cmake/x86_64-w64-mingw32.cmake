# Toolchain for 64-bit Windows with Debian's mingw-w64 cross compiler (g++-mingw-w64-x86-64); tests under wine64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ARGOP_MINGW_TRIPLE x86_64-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake")
