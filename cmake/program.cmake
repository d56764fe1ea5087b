# How an executable of argop is linked: statically by default, hardened, and on Windows without wildcard expansion.
include(CheckLinkerFlag)

option(ARGOP_STATIC "Link argop statically: faster start, no run-time libraries beside it" ON)

# mingw-w64's C runtime expands * and ? in arguments only when CRT_glob.o is
# linked; CRT_noglob.o pins its default, so another toolchain default cannot
# turn expansion on behind our back.
if(MINGW)
    execute_process(
        COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=CRT_noglob.o
        OUTPUT_VARIABLE ARGOP_CRT_NOGLOB OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${ARGOP_CRT_NOGLOB}")
        message(FATAL_ERROR "CRT_noglob.o not found by ${CMAKE_CXX_COMPILER}")
    endif()
endif()

# On ELF systems argop is built as distributions build: position-independent,
# so that the kernel can place it at random (a static build becomes a static
# PIE), with its relocations done and then made read-only at start (full
# RELRO), and with a stack that cannot run code.
set(argop_elf_hardening OFF)
if(NOT WIN32 AND NOT APPLE)
    # Every object is compiled position-independent; the link flag, -pie or
    # -static-pie, is ours to choose below, so CMake is not asked to add one.
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    set(argop_elf_hardening ON)
    set(argop_link_hardening LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
    # Packed relative relocations (DT_RELR, glibc 2.36 and binutils 2.38 on):
    # a static PIE relocates itself at start, and packed, that costs a fifth
    # fewer instructions.
    check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" ARGOP_HAVE_PACK_RELATIVE_RELOCS)
    if(ARGOP_HAVE_PACK_RELATIVE_RELOCS)
        list(APPEND argop_link_hardening LINKER:-z,pack-relative-relocs)
    endif()
endif()

function(argop_program target)
    if(argop_elf_hardening)
        target_link_options(${target} PRIVATE ${argop_link_hardening}
                            $<IF:$<BOOL:${ARGOP_STATIC}>,-static-pie,-pie>)
    elseif(ARGOP_STATIC)
        target_link_options(${target} PRIVATE -static)
    endif()
    if(MINGW)
        # The PE header's time stamp would be the time of the link; left
        # out, two builds of the same source give the same bytes.
        target_link_libraries(${target} PRIVATE "${ARGOP_CRT_NOGLOB}")
        target_link_options(${target} PRIVATE LINKER:--no-insert-timestamp)
    endif()
endfunction()
