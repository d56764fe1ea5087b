# Install rules and release files: bin/argop and its man page; with CPack a .deb and a tarball on Linux, a zip on Windows, and the source package.
include(GNUInstallDirs)
include(debian-changelog)

# The directories that an install makes get mode 0755 whatever the umask:
# cmake/made-dirs.cmake runs before the first rule and after the last.
if(WIN32)
    set(argop_dirs .)
else()
    set(argop_dirs "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_MANDIR}/man1"
                   "${CMAKE_INSTALL_DATAROOTDIR}/doc/argop" "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" .)
endif()
set(argop_made_dirs_code "set(argop_dirs [[${argop_dirs}]])
include([[${PROJECT_SOURCE_DIR}/cmake/made-dirs.cmake]])")
install(CODE "${argop_made_dirs_code}" ALL_COMPONENTS)

set(ARGOP_MAINTAINER "argop developers <argop@example.org>"
    CACHE STRING "Maintainer named in the packages")

# The notices are for the runtime libraries linked into the program: a
# program linked against the shared ones carries none of them.
set(argop_notices "")
if(ARGOP_STATIC AND NOT MSVC)
    set(argop_notices "${PROJECT_SOURCE_DIR}/docs/THIRD-PARTY-NOTICES.txt")
endif()
# Three components: "runtime" is what `cmake --install` puts under a prefix;
# "deb" and "archive" are the files that only the .deb, or only the tarball
# and the zip, carry beside it.
if(WIN32)
    install(TARGETS argop RUNTIME DESTINATION . COMPONENT runtime)
    # What the readme says of the runtime in argop.exe.
    if(MSVC)
        set(ARGOP_WINDOWS_RUNTIME
            "argop.exe needs nothing beside it: its C and C++ runtime is Microsoft's,\nlinked in, and it imports only KERNEL32.dll.")
    else()
        set(ARGOP_WINDOWS_RUNTIME
            "argop.exe needs nothing beside it: it imports only KERNEL32.dll,\nmsvcrt.dll and ADVAPI32.dll, which every Windows has. It also holds\nparts of the mingw-w64 runtime, libstdc++, libgcc and libssp; their\nlicences and notices are in THIRD-PARTY-NOTICES.txt.")
    endif()
    set(argop_texts "docs/windows-readme.txt:README.txt" "LICENSE:LICENSE.txt")
    if(argop_notices)
        list(APPEND argop_texts "docs/THIRD-PARTY-NOTICES.txt:THIRD-PARTY-NOTICES.txt")
    endif()
    # Notepad before Windows 10 shows a text file with bare line feeds as
    # one long line.
    foreach(pair IN LISTS argop_texts)
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 from)
        list(GET pair 1 to)
        file(READ "${PROJECT_SOURCE_DIR}/${from}" text)
        if(to STREQUAL "README.txt")
            string(CONFIGURE "${text}" text @ONLY)
        endif()
        string(REPLACE "\n" "\r\n" text "${text}")
        file(WRITE "${PROJECT_BINARY_DIR}/crlf/${to}" "${text}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${from}")
        install(FILES "${PROJECT_BINARY_DIR}/crlf/${to}" DESTINATION . COMPONENT archive
                EXCLUDE_FROM_ALL)
    endforeach()
else()
    install(TARGETS argop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime)
    # A stripped install (CPack's, or --strip) also drops the compilers'
    # version notes, as Debian's dh_strip does.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND [[${CMAKE_OBJCOPY}]] --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/argop\"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT runtime)

    # SOURCE_DATE_EPOCH, when set, fixes the date, so that builds repeat.
    string(TIMESTAMP ARGOP_MAN_DATE "%Y-%m-%d" UTC)
    configure_file(docs/argop.1 argop.1 @ONLY)
    argop_debian_changelog("${PROJECT_SOURCE_DIR}/CHANGELOG.md" argop "${ARGOP_MAINTAINER}"
                           "${PROJECT_BINARY_DIR}/debian/changelog")
    # What the copyright file says of the libraries in usr/bin/argop.
    if(ARGOP_STATIC)
        set(ARGOP_COPYRIGHT_COMMENT [[
Comment: usr/bin/argop is linked statically, so it also holds parts of the
 GNU C Library (LGPL-2.1+, with some parts under permissive licences),
 libstdc++ and libgcc (GPL-3+ with the GCC Runtime Library Exception 3.1).
 Their notices, what their licences ask of this package, and how to relink
 argop against another C library are in
 /usr/share/doc/argop/THIRD-PARTY-NOTICES.txt.]])
    else()
        set(ARGOP_COPYRIGHT_COMMENT [[
Comment: usr/bin/argop is linked against the shared GNU C Library, libstdc++
 and libgcc of the system, which come with their own packages; it holds no
 part of them.]])
    endif()
    configure_file(packaging/debian/copyright.in debian/copyright @ONLY)

    # gzip -n leaves the name and the time out of the header: the same text
    # gives the same bytes.
    find_program(GZIP gzip REQUIRED)
    add_custom_command(
        OUTPUT argop.1.gz debian/changelog.gz
        COMMAND "${GZIP}" -9nfk argop.1 debian/changelog
        DEPENDS "${PROJECT_BINARY_DIR}/argop.1" "${PROJECT_BINARY_DIR}/debian/changelog"
        COMMENT "Compressing the man page and the Debian changelog" VERBATIM)
    add_custom_target(argop_compressed_docs ALL
        DEPENDS "${PROJECT_BINARY_DIR}/argop.1.gz" "${PROJECT_BINARY_DIR}/debian/changelog.gz")

    install(FILES "${PROJECT_BINARY_DIR}/argop.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
            COMPONENT runtime)

    set(argop_debian_doc "${CMAKE_INSTALL_DATAROOTDIR}/doc/argop")
    install(FILES "${PROJECT_BINARY_DIR}/debian/copyright" "${PROJECT_BINARY_DIR}/debian/changelog.gz"
                  ${argop_notices}
            DESTINATION "${argop_debian_doc}" COMPONENT deb EXCLUDE_FROM_ALL)
    if(ARGOP_STATIC)
        install(FILES packaging/debian/lintian-overrides DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides"
                RENAME argop COMPONENT deb EXCLUDE_FROM_ALL)
    endif()

    install(FILES README.md LICENSE ${argop_notices} DESTINATION . COMPONENT archive
            EXCLUDE_FROM_ALL)
endif()

install(CODE "${argop_made_dirs_code}" ALL_COMPONENTS)

# CPack writes its files into the top build directory, which inside a
# parent project is the parent's.
if(NOT PROJECT_IS_TOP_LEVEL)
    return()
endif()

# Values reach the CPack configuration as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME argop)
set(CPACK_PACKAGE_VENDOR "argop developers")
set(CPACK_PACKAGE_CONTACT "${ARGOP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "argop writes one line per command-line argument: the argument exactly as\n"
    "received, a colon, a tab and the result of its string operation. It has\n"
    "no options and reads no input. Its output is byte-exact, and a failed\n"
    "write is reported and ends it with status 1.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# A Windows program is stripped when it is linked (cmake/program.cmake).
if(WIN32)
    set(CPACK_STRIP_FILES OFF)
else()
    set(CPACK_STRIP_FILES ON)
endif()
# Modes as a umask of 022 gives them, whatever the packager's umask.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/modes.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/deb-modes.cmake")
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ARGOP_MAINTAINER}")
# dpkg-shlibdeps derives the dependencies; a static build has none.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

if(WIN32)
    set(CPACK_SYSTEM_NAME win32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
    set(CPACK_GENERATOR DEB TGZ)
endif()
# Which components each generator packs, and the source tree to pack.
find_package(Git QUIET)
configure_file(cmake/cpack-generators.cmake.in cpack-generators.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/cpack-generators.cmake")

# The source package is staged when it is made, by cmake/source-tree.cmake,
# which the CPack configuration above reads.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "argop-${PROJECT_VERSION}")
set(CPACK_SOURCE_IGNORE_FILES "")
set(CPACK_SOURCE_INSTALLED_DIRECTORIES "${PROJECT_SOURCE_DIR};/")
include(CPack)
