# Toolchain for Linux on i686 with Debian's g++-i686-linux-gnu; tests under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ARGOP_CROSS_TRIPLE i686-linux-gnu)
set(ARGOP_QEMU_ARCH i386)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
