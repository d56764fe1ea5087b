# The architectures that argop builds for, one row each: the only place that names them beside each one's toolchain file and presets.
#
# Columns, separated by two or more spaces ("-" for none):
#   processor   CMAKE_SYSTEM_PROCESSOR, as a regular expression
#   deb         Debian's name, in the .deb's name and control file
#   rpm         RPM's, where an RPM distribution ships the architecture
#   tarball     the tarball's and the debug file's, after "linux-"
#   windows     the zip's, after the version, and argop.exe's manifest
#               processorArchitecture, as "zip/manifest"
#   hardening   the compile flag of the architecture's own branch
#               protection, used where the compiler takes it
#   link        a link flag of the static program, used where the linker
#               takes it
set(argop_architectures
    # processor               deb      rpm      tarball  windows      hardening                     link
    "^(x86_64|AMD64)$         amd64    x86_64   x86_64   win64/amd64  -fcf-protection               LINKER:-z,pack-relative-relocs"
    "^(aarch64|arm64|ARM64)$  arm64    aarch64  aarch64  -            -mbranch-protection=standard  -"
    "^arm                     armhf    -        armhf    -            -                             -"
    "^i.86$                   i386     -        i686     win32/x86    -fcf-protection               LINKER:-z,pack-relative-relocs"
    "^ppc64le$                ppc64el  ppc64le  ppc64le  -            -                             -"
    "^s390x$                  s390x    s390x    s390x    -            -                             -"
    "^riscv64$                riscv64  -        riscv64  -            -                             -"
)

# This build's row, as ARGOP_DEB_ARCH, ARGOP_RPM_ARCH (empty for none),
# argop_tar_arch, argop_zip_arch, argop_manifest_arch,
# argop_arch_hardening and argop_arch_link.
set(argop_arch_row "")
foreach(row IN LISTS argop_architectures)
    string(REGEX REPLACE "   *" ";" row "${row}")
    list(GET row 0 processor)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "${processor}")
        set(argop_arch_row "${row}")
        break()
    endif()
endforeach()
if(NOT argop_arch_row)
    string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
    message(STATUS "argop knows no architecture ${CMAKE_SYSTEM_PROCESSOR}: its packages call it ${processor}")
    set(argop_arch_row "-;${processor};-;${processor};-;-;-")
endif()
list(TRANSFORM argop_arch_row REPLACE "^-$" "")
list(GET argop_arch_row 1 ARGOP_DEB_ARCH)
list(GET argop_arch_row 2 ARGOP_RPM_ARCH)
list(GET argop_arch_row 3 argop_tar_arch)
list(GET argop_arch_row 4 argop_windows_arch)
list(GET argop_arch_row 5 argop_arch_hardening)
list(GET argop_arch_row 6 argop_arch_link)
string(REPLACE "/" ";" argop_windows_arch "${argop_windows_arch};")
list(GET argop_windows_arch 0 argop_zip_arch)
list(GET argop_windows_arch 1 argop_manifest_arch)
