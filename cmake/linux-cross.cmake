# Toolchain for a Linux target of cmake/architectures.cmake, ARGOP_TARGET (the row's Debian name): Debian's cross compiler, and qemu-user to run the test programs, where it is installed.
set(argop_table_only ON)
include("${CMAKE_CURRENT_LIST_DIR}/architectures.cmake")
unset(argop_table_only)
argop_toolchain(Linux)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR "${argop_processor}")
set(CMAKE_C_COMPILER ${argop_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${argop_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${argop_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Running the tests needs qemu, and so do the docs' examples, which the
# build makes by running argop; the programs build without it, and the
# docs then show no examples. -L
# points the emulator at the target's shared libraries, which the
# dynamically linked test programs load. Nothing is registered with
# binfmt_misc, which would change the whole host.
find_program(ARGOP_QEMU NAMES ${argop_emulator})
if(ARGOP_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ARGOP_QEMU}" -L "/usr/${argop_triplet}")
endif()
