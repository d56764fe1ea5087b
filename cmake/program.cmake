# How argop and its variants are compiled and linked: warnings, the distributions' hardening, the runtime, argop_program().
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
option(ARGOP_STATIC "Also link a fully static program for the tarball (Windows: link the runtime statically)" ON)
option(ARGOP_SHARED_CXX_RUNTIME "Link argop against the shared libstdc++ too, not statically (Linux)" OFF)
option(ARGOP_HARDENING "Compile the program with the distributions' hardening flags" ON)
option(ARGOP_RELATIVE_PATHS "Write paths relative to the source and build folders into the program" OFF)
set(ARGOP_STATIC_LIBC_DIR "" CACHE PATH
    "A folder with a C library of your own (libc.a and its start files) for the static program's link alone")

add_library(argop_warnings INTERFACE)
target_compile_options(argop_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
                       -Wcast-qual -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference
                       -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Wundef)

# On ELF systems argop is linked as distributions link: position-independent (placed at random), with full RELRO and
# no executable stack. --gc-sections drops the unused parts of libstdc++ and the C functions that they import: a
# tenth of the start-up, and glibc 2.35 where random_device would ask for 2.36.
set(argop_elf_hardening OFF)
if(NOT WIN32 AND NOT APPLE)
    set(argop_elf_hardening ON)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    set(argop_link_hardening LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack LINKER:--gc-sections)
    set(argop_static_link_hardening ${argop_link_hardening})
    set(argop_static_link -static-pie)
endif()
# The tarball's static PIE relocates itself: packed relocations (DT_RELR), where the table of architectures names
# them, cut a fifth of its start-up (the shared-libc program would need glibc 2.36 for them). Where the C library
# has no rcrt1.o (Debian's armhf), the static program has a fixed address. The notices' relink recipe names the C
# library's files of its link: libc.a and the start files beside it (riscv64's crti.o and crtn.o are GCC's).
set(ARGOP_STATIC_LIBC_FILES "")
set(argop_static_libc_files "")
set(argop_static_libc_cross OFF)
set(argop_missing "")
if(argop_elf_hardening AND ARGOP_STATIC)
    if(argop_arch_link)
        string(MAKE_C_IDENTIFIER "ARGOP_HAVE${argop_arch_link}" have)
        check_linker_flag(CXX "${argop_arch_link}" ${have})
        if(${have})
            list(APPEND argop_static_link_hardening "${argop_arch_link}")
        endif()
    endif()
    check_linker_flag(CXX -static-pie ARGOP_HAVE_STATIC_PIE)
    set(argop_start rcrt1.o)
    if(NOT ARGOP_HAVE_STATIC_PIE)
        set(argop_static_link -static)
        set(argop_start crt1.o)
    endif()
    set(argop_static_libc_cross ${CMAKE_CROSSCOMPILING})
    set(argop_libc_dir "")
    foreach(argop_file IN ITEMS libc.a ${argop_start} crti.o crtn.o)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${argop_file}
                        OUTPUT_VARIABLE argop_path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${argop_path}")
            continue()
        endif()
        get_filename_component(argop_dir "${argop_path}" DIRECTORY)
        file(REAL_PATH "${argop_dir}" argop_dir)
        if(argop_file STREQUAL "libc.a")
            set(argop_libc_dir "${argop_dir}")
        endif()
        if(argop_dir STREQUAL argop_libc_dir)
            list(APPEND argop_static_libc_files ${argop_file})
            set(argop_given "${ARGOP_STATIC_LIBC_DIR}/${argop_file}")
            if(NOT EXISTS "${argop_given}" OR IS_DIRECTORY "${argop_given}")
                list(APPEND argop_missing ${argop_file})
            endif()
        endif()
    endforeach()
    list(JOIN argop_static_libc_files " " ARGOP_STATIC_LIBC_FILES)
    list(JOIN argop_missing ", " argop_missing)
endif()
# ARGOP_STATIC_LIBC_DIR gives those files to the static program's link alone: the other links use the shared C
# library, and a libc.a in their link makes a program that crashes.
if(NOT ARGOP_STATIC_LIBC_DIR STREQUAL "")
    if(NOT (argop_elf_hardening AND ARGOP_STATIC))
        message(FATAL_ERROR "ARGOP_STATIC_LIBC_DIR gives the static program's link a C library, and this build links "
                            "no static program (ARGOP_STATIC is OFF, or the target is not an ELF system).")
    elseif(NOT argop_static_libc_files)
        message(FATAL_ERROR "ARGOP_STATIC_LIBC_DIR is ${ARGOP_STATIC_LIBC_DIR}, and ${CMAKE_CXX_COMPILER} finds no "
                            "libc.a of its own, so this build does not know which files the folder must hold.")
    elseif(argop_missing)
        message(FATAL_ERROR "ARGOP_STATIC_LIBC_DIR is ${ARGOP_STATIC_LIBC_DIR}, which has no ${argop_missing}: the static "
                            "program's link takes ${ARGOP_STATIC_LIBC_FILES} from it, and would take what it lacks "
                            "from the system's C library.")
    endif()
    message(STATUS "The static program's link takes ${ARGOP_STATIC_LIBC_FILES} from ${ARGOP_STATIC_LIBC_DIR}")
endif()

# mingw-w64's C runtime expands * and ? in arguments only with CRT_glob.o; CRT_noglob.o pins that off.
if(MINGW)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=CRT_noglob.o
                    OUTPUT_VARIABLE ARGOP_CRT_NOGLOB OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${ARGOP_CRT_NOGLOB}")
        message(FATAL_ERROR "CRT_noglob.o not found by ${CMAKE_CXX_COMPILER}")
    endif()
endif()

# The compile flags of Debian's, Ubuntu's and Fedora's packages that the compiler takes: the canary (in mingw-w64's
# libssp, linked only when the link is told), and on ELF the stack clash probes and the branch protection that the
# table of architectures names (clang takes any, with a warning). The checked functions need the optimiser, and get
# in the sanitizers' way; a level that the flags set stands.
add_library(argop_hardening INTERFACE)
if(ARGOP_HARDENING)
    set(argop_hardening_flags -fstack-protector-strong)
    if(argop_elf_hardening)
        list(APPEND argop_hardening_flags -fstack-clash-protection ${argop_arch_hardening})
    endif()
    foreach(flag IN LISTS argop_hardening_flags)
        string(MAKE_C_IDENTIFIER "ARGOP_HAVE${flag}" have)
        check_cxx_compiler_flag("${flag}" ${have})
        if(${have})
            target_compile_options(argop_hardening INTERFACE "${flag}")
        endif()
        if(${have} AND MINGW)
            target_link_options(argop_hardening INTERFACE "${flag}")
        endif()
    endforeach()
    if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE|-fsanitize")
        target_compile_definitions(argop_hardening INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    endif()
endif()

# An optimised ELF build keeps its debug information (DWARF 4: Debian 12's debugedit cannot read clang's DWARF 5),
# which the packages strip into files of their own. The release presets write paths relative to the source folder,
# so that a build elsewhere gives the same bytes; the build folder's map last, as the last match wins.
if(argop_elf_hardening)
    add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-g;$<$<CXX_COMPILER_ID:Clang>:-gdwarf-4>>")
    if(ARGOP_RELATIVE_PATHS)
        add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
    endif()
endif()

# argop_program(TARGET [STATIC|TARBALL]): TARGET linked as argop is, or fully static; TARBALL, the tarball's program,
# is the one link that takes the C library of ARGOP_STATIC_LIBC_DIR (-B for its start files, -L for libc.a).
function(argop_program target)
    set(mode "${ARGV1}")
    target_link_libraries(${target} PRIVATE argop_hardening)
    if(argop_elf_hardening AND mode)
        target_link_options(${target} PRIVATE ${argop_static_link_hardening} ${argop_static_link})
    elseif(argop_elf_hardening)
        # Only the shared libraries that it calls, and only the GNU hash table, whichever compiler links.
        target_link_options(${target} PRIVATE ${argop_link_hardening} -pie LINKER:--as-needed LINKER:--hash-style=gnu)
    elseif(ARGOP_STATIC)
        target_link_options(${target} PRIVATE -static)
    endif()
    if(argop_elf_hardening AND NOT mode AND NOT ARGOP_SHARED_CXX_RUNTIME)
        # libstdc++ linked in; libgcc's unwinder shared, as the static one needs glibc 2.35 (_dl_find_object) where
        # the rest needs 2.34. -lc puts the C library ahead of libgcc_s in the loader's search: a cheaper start-up.
        target_link_options(${target} PRIVATE -static-libstdc++ -shared-libgcc)
        target_link_libraries(${target} PRIVATE -lc)
    endif()
    if(mode STREQUAL "TARBALL" AND NOT ARGOP_STATIC_LIBC_DIR STREQUAL "")
        target_link_options(${target} PRIVATE "-B${ARGOP_STATIC_LIBC_DIR}/" "-L${ARGOP_STATIC_LIBC_DIR}")
        list(TRANSFORM argop_static_libc_files PREPEND "${ARGOP_STATIC_LIBC_DIR}/" OUTPUT_VARIABLE given)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${given})
    endif()
    if(NOT MINGW)
        return()
    endif()
    # The PE time stamp is the configure's SOURCE_DATE_EPOCH (the linker reads its environment), else 0, so that
    # builds repeat; strip would stamp its own time, so the linker strips. Vista, 6.0, is the manifest's oldest
    # Windows; -municode calls wmain, with UTF-16 arguments. The image version, argop's major.minor, goes with the
    # libraries, after the 0.0 that CMake writes.
    set(stamp LINKER:--no-insert-timestamp)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(stamp LINKER:--insert-timestamp)
        set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER
                     "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}" ${CMAKE_CXX_LINKER_LAUNCHER})
    endif()
    target_link_libraries(${target} PRIVATE "${ARGOP_CRT_NOGLOB}"
        "-Wl,--major-image-version,${PROJECT_VERSION_MAJOR},--minor-image-version,${PROJECT_VERSION_MINOR}")
    target_link_options(${target} PRIVATE ${stamp} $<$<EQUAL:${CMAKE_SIZEOF_VOID_P},4>:LINKER:--large-address-aware>
                        LINKER:--tsaware -municode LINKER:--major-os-version,6 LINKER:--minor-os-version,0
                        LINKER:--major-subsystem-version,6 LINKER:--minor-subsystem-version,0
                        $<$<CONFIG:Release,MinSizeRel>:LINKER:--strip-all>)
endfunction()
