# The release files, as CPack makes them from the install rules of cmake/install.cmake: a .deb, an RPM and a tarball on Linux, a zip on Windows, and the source package.
# Inside a parent project the packages are the parent's.
if(NOT PROJECT_IS_TOP_LEVEL)
    return()
endif()

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME "${argop_package}")
set(CPACK_PACKAGE_VERSION "${ARGOP_VERSION}")
set(CPACK_PACKAGE_CONTACT "${argop_maintainer}")
# The .deb and the RPM name who made them, and no address that nobody
# reads; the zip names nobody.
if(ARGOP_RELEASE_CHECKS AND NOT WIN32 AND argop_maintainer STREQUAL "")
    message(FATAL_ERROR "The release files need a maintainer: set DEBFULLNAME and DEBEMAIL, as Debian's tools "
                        "take them, or configure with -DARGOP_MAINTAINER=\"Name <address>\".")
endif()
set(ARGOP_HOMEPAGE "" CACHE STRING "Home page that the packages name; none when empty")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ARGOP_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${PROJECT_SOURCE_DIR}/packaging/description.txt")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(ARGOP_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}" CACHE PATH "Where cpack writes the release files")
set(CPACK_PACKAGE_DIRECTORY "${ARGOP_PACKAGE_DIRECTORY}")
# The tarball of a static program holds the C library: it waits beside the
# package folder, where nothing lists or signs it, until corresponding-source
# has put the source that its notices name in the package folder.
set(argop_unpublished "${ARGOP_PACKAGE_DIRECTORY}-unpublished")
get_filename_component(argop_package_real "${ARGOP_PACKAGE_DIRECTORY}" REALPATH)
get_filename_component(argop_binary_real "${PROJECT_BINARY_DIR}" REALPATH)
if(argop_package_real STREQUAL argop_binary_real)
    set(argop_unpublished "${PROJECT_BINARY_DIR}/unpublished")
endif()
set(ARGOP_UNPUBLISHED_DIRECTORY "${argop_unpublished}" CACHE INTERNAL "Where the tarballs wait for their sources")
set(CPACK_ARGOP_UNPUBLISHED_DIRECTORY "${ARGOP_UNPUBLISHED_DIRECTORY}")

# A step of its own, as it needs Debian's archive.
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
# One checksum list over the release files of every target, signed where
# the builder names a GnuPG key.
set(ARGOP_SIGNING_KEY ""
    CACHE STRING "GnuPG key (id or fingerprint) that signs SHA256SUMS; empty: ARGOP_SIGNING_KEY from the environment")
find_program(ARGOP_GPG gpg)
add_custom_target(release-checksums
    COMMAND "${CMAKE_COMMAND}" "-DDIR=${ARGOP_PACKAGE_DIRECTORY}"
                "-DHELD=${ARGOP_UNPUBLISHED_DIRECTORY}" "-DKEY=${ARGOP_SIGNING_KEY}" "-DGPG=${ARGOP_GPG}"
            -DSTEP=checksums -P "${PROJECT_SOURCE_DIR}/cmake/provenance.cmake"
    COMMENT "Listing the checksums of the release files in ${ARGOP_PACKAGE_DIRECTORY}"
    VERBATIM)

# cpack runs one script of argop's as it reads these settings for a file,
# before it packs it and after: cmake/cpack-steps.cmake.
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack-steps.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_PROJECT_CONFIG_FILE}")
set(CPACK_POST_BUILD_SCRIPTS "${CPACK_PROJECT_CONFIG_FILE}")
# The programs that the files hold, and the records of their links: the
# tarball's is the static one in static/, where there is one.
set(CPACK_ARGOP_BINARY_DIR "${PROJECT_BINARY_DIR}")
if(TARGET argop_static)
    set(CPACK_ARGOP_STATIC ON)
endif()
set(CPACK_ARGOP_RECORD "${ARGOP_COMPONENTS}")
set(CPACK_ARGOP_STATIC_RECORD "${ARGOP_STATIC_COMPONENTS}")
set(CPACK_ARGOP_SHARED_CXX_RUNTIME "${ARGOP_SHARED_CXX_RUNTIME}")
set(CPACK_ARGOP_READELF "${CMAKE_READELF}")
# Beside each Linux release file, its program's debug information (ELF builds).
set(CPACK_ARGOP_DEBUG "${argop_elf_hardening}")
set(CPACK_ARGOP_OBJCOPY "${CMAKE_OBJCOPY}")
# A Windows program is stripped when it is linked (cmake/program.cmake).
if(NOT WIN32)
    set(CPACK_STRIP_FILES ON)
endif()
# The tools that the SBOMs name, by role; the linker is the one that the
# compiler runs (clang's is GNU ld, whatever CMAKE_LINKER found).
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-prog-name=ld OUTPUT_VARIABLE argop_ld
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(argop_ld AND NOT IS_ABSOLUTE "${argop_ld}")
    find_program(ARGOP_LD_OF_THE_COMPILER "${argop_ld}")
    set(argop_ld "${ARGOP_LD_OF_THE_COMPILER}")
endif()
set(CPACK_ARGOP_TOOLS "compiler=${CMAKE_CXX_COMPILER}" "binutils=${argop_ld}" "cmake=${CMAKE_COMMAND}")
if(ARGOP_COMPONENTS)
    list(APPEND CPACK_ARGOP_TOOLS "dpkg=${ARGOP_DPKG_QUERY}")
endif()
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE "${argop_package}")
if(WIN32)
    set(CPACK_SYSTEM_NAME "${argop_zip_arch}")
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
    # rpmbuild cannot work in a folder whose path has a space.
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

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_ARCHITECTURE "${ARGOP_RPM_ARCH}")
# %license files, which rpm -qL lists and an install with --excludedocs keeps.
list(TRANSFORM argop_rpm_licences PREPEND "%license " OUTPUT_VARIABLE CPACK_RPM_USER_FILELIST)
set(CPACK_RPM_CHANGELOG_FILE "${PROJECT_BINARY_DIR}/rpm/changelog")
# The file system package owns these.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
# Two builds give the same bytes; the -debuginfo RPM has the build ID
# links; the distribution's post-install scripts fail under Debian's dash
# and would strip with the host's strip.
string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE
       "%define _buildhost reproducible"
       "%define use_source_date_epoch_as_buildtime 1"
       "%define clamp_mtime_to_source_date_epoch 1"
       "%define _build_id_links none"
       "%define __os_install_post %{nil}")
# Not relocatable, and with no Group or Vendor, as Fedora's review asks: the recipe is the one that the CPack that
# builds writes itself, less those two lines (rpmbuild writes the Group "Unspecified" of a recipe without one, as
# Fedora's packages have it).
set(CPACK_PACKAGE_RELOCATABLE OFF)
file(READ "${CMAKE_ROOT}/Modules/Internal/CPack/CPackRPM.cmake" argop_cpack_rpm)
string(FIND "${argop_cpack_rpm}" "_TEMPLATE OR NOT CPACK_RPM_USER_BINARY_" argop_at)
if(argop_at GREATER -1)
    string(SUBSTRING "${argop_cpack_rpm}" ${argop_at} -1 argop_cpack_rpm)
endif()
if(argop_at EQUAL -1 OR NOT argop_cpack_rpm MATCHES "file\\(WRITE [^\n]*\n *\"([^\"]+)\"")
    message(FATAL_ERROR "${CMAKE_ROOT}/Modules/Internal/CPack/CPackRPM.cmake writes no recipe where argop looks for it.")
endif()
string(REGEX REPLACE "\n(Group|Vendor):[^\n]*" "" argop_recipe "${CMAKE_MATCH_1}")
string(REPLACE "\\@" "@" argop_recipe "${argop_recipe}")
set(CPACK_RPM_USER_BINARY_SPECFILE "${PROJECT_BINARY_DIR}/rpm/argop.rpmbuild.in")
file(WRITE "${CPACK_RPM_USER_BINARY_SPECFILE}" "${argop_recipe}")

# The source package: what git tracks, staged by cmake/cpack-steps.cmake.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${argop_package}-${ARGOP_VERSION}")
set(CPACK_SOURCE_IGNORE_FILES "")
set(CPACK_ARGOP_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_ARGOP_SOURCE_STAGE "${PROJECT_BINARY_DIR}/source-tree")
set(CPACK_ARGOP_SOURCE_LIST MANIFEST)
set(CPACK_SOURCE_INSTALLED_DIRECTORIES "${CPACK_ARGOP_SOURCE_STAGE};/")
include(CPack)
