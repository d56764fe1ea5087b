# Install rules: the program and its docs; what CPack makes of them is cmake/packages.cmake's.
include(GNUInstallDirs)

# The components: "program" (argop) and "runtime" (its man page) are what
# `cmake --install` puts under a prefix; "doc" what the .deb and the RPM
# carry beside them; "deb", "rpm" and "archive" the files that only the
# .deb, only the RPM, or only the tarball and the zip carry; "static" the
# fully static program, which the tarball carries in argop's place.
#
# argop_install(COMPONENT C DESTINATION DIR FILES F... [RENAME NAME])
# installs the files in the component; only "runtime" is in a plain install.
# What each package holds is checked against tests/release/records/, not
# against these rules.
function(argop_install)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "COMPONENT;DESTINATION;RENAME" "FILES")
    set(optional "")
    if(NOT arg_COMPONENT MATCHES "^(program|runtime)$")
        set(optional EXCLUDE_FROM_ALL)
    endif()
    set(rename "")
    if(arg_RENAME)
        set(rename RENAME "${arg_RENAME}")
    endif()
    install(FILES ${arg_FILES} DESTINATION "${arg_DESTINATION}" ${rename} COMPONENT ${arg_COMPONENT} ${optional})
endfunction()

# Reads a text of the docs or the packaging into var, without its last line
# feed, and configures again when it changes.
function(argop_read var file)
    set(file "${PROJECT_SOURCE_DIR}/${file}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" text)
    string(STRIP "${text}" text)
    set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Configures a doc template to output. A part that holds only for some
# builds stands between a line "@IF VAR@" (or "@IF NOT VAR@") and a line
# "@END@", and stays only where the variable VAR is true (or false).
function(argop_doc template output)
    set(file "${PROJECT_SOURCE_DIR}/${template}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" text)
    set(kept "")
    set(end_marker "@END@\n")
    string(LENGTH "${end_marker}" end_length)
    string(FIND "${text}" "@IF " at)
    while(NOT at EQUAL -1)
        string(SUBSTRING "${text}" 0 ${at} before)
        string(APPEND kept "${before}")
        string(SUBSTRING "${text}" ${at} -1 text)
        string(FIND "${text}" "${end_marker}" end)
        if(NOT text MATCHES "^@IF (NOT )?([A-Za-z0-9_]+)@\n" OR end EQUAL -1)
            message(FATAL_ERROR "${template}: a part for some builds that is not \"@IF [NOT ]VAR@\" ... \"@END@\"")
        endif()
        string(LENGTH "${CMAKE_MATCH_0}" head)
        string(STRIP "${CMAKE_MATCH_0}" marker)
        set(negated "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        math(EXPR length "${end} - ${head}")
        string(SUBSTRING "${text}" ${head} ${length} part)
        # A misspelt name would drop or keep its part quietly, and a part
        # that holds another began before its own end was written.
        if(NOT DEFINED ${name})
            message(FATAL_ERROR "${template}: \"${marker}\" names ${name}, which this build does not define")
        endif()
        if(part MATCHES "(^|\n)@IF ")
            message(FATAL_ERROR "${template}: \"${marker}\" has no \"@END@\" before the next \"@IF\"")
        endif()
        if((${name} AND NOT negated) OR (NOT ${name} AND negated))
            string(APPEND kept "${part}")
        endif()
        math(EXPR end "${end} + ${end_length}")
        string(SUBSTRING "${text}" ${end} -1 text)
        string(FIND "${text}" "@IF " at)
    endwhile()
    string(APPEND kept "${text}")
    if(kept MATCHES "(^|\n)@END@")
        message(FATAL_ERROR "${template}: an \"@END@\" without its \"@IF\"")
    endif()
    # file(CONFIGURE) would put nothing in place of a name that is not set.
    string(REGEX MATCHALL "@[A-Za-z_][A-Za-z0-9_]*@" names "${kept}")
    foreach(name IN LISTS names)
        string(REPLACE "@" "" name "${name}")
        if(NOT DEFINED ${name})
            message(FATAL_ERROR "${template}: @${name}@, which this build does not define")
        endif()
    endforeach()
    file(CONFIGURE OUTPUT "${output}" CONTENT "${kept}" @ONLY)
endfunction()

# The page made after the link from the configured TEMPLATE, with what the
# linked program answers and what its operation's source says of it
# (cmake/doc-examples.cmake); KIND is man or text. A program of another
# platform runs under its emulator; with none, the page shows no examples.
set(argop_examples ON)
set(argop_example_runner "$<TARGET_FILE:argop>")
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(argop_examples OFF)
    set(argop_example_runner "")
endif()
set(argop_example_emulator "")
if(CMAKE_CROSSCOMPILING)
    set(argop_example_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
endif()
# Markers that the page keeps until the link.
set(ARGOP_OPERATION_SENTENCE "@ARGOP_OPERATION_SENTENCE@")
set(ARGOP_EXAMPLE "@ARGOP_EXAMPLE@")
set(ARGOP_EXAMPLE_OD "@ARGOP_EXAMPLE_OD@")
set(ARGOP_EXAMPLE_COMMAND "@ARGOP_EXAMPLE_COMMAND@")
set(ARGOP_EXAMPLE_FIRST "@ARGOP_EXAMPLE_FIRST@")
set(ARGOP_EXAMPLES "@ARGOP_EXAMPLES@")
set(END_ARGOP_EXAMPLES "@END_ARGOP_EXAMPLES@")
function(argop_doc_examples template output kind)
    set(source "")
    if(argop_operation_source)
        set(source "${argop_operation_source}")
    endif()
    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" "-DTEMPLATE=${template}" "-DOUTPUT=${output}" "-DKIND=${kind}"
                "-DPROGRAM=${argop_example_runner}" "-DEMULATOR=${argop_example_emulator}" "-DSOURCE=${source}"
                "-DSUMMARY=${ARGOP_OPERATION_SUMMARY}" -P "${PROJECT_SOURCE_DIR}/cmake/doc-examples.cmake"
        DEPENDS argop "${template}" ${source} "${PROJECT_SOURCE_DIR}/cmake/doc-examples.cmake"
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

# The directories that an install makes get mode 0755 whatever the umask:
# cmake/made-dirs.cmake runs before the first rule and after the last.
set(argop_made_dirs_code "set(argop_dirs [[${argop_dirs}]])
include([[${PROJECT_SOURCE_DIR}/cmake/made-dirs.cmake]])")
install(CODE "${argop_made_dirs_code}" ALL_COMPONENTS)

# argop's own packages only: inside a parent project the packages are the
# parent's. The maintainer is the builder: ARGOP_MAINTAINER, or, while it is
# empty, as Debian's tools take it from DEBFULLNAME and DEBEMAIL (which may
# hold "Name <address>" itself) at each configure, so that a builder told to
# set them need not clear the cache; none is made up.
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

# The notices are for the runtime libraries that the program holds or is
# linked against, as the record of its link names them. Each release file
# gets its own copy, naming the paths that it holds (KIND: deb, rpm,
# tarball or zip); the tarball and the RPM carry the texts of the GNU
# licences, which LGPL-2.1 asks for with every copy, where Debian has them
# in /usr/share/common-licenses. MSVC's runtime is Microsoft's.
set(argop_notices OFF)
if(NOT MSVC AND PROJECT_IS_TOP_LEVEL)
    set(argop_notices ON)
endif()
set(argop_licence_texts "${PROJECT_SOURCE_DIR}/packaging/licenses/LGPL-2.1.txt"
                        "${PROJECT_SOURCE_DIR}/packaging/licenses/GPL-3.txt")

# argop_notices(KIND PROGRAM LICENCE TEXTS [DESTINATION COMPONENT]) writes
# notices/KIND/THIRD-PARTY-NOTICES.txt and, given a destination, installs it
# there in the component.
function(argop_notices kind program licence texts)
    set(ARGOP_NOTICES_PROGRAM "${program}")
    set(ARGOP_NOTICES_LICENSE "${licence}")
    set(ARGOP_NOTICES_TEXTS "at https://www.gnu.org/licenses/")
    if(texts)
        set(ARGOP_NOTICES_TEXTS "${texts}, and ${ARGOP_NOTICES_TEXTS}")
    endif()
    # The table of what the program holds is made after the link, from its
    # record (cmake/record-texts.cmake): here it stays a marker, and so do
    # the files that a part for what it holds names of it, held in it or
    # linked against.
    set(ARGOP_NOTICES_TABLE "@ARGOP_NOTICES_TABLE@")
    set(ARGOP_NOTICES_HELD "@ARGOP_NOTICES_HELD@")
    set(ARGOP_NOTICES_SHARED "@ARGOP_NOTICES_SHARED@")
    # Where a program linked against the shared C library finds it: the
    # .deb's, in the Debian package that its Depends names; the others', in
    # the system's, which Fedora, RHEL and openSUSE call glibc.
    set(ARGOP_NOTICES_C_LIBRARY "from the system's glibc package")
    if(kind STREQUAL "deb")
        set(ARGOP_NOTICES_C_LIBRARY "from the package libc6")
    endif()
    set(ARGOP_SOURCE_PACKAGE "argop-${ARGOP_VERSION}.tar.gz")
    argop_doc(docs/THIRD-PARTY-NOTICES.txt "notices/${kind}/THIRD-PARTY-NOTICES.txt.in")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY argop_notices_made
                 "${PROJECT_BINARY_DIR}/notices/${kind}/THIRD-PARTY-NOTICES.txt")
    if(ARGC GREATER 4)
        argop_install(FILES "${PROJECT_BINARY_DIR}/notices/${kind}/THIRD-PARTY-NOTICES.txt"
                      DESTINATION "${ARGV4}" COMPONENT "${ARGV5}")
    endif()
endfunction()

if(WIN32 AND PROJECT_IS_TOP_LEVEL)
    # What the readme says of the runtime in argop.exe.
    if(MSVC)
        argop_read(ARGOP_WINDOWS_RUNTIME packaging/windows/runtime-msvc.txt)
    else()
        argop_read(ARGOP_WINDOWS_RUNTIME packaging/windows/runtime-mingw.txt)
    endif()
    # What the program's PE header asks of Windows, as the readme says it.
    if(MSVC)
        set(ARGOP_WINDOWS_HEADER "")
    elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(ARGOP_WINDOWS_HEADER "Its header asks Windows for address space layout randomisation with\n"
            "high-entropy addresses (DYNAMIC_BASE, HIGH_ENTROPY_VA) and data\n"
            "execution prevention (NX_COMPAT).\n\n")
    else()
        set(ARGOP_WINDOWS_HEADER "Its header asks Windows for address space layout randomisation\n"
            "(DYNAMIC_BASE) and data execution prevention (NX_COMPAT), and says that\n"
            "it uses addresses above 2 GB (LARGE_ADDRESS_AWARE): on a 64-bit Windows\n"
            "it has 4 GB of address space.\n\n")
    endif()
    string(JOIN "" ARGOP_WINDOWS_HEADER ${ARGOP_WINDOWS_HEADER})
    # Notepad before Windows 10 shows a text file with bare line feeds as
    # one long line: the readme and the licence have CR LF line ends.
    argop_doc(docs/windows-readme.txt README.txt.in)
    argop_doc_examples("${PROJECT_BINARY_DIR}/README.txt.in" "${PROJECT_BINARY_DIR}/crlf/README.txt" text)
    add_custom_target(argop_readme ALL DEPENDS "${PROJECT_BINARY_DIR}/crlf/README.txt")
    argop_install(FILES "${PROJECT_BINARY_DIR}/crlf/README.txt" DESTINATION . COMPONENT archive)
    set(argop_texts "LICENSE:LICENSE.txt")
    if(argop_notices)
        # Made with CR LF line ends after the link.
        argop_notices(zip argop.exe LICENSE.txt "" . archive)
    endif()
    foreach(pair IN LISTS argop_texts)
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 from)
        list(GET pair 1 to)
        configure_file("${from}" "crlf/${to}" @ONLY NEWLINE_STYLE CRLF)
        argop_install(FILES "${PROJECT_BINARY_DIR}/crlf/${to}" DESTINATION . COMPONENT archive)
    endforeach()
elseif(NOT WIN32)
    # A stripped install (CPack's, or --strip) also drops the compilers'
    # version notes, as Debian's dh_strip does.
    foreach(component IN ITEMS program static)
        install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND [[${CMAKE_OBJCOPY}]] --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${argop_bindir}/argop\"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${component})
    endforeach()

    # SOURCE_DATE_EPOCH, when set, fixes the dates, so that builds repeat.
    string(TIMESTAMP ARGOP_MAN_DATE "%Y-%m-%d" UTC)
    # How the tarball's program is linked, as the man page and the release
    # checks tell it.
    set(argop_static_pie OFF)
    set(argop_static_plain OFF)
    set(argop_static_cross OFF)
    if(TARGET argop_static)
        if(argop_static_link STREQUAL "-static-pie")
            set(argop_static_pie ON)
        else()
            set(argop_static_plain ON)
        endif()
        set(argop_static_cross ${CMAKE_CROSSCOMPILING})
    endif()
    argop_doc(docs/argop.1.in argop.1.in)
    argop_doc_examples("${PROJECT_BINARY_DIR}/argop.1.in" "${PROJECT_BINARY_DIR}/argop.1" man)
    set(argop_compressed argop.1)
    # What only argop's own packages carry; inside a parent project the
    # packages are the parent's.
    if(PROJECT_IS_TOP_LEVEL)
        include(changelog)
        argop_changelog(debian "${PROJECT_SOURCE_DIR}/CHANGELOG.md" argop "${ARGOP_VERSION}" "${PROJECT_VERSION}"
                        "${argop_maintainer}" "${PROJECT_BINARY_DIR}/debian/changelog")
        argop_changelog(rpm "${PROJECT_SOURCE_DIR}/CHANGELOG.md" argop "${ARGOP_VERSION}" "${PROJECT_VERSION}"
                        "${argop_maintainer}" "${PROJECT_BINARY_DIR}/rpm/changelog")
        # The copyright file's Files paragraphs, and the texts of their
        # licences, are those of .reuse/dep5, which REUSE reads too
        # (cmake/dep5.cmake). What it says of the libraries in
        # usr/bin/argop: its comment and the licences' paragraphs are made
        # after the link from its record (cmake/record-texts.cmake), and here
        # they stay markers; a build without a record says only that it
        # holds none.
        file(READ "${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in" argop_copyright_template)
        argop_dep5_copyright(ARGOP_COPYRIGHT_FILES ARGOP_COPYRIGHT_SOURCE_LICENCES "${PROJECT_SOURCE_DIR}/.reuse/dep5"
                             "${PROJECT_SOURCE_DIR}/LICENSES" "${argop_copyright_template}")
        if(ARGOP_COMPONENTS)
            set(ARGOP_COPYRIGHT_COMMENT "@ARGOP_COPYRIGHT_COMMENT@")
            set(ARGOP_COPYRIGHT_PARTS "@ARGOP_COPYRIGHT_PARTS@")
            configure_file(packaging/debian/copyright.in debian/copyright.in @ONLY)
            set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY argop_notices_made
                         "${PROJECT_BINARY_DIR}/debian/copyright")
        else()
            argop_read(ARGOP_COPYRIGHT_COMMENT packaging/debian/copyright-shared.txt)
            set(ARGOP_COPYRIGHT_SHARED "the system's C and C++ runtime libraries")
            string(CONFIGURE "${ARGOP_COPYRIGHT_COMMENT}" ARGOP_COPYRIGHT_COMMENT @ONLY)
            set(ARGOP_COPYRIGHT_PARTS "")
            configure_file(packaging/debian/copyright.in debian/copyright @ONLY)
        endif()
        configure_file(CHANGELOG.md CHANGELOG.md COPYONLY)
        list(APPEND argop_compressed debian/changelog CHANGELOG.md)
    endif()

    # gzip -n leaves the name and the time out of the header: the same text
    # gives the same bytes.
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

    argop_install(FILES "${argop_man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT runtime)
    if(PROJECT_IS_TOP_LEVEL)
        argop_install(FILES "${argop_history}" DESTINATION "${argop_docdir}" COMPONENT doc)
        if(argop_notices)
            argop_notices(deb "/usr/${argop_bindir}/argop" "/usr/${argop_docdir}/copyright"
                          "on every Debian system in /usr/share/common-licenses/ (GPL-3, GPL-2, LGPL-2.1)"
                          "${argop_docdir}" deb)
            argop_notices(rpm "/usr/${argop_bindir}/argop" "/usr/${argop_licensedir}/LICENSE"
                          "in /usr/${argop_licensedir}/ (GPL-3.txt)" "${argop_licensedir}" rpm)
            argop_notices(tarball "bin/argop" LICENSE "in the folder licenses/ beside this file (LGPL-2.1.txt, GPL-3.txt)"
                          . archive)
            # The RPM's program holds GCC's runtime (GPL-3.0 with its
            # exception) and uses the system's C library; the tarball's
            # holds the C library (LGPL-2.1) too.
            argop_install(FILES "${PROJECT_SOURCE_DIR}/packaging/licenses/GPL-3.txt"
                          DESTINATION "${argop_licensedir}" COMPONENT rpm)
            argop_install(FILES ${argop_licence_texts} DESTINATION licenses COMPONENT archive)
        endif()
        argop_install(FILES "${PROJECT_BINARY_DIR}/debian/copyright" "${argop_debian_changelog}"
                      DESTINATION "${argop_docdir}" COMPONENT deb)
        argop_install(FILES LICENSE DESTINATION "${argop_licensedir}" COMPONENT rpm)
        argop_install(FILES README.md CHANGELOG.md LICENSE DESTINATION . COMPONENT archive)
        # The docs that the README links, so that its links lead somewhere
        # in the tarball too.
        file(GLOB argop_linked_docs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/*.md"
                                                      "${PROJECT_SOURCE_DIR}/docs/*.svg")
        argop_install(FILES ${argop_linked_docs} DESTINATION docs COMPONENT archive)
    endif()
endif()

install(CODE "${argop_made_dirs_code}" ALL_COMPONENTS)

# The texts that name what the program holds, from the record of each
# link: the notices' table and the copyright file's paragraphs, made again
# when the link or their template is.
get_property(argop_notices_made DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY argop_notices_made)
if(argop_notices_made)
    list(TRANSFORM argop_notices_made APPEND .in OUTPUT_VARIABLE argop_notices_templates)
    file(GLOB argop_licence_paragraphs "${PROJECT_SOURCE_DIR}/packaging/debian/licences/*.txt")
    add_custom_command(
        OUTPUT ${argop_notices_made}
        COMMAND "${CMAKE_COMMAND}" "-DRECORD=${ARGOP_COMPONENTS}" "-DSTATIC_RECORD=${ARGOP_STATIC_COMPONENTS}"
                "-DDIR=${PROJECT_BINARY_DIR}/notices" "-DCOPYRIGHT=${PROJECT_BINARY_DIR}/debian/copyright"
                "-DPACKAGING=${PROJECT_SOURCE_DIR}/packaging/debian"
                -P "${PROJECT_SOURCE_DIR}/cmake/record-texts.cmake"
        DEPENDS argop $<TARGET_NAME_IF_EXISTS:argop_static> ${argop_notices_templates} ${argop_licence_paragraphs}
                "${PROJECT_SOURCE_DIR}/packaging/debian/copyright-static.txt"
                "${PROJECT_SOURCE_DIR}/packaging/debian/copyright-shared.txt"
                "${PROJECT_SOURCE_DIR}/cmake/record-texts.cmake"
        COMMENT "Writing the third-party notices and the copyright file, with what the link took"
        VERBATIM)
    add_custom_target(argop_notices ALL DEPENDS ${argop_notices_made})
endif()
