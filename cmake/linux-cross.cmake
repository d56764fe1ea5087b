# Shared by the Linux cross toolchains: Debian's cross compiler for ARGOP_CROSS_TRIPLE, and qemu-user to run the test programs, where it is installed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ARGOP_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ARGOP_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${ARGOP_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Only running the tests needs qemu; the programs build without it. -L
# points the emulator at the target's shared libraries, which the
# dynamically linked test programs load. Nothing is registered with
# binfmt_misc, which would change the whole host.
find_program(ARGOP_QEMU NAMES qemu-${ARGOP_QEMU_ARCH})
if(ARGOP_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ARGOP_QEMU}" -L "/usr/${ARGOP_CROSS_TRIPLE}")
endif()
