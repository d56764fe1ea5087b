# Toolchain for 32-bit Arm Linux with hardware floating point (armhf) with Debian's g++-arm-linux-gnueabihf; tests under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(ARGOP_CROSS_TRIPLE arm-linux-gnueabihf)
set(ARGOP_QEMU_ARCH arm)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
