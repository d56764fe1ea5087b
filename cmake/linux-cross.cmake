# Toolchain for a Linux target of cmake/architectures.cmake, ARGOP_TARGET (the row's Debian name): Debian's cross compiler, and qemu-user to run the test programs, where it is installed.
if(NOT ARGOP_TARGET)
    message(FATAL_ERROR "cmake/linux-cross.cmake builds for ARGOP_TARGET, the Debian name of a row of "
                        "cmake/architectures.cmake that names a cross compiler: configure with -DARGOP_TARGET=NAME.")
endif()
# try_compile's projects read this file again, with the target.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ARGOP_TARGET)
set(argop_table_only ON)
include("${CMAKE_CURRENT_LIST_DIR}/architectures.cmake")
unset(argop_table_only)
argop_target_row(Linux "${ARGOP_TARGET}" argop_target)
if(NOT argop_target)
    message(FATAL_ERROR "No row of cmake/architectures.cmake names a Linux cross compiler for ${ARGOP_TARGET}.")
endif()
list(GET argop_target 0 argop_processor)
string(REGEX REPLACE ",.*" "" argop_processor "${argop_processor}")
list(GET argop_target 7 argop_cross)
string(REPLACE "," ";" argop_cross "${argop_cross}")
list(GET argop_cross 0 argop_triplet)
list(GET argop_cross 2 argop_qemu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR "${argop_processor}")
set(CMAKE_C_COMPILER ${argop_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${argop_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${argop_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Only running the tests needs qemu; the programs build without it. -L
# points the emulator at the target's shared libraries, which the
# dynamically linked test programs load. Nothing is registered with
# binfmt_misc, which would change the whole host.
find_program(ARGOP_QEMU NAMES ${argop_qemu})
if(ARGOP_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ARGOP_QEMU}" -L "/usr/${argop_triplet}")
endif()
