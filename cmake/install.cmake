# Install rules: the program and its docs; what CPack makes of them is cmake/packages.cmake's.
include(GNUInstallDirs)
include(write-if-changed)

# argop_install(COMPONENT DESTINATION FILE...). A plain `cmake --install` puts "program" (argop) and "runtime" (its
# man page) under the prefix; the other components are what only some release files carry: "doc" the .deb and the
# RPM, "deb", "rpm" and "archive" (the tarball and the zip) each its own, "static" the tarball's program in argop's
# place. What each package holds is checked against tests/release/records/, not against these rules.
function(argop_install component destination)
    set(optional EXCLUDE_FROM_ALL)
    if(component MATCHES "^(program|runtime)$")
        set(optional "")
    endif()
    install(FILES ${ARGN} DESTINATION "${destination}" COMPONENT ${component} ${optional})
endfunction()

# Every shipped text is filled from its template after the link, by the engine of cmake/texts.cmake.
# argop_text(TEMPLATE FILE) writes FILE, what the configure knows of it: TEMPLATE's path, and the value of each name
# that it holds which this build defines; the build gives the others.
function(argop_text template file)
    set(template "${PROJECT_SOURCE_DIR}/${template}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${template}")
    file(READ "${template}" text)
    string(REGEX MATCHALL "@(IF (NOT )?)?[A-Za-z_][A-Za-z0-9_]*@" names "${text}")
    string(REGEX REPLACE "@(IF (NOT )?)?([A-Za-z_][A-Za-z0-9_]*)@" "\\3" names "${names}")
    list(REMOVE_DUPLICATES names)
    set(values "set(TEMPLATE [==[${template}]==])\n")
    foreach(name IN LISTS names)
        if(DEFINED ${name})
            # A bracket argument drops the line feed that opens it: each has one of its own.
            string(APPEND values "set(${name} [==[\n${${name}}]==])\n")
        endif()
    endforeach()
    argop_write_if_changed("${PROJECT_BINARY_DIR}/${file}" "${values}")
endfunction()

# argop_page(TEMPLATE OUTPUT KIND): the page made after the link, KIND man or text, with what the linked program
# answers and what its operation's source says of it. A program of another platform runs under its emulator; with
# none, the page shows no examples.
set(argop_examples ON)
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(argop_examples OFF)
endif()
set(argop_example_emulator "")
if(CMAKE_CROSSCOMPILING)
    set(argop_example_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
endif()
function(argop_page template output kind)
    get_filename_component(name "${output}" NAME)
    argop_text("${template}" "texts/${name}.cmake")
    set(text "${PROJECT_BINARY_DIR}/texts/${name}.cmake")
    add_custom_command(
        OUTPUT "${PROJECT_BINARY_DIR}/${output}"
        COMMAND "${CMAKE_COMMAND}" "-DTEXT=${text}" "-DOUTPUT=${PROJECT_BINARY_DIR}/${output}" "-DKIND=${kind}"
                "-DPROGRAM=$<$<BOOL:${argop_examples}>:$<TARGET_FILE:argop>>" "-DEMULATOR=${argop_example_emulator}"
                "-DSOURCE=${argop_operation_source}" "-DSUMMARY=${ARGOP_OPERATION_SUMMARY}"
                -P "${PROJECT_SOURCE_DIR}/cmake/texts.cmake"
        DEPENDS argop "${PROJECT_SOURCE_DIR}/${template}" "${text}" ${argop_operation_source}
                "${PROJECT_SOURCE_DIR}/cmake/texts.cmake"
        COMMENT "Writing ${output} with what the linked program answers"
        VERBATIM)
endfunction()

set(argop_package argop)
if(WIN32)
    set(argop_bindir .)
    set(argop_docdir .)
    set(argop_dirs .)
else()
    set(argop_bindir "${CMAKE_INSTALL_BINDIR}")
    set(argop_docdir "${CMAKE_INSTALL_DATAROOTDIR}/doc/${argop_package}")
    set(argop_licensedir "${CMAKE_INSTALL_DATAROOTDIR}/licenses/${argop_package}")
    set(argop_dirs "${argop_bindir}" "${CMAKE_INSTALL_MANDIR}/man1" "${argop_docdir}" "${argop_licensedir}"
                   licenses .)
endif()

# The directories that an install makes get mode 0755 whatever the umask: cmake/made-dirs.cmake runs before the
# first rule and after the last.
set(argop_made_dirs_code "set(argop_dirs [[${argop_dirs}]])
include([[${PROJECT_SOURCE_DIR}/cmake/made-dirs.cmake]])")
install(CODE "${argop_made_dirs_code}" ALL_COMPONENTS)

# argop's own packages only: inside a parent project the packages are the parent's. The maintainer is the builder:
# ARGOP_MAINTAINER, or, while it is empty, as Debian's tools take it from DEBFULLNAME and DEBEMAIL (which may hold
# "Name <address>" itself) at each configure, so that a builder told to set them need not clear the cache; none is
# made up.
if(PROJECT_IS_TOP_LEVEL)
    set(ARGOP_MAINTAINER ""
        CACHE STRING "Maintainer named in the packages, as \"Name <address>\" (empty: DEBFULLNAME <DEBEMAIL>)")
    set(argop_maintainer "${ARGOP_MAINTAINER}")
    if(argop_maintainer STREQUAL "" AND "$ENV{DEBEMAIL}" MATCHES "<")
        set(argop_maintainer "$ENV{DEBEMAIL}")
    elseif(argop_maintainer STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "" AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
        set(argop_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    endif()
    if(NOT argop_maintainer STREQUAL "" AND NOT argop_maintainer MATCHES "^[^<>]*[^<> ] <[^<>@ ]+@[^<>@ ]+>$")
        message(FATAL_ERROR "The maintainer is \"${argop_maintainer}\": it must be \"Name <address>\".")
    endif()
endif()

install(TARGETS argop RUNTIME DESTINATION "${argop_bindir}" COMPONENT program)
if(TARGET argop_static)
    install(TARGETS argop_static RUNTIME DESTINATION "${argop_bindir}" COMPONENT static EXCLUDE_FROM_ALL)
endif()

# argop_notices(KIND PROGRAM LICENCE TEXTS DESTINATION COMPONENT): the notices/KIND/THIRD-PARTY-NOTICES.txt that
# cmake/notices.cmake makes after the link, for the runtime libraries that the program holds or is linked
# against, as the record of its link names them; each release file (KIND deb, rpm, tarball or zip) gets its own, naming
# the paths that it holds. The tarball and the RPM carry the texts of the GNU licences, which LGPL-2.1 asks for with
# every copy, where Debian has them in /usr/share/common-licenses.
set(argop_notices ${PROJECT_IS_TOP_LEVEL})
function(argop_notices kind program licence texts destination component)
    set(ARGOP_NOTICES_PROGRAM "${program}")
    set(ARGOP_NOTICES_LICENSE "${licence}")
    string(JOIN ", and " ARGOP_NOTICES_TEXTS ${texts} "at https://www.gnu.org/licenses/")
    # Where a program linked against the shared C library finds it: the .deb's, in the Debian package that its
    # Depends names; the others', in the system's, which Fedora, RHEL and openSUSE call glibc.
    set(ARGOP_NOTICES_C_LIBRARY "from the system's glibc package")
    if(kind STREQUAL "deb")
        set(ARGOP_NOTICES_C_LIBRARY "from the package libc6")
    endif()
    set(ARGOP_SOURCE_PACKAGE "argop-${ARGOP_VERSION}.tar.gz")
    argop_text(docs/THIRD-PARTY-NOTICES.txt "notices/${kind}/THIRD-PARTY-NOTICES.cmake")
    set(notices "${PROJECT_BINARY_DIR}/notices/${kind}/THIRD-PARTY-NOTICES.txt")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY argop_notices_made "${notices}")
    argop_install(${component} "${destination}" "${notices}")
endfunction()

if(WIN32 AND PROJECT_IS_TOP_LEVEL)
    # The readme names the runtime in argop.exe, and what its PE header asks of Windows.
    set(argop_runtime "${PROJECT_SOURCE_DIR}/packaging/windows/runtime-mingw.txt")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${argop_runtime}")
    file(READ "${argop_runtime}" ARGOP_WINDOWS_RUNTIME)
    string(STRIP "${ARGOP_WINDOWS_RUNTIME}" ARGOP_WINDOWS_RUNTIME)
    set(argop_64bit OFF)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(argop_64bit ON)
    endif()
    # Notepad before Windows 10 shows a text file with bare line feeds as one long line: the readme, the licence and
    # the notices have CR LF line ends.
    argop_page(docs/windows-readme.txt crlf/README.txt text)
    add_custom_target(argop_readme ALL DEPENDS "${PROJECT_BINARY_DIR}/crlf/README.txt")
    argop_install(archive . "${PROJECT_BINARY_DIR}/crlf/README.txt")
    configure_file(LICENSE crlf/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    argop_install(archive . "${PROJECT_BINARY_DIR}/crlf/LICENSE.txt")
    argop_notices(zip argop.exe LICENSE.txt "" . archive)
elseif(NOT WIN32)
    # A stripped install (CPack's, or --strip) also drops the compilers' version notes, as Debian's dh_strip does.
    foreach(component IN ITEMS program static)
        install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND [[${CMAKE_OBJCOPY}]] --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${argop_bindir}/argop\"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${component})
    endforeach()

    # SOURCE_DATE_EPOCH, when set, fixes the dates, so that builds repeat.
    string(TIMESTAMP ARGOP_MAN_DATE "%Y-%m-%d" UTC)
    # How the tarball's program is linked, as the man page and the release checks tell it.
    set(argop_static_pie OFF)
    set(argop_static_plain OFF)
    set(argop_static_cross OFF)
    if(TARGET argop_static)
        set(argop_static_pie ON)
        if(NOT argop_static_link STREQUAL "-static-pie")
            set(argop_static_pie OFF)
            set(argop_static_plain ON)
        endif()
        set(argop_static_cross ${CMAKE_CROSSCOMPILING})
    endif()
    argop_page(docs/argop.1.in argop.1 man)
    set(argop_compressed argop.1)
    if(PROJECT_IS_TOP_LEVEL)
        include(changelog)
        foreach(format IN ITEMS debian rpm)
            argop_changelog(${format} "${PROJECT_SOURCE_DIR}/CHANGELOG.md" argop "${ARGOP_VERSION}" "${PROJECT_VERSION}"
                            "${argop_maintainer}" "${PROJECT_BINARY_DIR}/${format}/changelog")
        endforeach()
        # The copyright file's Files paragraphs, and the texts of their licences, are those of .reuse/dep5, which
        # REUSE reads too (cmake/provenance.cmake); what it says of the libraries in usr/bin/argop is made after the
        # link from its record (cmake/notices.cmake).
        file(READ "${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in" argop_copyright_template)
        argop_dep5_copyright(ARGOP_COPYRIGHT_FILES ARGOP_COPYRIGHT_SOURCE_LICENCES "${PROJECT_SOURCE_DIR}/.reuse/dep5"
                             "${PROJECT_SOURCE_DIR}/LICENSES" "${argop_copyright_template}")
        argop_text(packaging/debian/copyright.in debian/copyright.cmake)
        set(argop_copyright "${PROJECT_BINARY_DIR}/debian/copyright")
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY argop_notices_made "${argop_copyright}")
        configure_file(CHANGELOG.md CHANGELOG.md COPYONLY)
        list(APPEND argop_compressed debian/changelog CHANGELOG.md)
    endif()

    # gzip -n leaves the name and the time out of the header: the same text gives the same bytes.
    find_program(ARGOP_GZIP gzip REQUIRED)
    list(TRANSFORM argop_compressed PREPEND "${PROJECT_BINARY_DIR}/" OUTPUT_VARIABLE argop_plain)
    list(TRANSFORM argop_plain APPEND .gz OUTPUT_VARIABLE argop_gz)
    add_custom_command(
        OUTPUT ${argop_gz}
        COMMAND "${ARGOP_GZIP}" -9nfk ${argop_compressed}
        DEPENDS ${argop_plain}
        WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
        COMMENT "Compressing the man page and the changelogs" VERBATIM)
    add_custom_target(argop_compressed_docs ALL DEPENDS ${argop_gz})
    list(POP_FRONT argop_gz argop_man argop_debian_changelog argop_history)

    argop_install(runtime "${CMAKE_INSTALL_MANDIR}/man1" "${argop_man}")
    if(PROJECT_IS_TOP_LEVEL)
        argop_install(doc "${argop_docdir}" "${argop_history}")
        # The files of the RPM's %license list (cmake/packages.cmake), which rpm -qL names.
        set(argop_rpm_licences "/usr/${argop_licensedir}/LICENSE")
        if(argop_notices)
            argop_notices(deb "/usr/${argop_bindir}/argop" "/usr/${argop_docdir}/copyright"
                          "on every Debian system in /usr/share/common-licenses/ (GPL-3, GPL-2, LGPL-2.1)"
                          "${argop_docdir}" deb)
            argop_notices(rpm "/usr/${argop_bindir}/argop" "/usr/${argop_licensedir}/LICENSE"
                          "in /usr/${argop_licensedir}/ (GPL-3.txt)" "${argop_licensedir}" rpm)
            argop_notices(tarball "bin/argop" LICENSE "in the folder licenses/ beside this file (LGPL-2.1.txt, GPL-3.txt)"
                          . archive)
            # The RPM's program holds GCC's runtime (GPL-3.0 with its exception) and uses the system's C library; the
            # tarball's holds the C library (LGPL-2.1) too.
            argop_install(rpm "${argop_licensedir}" "${PROJECT_SOURCE_DIR}/packaging/licenses/GPL-3.txt")
            argop_install(archive licenses "${PROJECT_SOURCE_DIR}/packaging/licenses/LGPL-2.1.txt"
                          "${PROJECT_SOURCE_DIR}/packaging/licenses/GPL-3.txt")
            list(APPEND argop_rpm_licences "/usr/${argop_licensedir}/GPL-3.txt"
                                           "/usr/${argop_licensedir}/THIRD-PARTY-NOTICES.txt")
        endif()
        argop_install(deb "${argop_docdir}" "${PROJECT_BINARY_DIR}/debian/copyright" "${argop_debian_changelog}")
        argop_install(rpm "${argop_licensedir}" LICENSE)
        argop_install(archive . README.md CHANGELOG.md LICENSE)
        # The docs that the README links, so that its links lead somewhere in the tarball too.
        file(GLOB argop_linked_docs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/*.md" "${PROJECT_SOURCE_DIR}/docs/*.svg")
        argop_install(archive docs ${argop_linked_docs})
    endif()
endif()

install(CODE "${argop_made_dirs_code}" ALL_COMPONENTS)

# The texts that name what the program holds, from the record of each link: the notices' table and the copyright
# file's paragraphs, made again when the link or their template is.
get_property(argop_notices_made DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY argop_notices_made)
if(argop_notices_made)
    list(TRANSFORM argop_notices_made REPLACE "[.]txt$" "" OUTPUT_VARIABLE argop_texts)
    list(TRANSFORM argop_texts APPEND .cmake)
    file(GLOB argop_licence_paragraphs "${PROJECT_SOURCE_DIR}/packaging/debian/*.txt"
                                       "${PROJECT_SOURCE_DIR}/packaging/debian/licences/*.txt")
    add_custom_command(
        OUTPUT ${argop_notices_made}
        COMMAND "${CMAKE_COMMAND}" "-DRECORD=${ARGOP_COMPONENTS}" "-DSTATIC_RECORD=${ARGOP_STATIC_COMPONENTS}"
                "-DDIR=${PROJECT_BINARY_DIR}/notices" "-DCOPYRIGHT=${argop_copyright}"
                "-DPACKAGING=${PROJECT_SOURCE_DIR}/packaging/debian"
                -P "${PROJECT_SOURCE_DIR}/cmake/notices.cmake"
        DEPENDS argop $<TARGET_NAME_IF_EXISTS:argop_static> ${argop_texts} ${argop_licence_paragraphs}
                "${PROJECT_SOURCE_DIR}/docs/THIRD-PARTY-NOTICES.txt" "${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in"
                "${PROJECT_SOURCE_DIR}/cmake/notices.cmake" "${PROJECT_SOURCE_DIR}/cmake/texts.cmake"
        COMMENT "Writing the third-party notices and the copyright file, with what the link took"
        VERBATIM)
    add_custom_target(argop_notices ALL DEPENDS ${argop_notices_made})
endif()
