# Install rules and packages: bin/argop and its man page; a .deb with CPack on Linux, a zip on Windows.
include(GNUInstallDirs)

if(WIN32)
    # The zip holds the program and a short readme side by side.
    install(TARGETS argop RUNTIME DESTINATION .)
    install(FILES docs/windows-readme.txt DESTINATION . RENAME README.txt)
else()
    install(TARGETS argop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    # SOURCE_DATE_EPOCH, when set, fixes the date, so that builds repeat.
    string(TIMESTAMP ARGOP_MAN_DATE "%Y-%m-%d" UTC)
    configure_file(docs/argop.1 argop.1 @ONLY)
    install(FILES "${PROJECT_BINARY_DIR}/argop.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()

set(ARGOP_MAINTAINER "argop developers <argop@example.org>"
    CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME argop)
set(CPACK_PACKAGE_VENDOR "argop developers")
set(CPACK_PACKAGE_CONTACT "${ARGOP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "argop writes one line per command-line argument: the argument exactly as received, a colon, a tab and the operation's result.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ARGOP_MAINTAINER}")
# dpkg-shlibdeps derives the dependencies; a static build has none.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

if(WIN32)
    set(CPACK_SYSTEM_NAME win32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB)
endif()
include(CPack)
