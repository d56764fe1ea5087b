# Toolchain for 32-bit Windows with Debian's mingw-w64 cross compiler (g++-mingw-w64-i686); tests under Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ARGOP_MINGW_TRIPLE i686-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake")
