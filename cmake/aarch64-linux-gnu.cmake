# Toolchain for 64-bit Arm Linux (arm64) with Debian's g++-aarch64-linux-gnu; tests under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ARGOP_CROSS_TRIPLE aarch64-linux-gnu)
set(ARGOP_QEMU_ARCH aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
