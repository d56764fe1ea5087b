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

# On ELF systems, as distributions link: position-independent, so that the kernel places it at random (the tarball's
# program is a static PIE), relocations read-only after start (full RELRO), no executable stack; the link flag, -pie
# or -static-pie, is argop_program()'s. --gc-sections leaves out what nothing calls of libstdc++, with the C library
# functions that it imports: a start-up a tenth shorter, and glibc 2.35 where random_device would ask for 2.36.
set(argop_elf_hardening OFF)
if(NOT WIN32 AND NOT APPLE)
    set(argop_elf_hardening ON)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    set(argop_link_hardening LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack LINKER:--gc-sections)
    # The static PIE relocates itself at start, a fifth cheaper with packed relative relocations (DT_RELR), which the
    # table of architectures names where the linker packs them. The shared-libc program goes without: they would make
    # it need glibc 2.36 (GLIBC_ABI_DT_RELR), more than its symbols ask for.
    set(argop_static_link_hardening ${argop_link_hardening})
    if(ARGOP_STATIC AND argop_arch_link)
        string(MAKE_C_IDENTIFIER "ARGOP_HAVE${argop_arch_link}" have)
        check_linker_flag(CXX "${argop_arch_link}" ${have})
        if(${have})
            list(APPEND argop_static_link_hardening "${argop_arch_link}")
        endif()
    endif()
    # Debian's armhf C library lacks rcrt1.o, the start file of a static PIE: its static program has a fixed address.
    set(argop_static_link -static-pie)
    if(ARGOP_STATIC)
        check_linker_flag(CXX -static-pie ARGOP_HAVE_STATIC_PIE)
        if(NOT ARGOP_HAVE_STATIC_PIE)
            set(argop_static_link -static)
        endif()
    endif()
endif()

# The C library's files that the static program's link takes, which the notices' relink recipe names: libc.a, and
# the start files that lie beside it (riscv64's crti.o and crtn.o are GCC's). ARGOP_STATIC_LIBC_DIR gives them to
# that link alone: the other links use the shared C library, and with a libc.a from there they would crash.
set(ARGOP_STATIC_LIBC_FILES "")
set(argop_static_libc_files "")
# The recipe of a cross build names its toolchain too.
set(argop_static_libc_cross OFF)
if(argop_elf_hardening AND ARGOP_STATIC)
    set(argop_static_libc_cross ${CMAKE_CROSSCOMPILING})
    set(argop_start crt1.o)
    if(argop_static_link STREQUAL "-static-pie")
        set(argop_start rcrt1.o)
    endif()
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
        endif()
    endforeach()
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

# mingw-w64's C runtime expands * and ? in arguments only with CRT_glob.o; CRT_noglob.o pins that off, whatever
# another toolchain's default.
if(MINGW)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=CRT_noglob.o
                    OUTPUT_VARIABLE ARGOP_CRT_NOGLOB OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${ARGOP_CRT_NOGLOB}")
        message(FATAL_ERROR "CRT_noglob.o not found by ${CMAKE_CXX_COMPILER}")
    endif()
endif()

# The compile flags of Debian's, Ubuntu's and Fedora's packages, where the compiler takes them: the stack canary,
# and on ELF the stack clash probes and the branch protection that the table of architectures names (CET, or arm64's
# pointer authentication: clang takes either for any target, with a warning). mingw-w64 has the canary in libssp,
# which the compiler links only when told the flag. The checked functions (_FORTIFY_SOURCE) need the optimiser, and
# get in the way of the sanitizers; a level that the flags set stands.
add_library(argop_hardening INTERFACE)
set(argop_hardening_flags "")
if(ARGOP_HARDENING)
    set(argop_hardening_flags -fstack-protector-strong)
endif()
if(ARGOP_HARDENING AND argop_elf_hardening)
    list(APPEND argop_hardening_flags -fstack-clash-protection ${argop_arch_hardening})
endif()
foreach(flag IN LISTS argop_hardening_flags)
    string(MAKE_C_IDENTIFIER "ARGOP_HAVE${flag}" have)
    check_cxx_compiler_flag("${flag}" ${have})
    if(${have})
        target_compile_options(argop_hardening INTERFACE "${flag}")
    endif()
    if(${have} AND MINGW AND flag MATCHES "^-fstack-protector")
        target_link_options(argop_hardening INTERFACE "${flag}")
    endif()
endforeach()
if(ARGOP_HARDENING AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE|-fsanitize")
    target_compile_definitions(argop_hardening INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

# An optimised ELF build keeps its debug information, which the packages strip into files found by the build ID.
# clang's DWARF 5 string forms are beyond Debian 12's debugedit. The release presets write paths relative to the
# source folder, so that a build elsewhere gives the same bytes (the build folder's map last: the last match wins);
# a distribution's debugedit needs them whole.
if(argop_elf_hardening)
    add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-g>")
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-gdwarf-4>")
    endif()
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
        if(NOT ARGOP_SHARED_CXX_RUNTIME)
            # libstdc++ linked in; libgcc's unwinder shared, as the static one would need glibc 2.35's
            # _dl_find_object, above the 2.34 that the rest needs. -lc puts the C library ahead of libgcc_s in the
            # loader's search, which makes start-up cheaper.
            target_link_options(${target} PRIVATE -static-libstdc++ -shared-libgcc)
            target_link_libraries(${target} PRIVATE -lc)
        endif()
    elseif(ARGOP_STATIC)
        target_link_options(${target} PRIVATE -static)
    endif()
    if(mode STREQUAL "TARBALL" AND NOT ARGOP_STATIC_LIBC_DIR STREQUAL "")
        target_link_options(${target} PRIVATE "-B${ARGOP_STATIC_LIBC_DIR}/" "-L${ARGOP_STATIC_LIBC_DIR}")
        list(TRANSFORM argop_static_libc_files PREPEND "${ARGOP_STATIC_LIBC_DIR}/" OUTPUT_VARIABLE given)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${given})
    endif()
    if(NOT MINGW)
        return()
    endif()
    # The PE time stamp is the configure's SOURCE_DATE_EPOCH, which the linker reads from its environment, else 0:
    # builds repeat. strip would stamp its own time, so the linker strips. Vista (6.0) is the manifest's oldest
    # Windows; -municode calls wmain, with UTF-16 arguments; the image version is argop's major.minor, passed with
    # the libraries so that it follows the 0.0 that CMake writes.
    set(options LINKER:--no-insert-timestamp)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(options LINKER:--insert-timestamp)
        set(launcher "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
        get_target_property(theirs ${target} CXX_LINKER_LAUNCHER)
        if(theirs)
            list(APPEND launcher ${theirs})
        endif()
        set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER "${launcher}")
    endif()
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        list(APPEND options LINKER:--large-address-aware)
    endif()
    target_link_libraries(${target} PRIVATE "${ARGOP_CRT_NOGLOB}"
        "-Wl,--major-image-version,${PROJECT_VERSION_MAJOR},--minor-image-version,${PROJECT_VERSION_MINOR}")
    target_link_options(${target} PRIVATE ${options} LINKER:--tsaware -municode
                        LINKER:--major-os-version,6 LINKER:--minor-os-version,0
                        LINKER:--major-subsystem-version,6 LINKER:--minor-subsystem-version,0
                        $<$<CONFIG:Release,MinSizeRel>:LINKER:--strip-all>)
endfunction()
