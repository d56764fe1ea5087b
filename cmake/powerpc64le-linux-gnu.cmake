# Toolchain for Linux on ppc64le with Debian's g++-powerpc64le-linux-gnu; tests under qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(ARGOP_CROSS_TRIPLE powerpc64le-linux-gnu)
set(ARGOP_QEMU_ARCH ppc64le)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
