# Toolchain for Linux on riscv64 with Debian's g++-riscv64-linux-gnu; tests under qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(ARGOP_CROSS_TRIPLE riscv64-linux-gnu)
set(ARGOP_QEMU_ARCH riscv64)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
