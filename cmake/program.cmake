# How argop is compiled and linked: hardened as distributions build, statically by default, and on Windows without wildcard expansion.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# On Linux, argop (what `cmake --install`, the .deb and the RPM install) is
# linked against the shared C library and libgcc's shared unwinder, with
# libstdc++ linked in statically unless ARGOP_SHARED_CXX_RUNTIME says
# otherwise: what distributions ask for, and a start-up within reach of a
# C program's.
# ARGOP_STATIC adds argop_static, a fully static program that runs on any
# Linux, for the tarball. On Windows it links the runtime statically.
option(ARGOP_STATIC "Also link a fully static program for the tarball (Windows: link the runtime statically)" ON)
option(ARGOP_SHARED_CXX_RUNTIME "Link argop against the shared libstdc++ too, not statically (Linux)" OFF)

# MSVC: the static C and C++ runtime (/MT, /MTd), so that argop.exe needs no
# VCRUNTIME140.dll or MSVCP140.dll beside it. GCC-style link flags mean
# nothing to link.exe (LNK4044), so this is the whole of it there.
if(NOT DEFINED CMAKE_MSVC_RUNTIME_LIBRARY)
    if(ARGOP_STATIC)
        set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
    else()
        set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>DLL")
    endif()
endif()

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
    # The parts of libstdc++ that nothing calls are left out, with their
    # relocations and the C library functions that they import: a
    # start-up of a tenth fewer instructions, and a C library of 2.35
    # where libstdc++'s random_device would ask for 2.36.
    list(APPEND argop_link_hardening LINKER:--gc-sections)
    # Packed relative relocations (DT_RELR, glibc 2.36 and binutils 2.38 on):
    # a static PIE relocates itself at start, and packed, that costs a fifth
    # fewer instructions. binutils 2.40 packs them on x86 alone; elsewhere
    # it ignores the flag with a warning, and the check passes all the same.
    # A program linked against the shared C library would need glibc 2.36
    # at run time for them (GLIBC_ABI_DT_RELR), more than its symbols ask
    # for: it does without, and runs wherever its symbols are. The table of
    # architectures names the flag where the linker packs them.
    set(argop_static_link_hardening ${argop_link_hardening})
    if(ARGOP_STATIC AND argop_arch_link)
        string(MAKE_C_IDENTIFIER "ARGOP_HAVE${argop_arch_link}" have)
        check_linker_flag(CXX "${argop_arch_link}" ${have})
        if(${have})
            list(APPEND argop_static_link_hardening "${argop_arch_link}")
        endif()
    endif()
    # A static PIE needs the C library's self-relocating start file,
    # rcrt1.o, which Debian's armhf C library lacks: there the static
    # program is not position-independent, and the kernel loads it at one
    # address.
    set(argop_static_link -static-pie)
    if(ARGOP_STATIC)
        check_linker_flag(CXX -static-pie ARGOP_HAVE_STATIC_PIE)
        if(NOT ARGOP_HAVE_STATIC_PIE)
            set(argop_static_link -static)
        endif()
    endif()
endif()

# The C library's files that the static program's link takes, as the
# compiler finds them: libc.a, and those of the start files (rcrt1.o for
# a static PIE, else crt1.o; crti.o, crtn.o) that lie beside it, where
# riscv64's crti.o and crtn.o are GCC's own. The notices' relink recipe
# names them (ARGOP_STATIC_LIBC_FILES), and ARGOP_STATIC_LIBC_DIR, a folder
# that holds a C library of the builder's own, gives them to that link
# alone: -B makes the compiler take its start files from there, and -L
# its libc.a, before the system's. argop, the packages' program, and the
# tests are linked against the system's shared C library whatever it says:
# a libc.a of that folder in their link makes a program that crashes.
set(ARGOP_STATIC_LIBC_DIR "" CACHE PATH
    "A folder with a C library of your own (libc.a and its start files) for the static program's link alone")
set(ARGOP_STATIC_LIBC_FILES "")
set(argop_static_libc_files "")
# The recipe of a cross build's notices names its toolchain too.
set(argop_static_libc_cross OFF)
if(argop_elf_hardening AND ARGOP_STATIC)
    set(argop_static_libc_cross ${CMAKE_CROSSCOMPILING})
    set(argop_start crt1.o)
    if(argop_static_link STREQUAL "-static-pie")
        set(argop_start rcrt1.o)
    endif()
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libc.a
                    OUTPUT_VARIABLE argop_libc OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${argop_libc}")
        list(APPEND argop_static_libc_files libc.a)
        get_filename_component(argop_libc_dir "${argop_libc}" DIRECTORY)
        file(REAL_PATH "${argop_libc_dir}" argop_libc_dir)
        foreach(argop_file IN ITEMS ${argop_start} crti.o crtn.o)
            execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${argop_file}
                            OUTPUT_VARIABLE argop_path OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(IS_ABSOLUTE "${argop_path}")
                get_filename_component(argop_dir "${argop_path}" DIRECTORY)
                file(REAL_PATH "${argop_dir}" argop_dir)
                if(argop_dir STREQUAL argop_libc_dir)
                    list(APPEND argop_static_libc_files ${argop_file})
                endif()
            endif()
        endforeach()
    endif()
    list(JOIN argop_static_libc_files " " ARGOP_STATIC_LIBC_FILES)
endif()
if(NOT ARGOP_STATIC_LIBC_DIR STREQUAL "")
    if(NOT (argop_elf_hardening AND ARGOP_STATIC))
        message(FATAL_ERROR "ARGOP_STATIC_LIBC_DIR gives the static program's link a C library, and this build links "
                            "no static program (ARGOP_STATIC is OFF, or the target is not an ELF system).")
    endif()
    if(NOT argop_static_libc_files)
        message(FATAL_ERROR "ARGOP_STATIC_LIBC_DIR is ${ARGOP_STATIC_LIBC_DIR}, and ${CMAKE_CXX_COMPILER} finds no "
                            "libc.a of its own, so this build does not know which files the folder must hold.")
    endif()
    set(argop_missing "")
    foreach(argop_file IN LISTS argop_static_libc_files)
        if(NOT EXISTS "${ARGOP_STATIC_LIBC_DIR}/${argop_file}" OR IS_DIRECTORY "${ARGOP_STATIC_LIBC_DIR}/${argop_file}")
            list(APPEND argop_missing ${argop_file})
        endif()
    endforeach()
    if(argop_missing)
        list(JOIN argop_missing ", " argop_missing)
        message(FATAL_ERROR "ARGOP_STATIC_LIBC_DIR is ${ARGOP_STATIC_LIBC_DIR}, which has no ${argop_missing}: the static "
                            "program's link takes ${ARGOP_STATIC_LIBC_FILES} from it, and would take what it lacks "
                            "from the system's C library.")
    endif()
    message(STATUS "The static program's link takes ${ARGOP_STATIC_LIBC_FILES} from ${ARGOP_STATIC_LIBC_DIR}")
endif()

# The compile flags of Debian's, Ubuntu's and Fedora's packages, where the
# compiler takes them: a canary in every function with an array or a local
# whose address escapes; the checked forms of memcpy, sprintf and the like
# where the size is known; probes that keep a large frame from jumping past
# the guard page; and an endbr64 at each indirect target, for CET (the
# program is marked for CET only when every object linked in is, and
# Debian 12's C library is not). The last two are for ELF: on Windows the
# compiler probes large frames anyway, and CET there is not marked by GCC.
option(ARGOP_HARDENING "Compile the program with the distributions' hardening flags" ON)
add_library(argop_hardening INTERFACE)
if(ARGOP_HARDENING AND MSVC)
    # The canary (/GS), DYNAMIC_BASE and NX_COMPAT are MSVC's defaults.
    # Control Flow Guard needs its flag at the compile and at the link; an
    # x86 image also gets its table of safe exception handlers, and the link
    # fails rather than leave it out.
    target_compile_options(argop_hardening INTERFACE /guard:cf)
    target_link_options(argop_hardening INTERFACE /guard:cf)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        target_link_options(argop_hardening INTERFACE /SAFESEH)
    endif()
elseif(ARGOP_HARDENING)
    set(argop_hardening_flags -fstack-protector-strong)
    if(argop_elf_hardening)
        # And the architecture's own branch protection, from the table of
        # architectures: CET on x86, pointer authentication and branch
        # targets on arm64 (clang takes either flag for any target, with a
        # warning, so the table, not the compiler, says which).
        list(APPEND argop_hardening_flags -fstack-clash-protection ${argop_arch_hardening})
    endif()
    foreach(flag IN LISTS argop_hardening_flags)
        string(MAKE_C_IDENTIFIER "ARGOP_HAVE${flag}" have)
        check_cxx_compiler_flag("${flag}" ${have})
        if(NOT ${have})
            continue()
        endif()
        target_compile_options(argop_hardening INTERFACE "${flag}")
        # mingw-w64 has the canary and the checked functions in libssp,
        # which the compiler links only when told of the flag.
        if(MINGW AND flag MATCHES "^-fstack-protector")
            target_link_options(argop_hardening INTERFACE "${flag}")
        endif()
    endforeach()
    # The checks need the optimiser, and they get in the way of the
    # sanitizers' own; a level that the flags already set stands.
    if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE|-fsanitize")
        target_compile_definitions(argop_hardening INTERFACE
                                   $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    endif()
endif()

# An optimised ELF build keeps its full debug information, which the
# packages strip into a file of their own, found by the build ID; -g
# changes no instruction. argop's release presets write the sources'
# paths relative to the source folder (src/main.cpp), compiled in ".",
# so that a build elsewhere gives the same bytes and a debugger shown the
# source tree finds them; the build folder's own map comes last, as the
# last that matches is the one taken. A distribution's build keeps the
# paths whole, as its debugedit needs them to find the sources.
option(ARGOP_RELATIVE_PATHS "Write paths relative to the source and build folders into the program" OFF)
if(argop_elf_hardening AND NOT MSVC)
    add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-g>")
    # clang writes DWARF 5 with string forms (DW_FORM_strx1) that Debian 12's
    # debugedit can neither list nor rewrite, as a distribution's debug
    # packaging does: its debug information is DWARF 4.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-gdwarf-4>")
    endif()
    if(ARGOP_RELATIVE_PATHS)
        add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
    endif()
endif()

# argop_program(TARGET [STATIC]): links TARGET as argop is linked, or, with
# STATIC, as the tarball's fully static program.
function(argop_program target)
    target_link_libraries(${target} PRIVATE argop_hardening)
    if(argop_elf_hardening AND ARGV1 STREQUAL "STATIC")
        target_link_options(${target} PRIVATE ${argop_static_link_hardening} ${argop_static_link})
    elseif(argop_elf_hardening)
        # Only the shared libraries that it calls, and only the GNU hash
        # table, whichever compiler drives the link (clang adds libm, and
        # a table that no loader of today reads).
        target_link_options(${target} PRIVATE ${argop_link_hardening} -pie LINKER:--as-needed LINKER:--hash-style=gnu)
        if(NOT ARGOP_SHARED_CXX_RUNTIME)
            # libstdc++ linked in, and libgcc's unwinder shared: the static
            # one, libgcc_eh.a, finds a frame's unwind table with glibc
            # 2.35's _dl_find_object, which would be the program's only
            # need of a C library above 2.34, the floor that its start
            # files and libstdc++ set; libgcc_s.so.1 is every glibc
            # system's (Debian's libgcc-s1, Fedora's libgcc), built
            # against the C library that it runs on. The C library comes
            # first in the loader's search order, ahead of libgcc_s, which
            # holds none of the functions that the loader looks up for the
            # program at start: a fifth less of what libgcc_s adds to it.
            target_link_options(${target} PRIVATE -static-libstdc++ -shared-libgcc)
            target_link_libraries(${target} PRIVATE -lc)
        endif()
    elseif(ARGOP_STATIC AND NOT MSVC)
        target_link_options(${target} PRIVATE -static)
    endif()
    if(MINGW)
        # The PE header's time stamp is SOURCE_DATE_EPOCH, which the linker
        # reads when it is set at the configure, and otherwise 0: two builds
        # of the same source give the same bytes. strip would write the time
        # of its own run there, so an optimised build is stripped by the
        # linker, and CPack strips no Windows program again. --tsaware:
        # argop uses no per-user state that Remote Desktop would need to
        # fake for it. DYNAMIC_BASE and NX_COMPAT are the linker's defaults.
        # The lowest Windows that the manifest names, Vista, is 6.0.
        # -municode: the C runtime calls wmain, with the arguments in UTF-16.
        # A 32-bit argop assumes nothing of its addresses: large-address-aware,
        # it gets 4 GB on a 64-bit Windows (a 64-bit program is so already).
        if(DEFINED ENV{SOURCE_DATE_EPOCH})
            set(stamp LINKER:--insert-timestamp)
            # The linker takes the time from its environment: the link runs
            # under the configure's value, so that a build configured anew
            # with another one links again, and a build run under another
            # one does not change the stamp.
            set(launcher "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
            get_target_property(theirs ${target} CXX_LINKER_LAUNCHER)
            if(theirs)
                list(APPEND launcher ${theirs})
            endif()
            set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER "${launcher}")
        else()
            set(stamp LINKER:--no-insert-timestamp)
        endif()
        target_link_libraries(${target} PRIVATE "${ARGOP_CRT_NOGLOB}")
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            list(APPEND stamp LINKER:--large-address-aware)
        endif()
        target_link_options(${target} PRIVATE ${stamp} LINKER:--tsaware -municode
                            LINKER:--major-os-version,6 LINKER:--minor-os-version,0
                            LINKER:--major-subsystem-version,6 LINKER:--minor-subsystem-version,0
                            $<$<CONFIG:Release,MinSizeRel>:LINKER:--strip-all>)
    endif()
    # The PE header's image version is argop's major.minor. CMake writes the
    # target's VERSION there, but on a Unix host it would also rename the
    # program after it; so a mingw-w64 build passes it with the libraries,
    # which follow the 0.0 that CMake writes without one, and the last one
    # counts.
    if(MINGW)
        target_link_libraries(${target} PRIVATE
            "-Wl,--major-image-version,${PROJECT_VERSION_MAJOR},--minor-image-version,${PROJECT_VERSION_MINOR}")
    elseif(MSVC)
        set_target_properties(${target} PROPERTIES VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
    endif()
endfunction()

# argop_static_libc(TARGET): the tarball's static program, TARGET, takes its
# C library from ARGOP_STATIC_LIBC_DIR where that is given; no other link
# does, not even the benchmark's static programs. -B is a prefix of the
# files' names, the folder's path with a slash; -L comes before the
# system's folders. A file changed there links the program again.
function(argop_static_libc target)
    if(ARGOP_STATIC_LIBC_DIR STREQUAL "")
        return()
    endif()
    target_link_options(${target} PRIVATE "-B${ARGOP_STATIC_LIBC_DIR}/" "-L${ARGOP_STATIC_LIBC_DIR}")
    list(TRANSFORM argop_static_libc_files PREPEND "${ARGOP_STATIC_LIBC_DIR}/" OUTPUT_VARIABLE given)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${given})
endfunction()
