# The release files, as CPack makes them from the install rules of cmake/install.cmake: a .deb, an RPM and a tarball on Linux, a zip on Windows, and the source package.
# CPack writes its files into the top build directory, which inside a
# parent project is the parent's.
if(NOT PROJECT_IS_TOP_LEVEL)
    return()
endif()

# Values reach the CPack configuration as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME "${argop_package}")
# The release, or the snapshot, that the tree is (cmake/version.cmake), in
# every file's name and fields.
set(CPACK_PACKAGE_VERSION "${ARGOP_VERSION}")
set(CPACK_PACKAGE_CONTACT "${argop_maintainer}")
# The .deb and the RPM name who made them, and no address that nobody
# reads; the zip names nobody. A release build stops at the configure
# without one, with its tests or without.
if(ARGOP_RELEASE_CHECKS AND NOT WIN32 AND argop_maintainer STREQUAL "")
    message(FATAL_ERROR "The release files need a maintainer: set DEBFULLNAME and DEBEMAIL, as Debian's tools "
                        "take them, or configure with -DARGOP_MAINTAINER=\"Name <address>\".")
endif()
# The home page that the packages name: none, unless the builder gives one.
set(ARGOP_HOMEPAGE "" CACHE STRING "Home page that the packages name; none when empty")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ARGOP_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${PROJECT_SOURCE_DIR}/packaging/description.txt")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(ARGOP_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}" CACHE PATH "Where cpack writes the release files")
set(CPACK_PACKAGE_DIRECTORY "${ARGOP_PACKAGE_DIRECTORY}")
# Beside it, the folder where the tarball of a static program waits for the
# source of what it holds: nothing lists or signs what is there. Where the
# package folder is the build folder itself, it lies inside, as nothing
# that a build writes lies outside its folder.
set(argop_unpublished "${ARGOP_PACKAGE_DIRECTORY}-unpublished")
get_filename_component(argop_package_real "${ARGOP_PACKAGE_DIRECTORY}" REALPATH)
get_filename_component(argop_binary_real "${PROJECT_BINARY_DIR}" REALPATH)
if(argop_package_real STREQUAL argop_binary_real)
    set(argop_unpublished "${PROJECT_BINARY_DIR}/unpublished")
endif()
set(ARGOP_UNPUBLISHED_DIRECTORY "${argop_unpublished}" CACHE INTERNAL "Where the tarballs wait for their sources")
set(CPACK_ARGOP_UNPUBLISHED_DIRECTORY "${ARGOP_UNPUBLISHED_DIRECTORY}")

# The complete corresponding source of the LGPL components that the
# tarball's static program holds, fetched beside the release files: a step
# of its own, as it needs Debian's archive. It then moves the tarballs held
# back (cmake/cpack-project.cmake) whose sources are all beside them into
# the release.
if(ARGOP_STATIC_COMPONENTS)
    add_custom_target(corresponding-source
        COMMAND "${CMAKE_COMMAND}" "-DRECORD=${ARGOP_STATIC_COMPONENTS}"
                "-DOUT=${ARGOP_PACKAGE_DIRECTORY}/corresponding-source" "-DDIR=${ARGOP_PACKAGE_DIRECTORY}"
                "-DHELD=${ARGOP_UNPUBLISHED_DIRECTORY}"
                "-DWORK=${PROJECT_BINARY_DIR}/apt" -DSTEP=sources -P "${PROJECT_SOURCE_DIR}/cmake/provenance.cmake"
        DEPENDS argop_static
        COMMENT "Fetching the source of what the program holds under the LGPL"
        VERBATIM)
endif()
# One checksum list over every release file in the package folder, signed
# where the builder names a GnuPG key: run once the release files of every
# target are made.
set(ARGOP_SIGNING_KEY ""
    CACHE STRING "GnuPG key (id or fingerprint) that signs SHA256SUMS; empty: ARGOP_SIGNING_KEY from the environment")
find_program(ARGOP_GPG gpg)
add_custom_target(release-checksums
    COMMAND "${CMAKE_COMMAND}" "-DDIR=${ARGOP_PACKAGE_DIRECTORY}"
                "-DHELD=${ARGOP_UNPUBLISHED_DIRECTORY}" "-DKEY=${ARGOP_SIGNING_KEY}" "-DGPG=${ARGOP_GPG}"
            -DSTEP=checksums -P "${PROJECT_SOURCE_DIR}/cmake/provenance.cmake"
    COMMENT "Listing the checksums of the release files in ${ARGOP_PACKAGE_DIRECTORY}"
    VERBATIM)
# A Windows program is stripped when it is linked (cmake/program.cmake).
if(NOT WIN32)
    set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/package-modes.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/package-modes.cmake"
                             "${PROJECT_SOURCE_DIR}/cmake/tarball-top.cmake")
# Beside each Linux release file, its program's debug information: a file
# beside the tarball, a -dbgsym .deb beside the .deb and a -debuginfo RPM
# beside the RPM (ELF builds).
if(argop_elf_hardening)
    list(APPEND CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/debug-file.cmake")
    set(CPACK_ARGOP_BINARY_DIR "${PROJECT_BINARY_DIR}")
    set(CPACK_ARGOP_OBJCOPY "${CMAKE_OBJCOPY}")
endif()
# Beside each file that cpack makes, its SBOM, made from the file as it
# finally is; a script before it names the files that it made beside the
# packages in CPACK_ARGOP_MADE_FILES. The SBOMs name the tools that built
# the files, each by its role: the compiler, binutils (the linker), CMake,
# dpkg (whose dpkg-query made the record of the link) and rpm.
list(APPEND CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/provenance.cmake")
set(CPACK_ARGOP_MADE_FILES "")
# The linker is the one that the compiler runs (clang's is GNU ld, whatever
# CMAKE_LINKER found), by its path, or by its name on the PATH.
set(argop_ld "")
if(NOT MSVC)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-prog-name=ld OUTPUT_VARIABLE argop_ld
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(argop_ld AND NOT IS_ABSOLUTE "${argop_ld}")
        find_program(ARGOP_LD_OF_THE_COMPILER "${argop_ld}")
        set(argop_ld "${ARGOP_LD_OF_THE_COMPILER}")
    endif()
endif()
set(CPACK_ARGOP_TOOLS "compiler=${CMAKE_CXX_COMPILER}" "binutils=${argop_ld}" "cmake=${CMAKE_COMMAND}")
if(ARGOP_COMPONENTS)
    list(APPEND CPACK_ARGOP_TOOLS "dpkg=${ARGOP_DPKG_QUERY}")
endif()
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SOURCE argop)
# The records of what the programs hold, which cpack reads for the fields
# and the SBOMs that name it (cmake/cpack-project.cmake): the tarball's
# program is the static one, where there is one.
set(CPACK_ARGOP_COMPONENTS "${ARGOP_COMPONENTS}")
set(CPACK_ARGOP_STATIC_COMPONENTS "${ARGOP_STATIC_COMPONENTS}")
# The .deb's Depends: from the C library's symbol versions that the
# program needs, which readelf reads for any architecture; dpkg-shlibdeps
# where it needs libstdc++ and libgcc too (cmake/cpack-project.cmake).
set(CPACK_ARGOP_PROGRAM "${PROJECT_BINARY_DIR}/argop")
set(CPACK_ARGOP_READELF "${CMAKE_READELF}")
set(CPACK_ARGOP_SHARED_CXX_RUNTIME "${ARGOP_SHARED_CXX_RUNTIME}")
set(CPACK_ARGOP_TARBALL_PROGRAM program)
if(TARGET argop_static)
    set(CPACK_ARGOP_TARBALL_PROGRAM static)
endif()

if(WIN32)
    # The MSVC build's zip holds another runtime, and no notices: a name of
    # its own.
    set(CPACK_SYSTEM_NAME "${argop_zip_arch}")
    if(MSVC)
        string(APPEND CPACK_SYSTEM_NAME -msvc)
    endif()
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_SYSTEM_NAME linux-${argop_tar_arch})
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${ARGOP_DEB_ARCH}")
    set(CPACK_GENERATOR DEB TGZ)
    find_program(ARGOP_RPMBUILD rpmbuild)
    if(ARGOP_RPM_ARCH AND NOT ARGOP_RPMBUILD)
        message(STATUS "The RPM is left out: rpmbuild was not found (Debian: apt-get install rpm)")
        set(argop_rpm_left_out ON)
        set(ARGOP_RPM_ARCH "")
    endif()
    # rpmbuild works in the folder that cpack writes to, and cannot where
    # its path has a space: a release build says so before it builds
    # anything; another leaves the RPM out.
    if(ARGOP_RPM_ARCH AND CPACK_PACKAGE_DIRECTORY MATCHES " ")
        if(ARGOP_RELEASE_CHECKS)
            message(FATAL_ERROR "rpmbuild cannot make the RPM in \"${CPACK_PACKAGE_DIRECTORY}\", whose path has a space: "
                                "configure with -DARGOP_PACKAGE_DIRECTORY=DIR, a folder whose path has none.")
        endif()
        message(STATUS "The RPM is left out: rpmbuild cannot work in \"${CPACK_PACKAGE_DIRECTORY}\", whose path has a space")
        set(ARGOP_RPM_ARCH "")
    endif()
    if(ARGOP_RPM_ARCH)
        list(APPEND CPACK_GENERATOR RPM)
        list(APPEND CPACK_ARGOP_TOOLS "rpm=${ARGOP_RPMBUILD}")
    endif()
endif()

set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_ARCHITECTURE "${ARGOP_RPM_ARCH}")
# SPDX, as Fedora asks: argop's own licence and, in a static program, those
# of what the record says is linked into it (cmake/cpack-project.cmake).
set(CPACK_RPM_PACKAGE_LICENSE MIT)
# The licences and the notices are the RPM's %license files: rpm -qL lists
# them, and an install without docs (--excludedocs, as container images
# install) keeps them.
set(CPACK_RPM_USER_FILELIST "%license /usr/${argop_licensedir}/LICENSE")
if(argop_notices)
    foreach(file GPL-3.txt THIRD-PARTY-NOTICES.txt)
        list(APPEND CPACK_RPM_USER_FILELIST "%license /usr/${argop_licensedir}/${file}")
    endforeach()
endif()
set(CPACK_RPM_CHANGELOG_FILE "${PROJECT_BINARY_DIR}/rpm/changelog")
# rpm's dependency generator names the program's shared libraries, with
# the symbol versions that it needs, as Requires.
# The file system package owns these.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
# What rpmbuild would otherwise take from the machine and the time of the
# build, so that two builds give the same bytes; no links from
# /usr/lib/.build-id (debuggers find the -debuginfo RPM's file by the links
# of its own, in /usr/lib/debug/.build-id); and none of the
# distribution's post-install scripts, which Debian's rpm runs with dash,
# where they fail, and which would strip with the host's strip.
string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE
       "%define _buildhost reproducible"
       "%define use_source_date_epoch_as_buildtime 1"
       "%define clamp_mtime_to_source_date_epoch 1"
       "%define _build_id_links none"
       "%define __os_install_post %{nil}")
# An RPM as Fedora's review takes it: not relocatable (CPack gives every
# package a Prefix unless told not to), and with no Group, Vendor or
# Packager, which Fedora's guidelines leave to the distribution's build
# system. CPack's recipe names a Group and a Vendor, "unknown" where it has
# none, so the RPM's recipe is argop's, CPack's without those two
# (packaging/rpm/argop.rpmbuild.in). The RPM's changelog names its maintainer.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_USER_BINARY_SPECFILE "${PROJECT_SOURCE_DIR}/packaging/rpm/argop.rpmbuild.in")
# Which components each release file holds, and the source package's files.
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack-project.cmake")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "argop-${ARGOP_VERSION}")
set(CPACK_SOURCE_IGNORE_FILES "")
set(CPACK_ARGOP_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_ARGOP_SOURCE_STAGE "${PROJECT_BINARY_DIR}/source-tree")
set(CPACK_ARGOP_SOURCE_LIST MANIFEST)
set(CPACK_SOURCE_INSTALLED_DIRECTORIES "${CPACK_ARGOP_SOURCE_STAGE};/")
include(CPack)
