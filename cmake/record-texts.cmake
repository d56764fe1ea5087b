# Run after argop's links, once their records are written (cmake -P): the texts that name what each program holds, made from its record.
#
# -D RECORD=FILE         the record of argop's link (cmake/provenance.cmake),
#                        or empty: the program of the .deb, the RPM and the zip
# -D STATIC_RECORD=FILE  the record of the tarball's static program's link,
#                        or empty where the tarball carries argop itself
# -D DIR=FOLDER          notices/: KIND/THIRD-PARTY-NOTICES.cmake, what the
#                        configure knows of each release file's notices
# -D COPYRIGHT=FILE      the Debian copyright file, with FILE.cmake, or empty
# -D PACKAGING=FOLDER    packaging/debian: the copyright file's comments, and
#                        in licences/ each licence's paragraph
#
# Each KIND/THIRD-PARTY-NOTICES.txt gets @ARGOP_NOTICES_TABLE@, one entry a
# component: its Debian source package and version, the one that built its
# packages where that is another (a cross package's), the binary packages
# that provided it and what the link took; the release step reads it back
# (cmake/provenance.cmake). A part "@IF HOLDS static|dynamic REGEX@"
# stays where the program holds, statically or through a shared library, a
# component whose "SOURCE LICENCE" matches REGEX; in it @ARGOP_NOTICES_HELD@
# names what the link took of them, and @ARGOP_NOTICES_SHARED@ their shared
# libraries, each paragraph that names them wrapped again. The zip's has CR
# LF line ends, as its other texts.
#
# The copyright file gets its header's comment (copyright-static.txt where
# the program holds parts of other packages, copyright-shared.txt where it
# holds none), naming them, the program's licences as installed, their
# holders and the shared libraries that it needs; and each licence's
# stand-alone paragraph but those that its Files paragraphs, .reuse/dep5's
# (cmake/provenance.cmake), give already.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/provenance.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/write-if-changed.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/doc-examples.cmake")

# The lines of a record, or none where there is no record.
function(argop_record_lines out record)
    set(lines "")
    if(record AND EXISTS "${record}")
        file(STRINGS "${record}" lines)
    endif()
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The notices' table of the components of LINES.
function(argop_notices_table out)
    set(table "")
    foreach(line IN LISTS ARGN)
        argop_component_read("${line}")
        set(how "linked in statically")
        if(component_link STREQUAL "dynamic")
            set(how "linked against at run time")
        endif()
        if(component_origin STREQUAL "builder")
            string(APPEND table "  ${component_name}, ${how}\n"
                                "    source:   none known: a file of the builder's own, which no Debian package holds\n"
                                "    from:     ${component_packages}, SHA-256 ${component_version}\n"
                                "    linked:   ${component_files}\n"
                                "    licence:  not known (NOASSERTION)\n")
            continue()
        endif()
        string(REPLACE " " ";" packages "${component_packages}")
        list(TRANSFORM packages REPLACE "=" " ")
        list(JOIN packages ", " packages)
        string(APPEND table "  ${component_name}, ${how}\n"
                            "    source:   the Debian source package ${component_source} ${component_version}\n")
        # A cross package's own source, whose scripts built it.
        if(NOT component_built STREQUAL "-")
            string(REPLACE " " ";" built "${component_built}")
            list(TRANSFORM built REPLACE "=" " ")
            list(JOIN built ", " built)
            string(APPEND table "    built by: the Debian source package ${built}\n")
        endif()
        string(APPEND table "    from:     ${packages}\n"
                            "    linked:   ${component_files}\n"
                            "    licence:  ${component_licence}\n")
    endforeach()
    if(table STREQUAL "")
        set(table "  (This build made no record of what it linked: dpkg, which names the\n"
                  "  files' packages, was not found.)\n")
        string(JOIN "" table ${table})
    endif()
    string(REGEX REPLACE "\n$" "" table "${table}")
    set(${out} "${table}" PARENT_SCOPE)
endfunction()

# The files of the components of LINES that are linked LINK and whose
# "SOURCE LICENCE" matches REGEX, as the record names them, "A, B and C":
# those that the program holds in HELD (an archive with the number of its
# members that it took, libc_nonshared.a(1)), the shared libraries in
# SHARED.
function(argop_part_files held_out shared_out link regex)
    set(held "")
    set(shared "")
    foreach(line IN LISTS ARGN)
        argop_component_read("${line}")
        if(NOT component_link STREQUAL link OR NOT "${component_source} ${component_licence}" MATCHES "${regex}")
            continue()
        endif()
        string(REPLACE " " ";" files "${component_files}")
        foreach(file IN LISTS files)
            if(file MATCHES "\\.so(\\.[0-9]+)*$|\\.dll$")
                list(APPEND shared "${file}")
            else()
                list(APPEND held "${file}")
            endif()
        endforeach()
    endforeach()
    argop_and(held ${held})
    argop_and(shared ${shared})
    if(held STREQUAL "")
        set(held "none of their files")
    endif()
    set(${held_out} "${held}" PARENT_SCOPE)
    set(${shared_out} "${shared}" PARENT_SCOPE)
endfunction()

# TEXT with @ARGOP_NOTICES_HELD@ as HELD and @ARGOP_NOTICES_SHARED@ as
# SHARED, and each paragraph that named one wrapped again at 76 columns
# (an archive's count of members measured as one digit).
function(argop_fill_files out text held shared)
    # A semicolon would part a list: it stands as another character here.
    string(ASCII 1 semicolon)
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "\n\n" ";" paragraphs "${text}")
    set(filled "")
    foreach(paragraph IN LISTS paragraphs)
        if(paragraph MATCHES "@ARGOP_NOTICES_(HELD|SHARED)@")
            string(REPLACE "@ARGOP_NOTICES_HELD@" "${held}" paragraph "${paragraph}")
            string(REPLACE "@ARGOP_NOTICES_SHARED@" "${shared}" paragraph "${paragraph}")
            argop_wrap(paragraph "${paragraph}" 76 "" "" COUNTED)
            string(REPLACE ";" "${semicolon}" paragraph "${paragraph}")
        endif()
        list(APPEND filled "${paragraph}")
    endforeach()
    list(JOIN filled "\n\n" text)
    string(REPLACE "${semicolon}" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The engine's test of a part "@IF HOLDS static|dynamic REGEX@": whether
# the program holds, statically or through a shared library, a component of
# LINES whose "SOURCE LICENCE" matches REGEX; the part with its files.
function(argop_if_HOLDS holds_var part_var what)
    if(NOT what MATCHES "^(static|dynamic) ([^@\n]+)$")
        message(FATAL_ERROR "A part for what a program holds begins \"@IF HOLDS static|dynamic REGEX@\".")
    endif()
    set(link "${CMAKE_MATCH_1}")
    set(regex "${CMAKE_MATCH_2}")
    set(holds OFF)
    foreach(line IN LISTS lines)
        argop_component_read("${line}")
        if(component_link STREQUAL link AND "${component_source} ${component_licence}" MATCHES "${regex}")
            set(holds ON)
        endif()
    endforeach()
    if(holds)
        argop_part_files(files shared "${link}" "${regex}" ${lines})
        argop_fill_files(part "${${part_var}}" "${files}" "${shared}")
        set(${part_var} "${part}" PARENT_SCOPE)
    endif()
    set(${holds_var} ${holds} PARENT_SCOPE)
endfunction()

# A field's value: continuation lines of at most 76 columns, each after a
# space.
function(argop_field out text)
    argop_wrap(text "${text}" 76 " " " ")
    string(SUBSTRING "${text}" 1 -1 text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "A, B and C".
function(argop_and out)
    list(LENGTH ARGN count)
    set(joined "${ARGN}")
    if(count GREATER 1)
        set(names "${ARGN}")
        list(POP_BACK names last)
        list(JOIN names ", " joined)
        set(joined "${joined} and ${last}")
    endif()
    set(${out} "${joined}" PARENT_SCOPE)
endfunction()

argop_record_lines(components "${RECORD}")
argop_record_lines(static_components "${STATIC_RECORD}")
if(NOT STATIC_RECORD)
    set(static_components "${components}")
endif()

if(COPYRIGHT)
    include("${COPYRIGHT}.cmake")
    set(names "")
    set(shared "")
    set(holders "")
    set(licences "")
    set(unknown "")
    foreach(line IN LISTS components)
        argop_component_read("${line}")
        if(component_link STREQUAL "dynamic")
            list(APPEND shared "the ${component_name}")
        elseif(component_origin STREQUAL "builder")
            # Neither its holders nor its licence are known: the comment
            # names it.
            list(APPEND names "${component_name}")
            string(APPEND unknown " ${component_name} (${component_packages}, SHA-256 ${component_version}),")
        elseif(component_licence STREQUAL "NOASSERTION")
            # A package's file whose licence packaging/components.txt does
            # not name (a build that is no release's: a sanitizer's runtime).
            list(APPEND names "${component_name}")
            string(APPEND unknown " ${component_name} (${component_source} ${component_version}, from ${component_packages}),")
        else()
            list(APPEND names "the ${component_name}")
            string(APPEND holders "\n ${component_copyright} (${component_name})")
            string(REPLACE " AND " ";" licence "${component_licence}")
            list(APPEND licences ${licence})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES licences)
    set(short Expat)
    set(paragraphs "")
    # A licence that the template's paragraphs give already, those of the
    # tree's files (.reuse/dep5), has its paragraph once.
    file(READ "${TEMPLATE}" template)
    set(given "${template}${ARGOP_COPYRIGHT_FILES}${ARGOP_COPYRIGHT_SOURCE_LICENCES}")
    foreach(licence IN LISTS licences)
        string(REPLACE " " "_" file "${licence}")
        set(file "${PACKAGING}/licences/${file}.txt")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "The program holds a part under ${licence}, which ${PACKAGING}/licences gives no paragraph for.")
        endif()
        file(READ "${file}" paragraph)
        if(NOT paragraph MATCHES "^License: ([^\n]+)\n")
            message(FATAL_ERROR "${file}: the paragraph begins with \"License: NAME\".")
        endif()
        string(APPEND short " and ${CMAKE_MATCH_1}")
        string(FIND "${given}" "\nLicense: ${CMAKE_MATCH_1}\n" held)
        if(held GREATER -1)
            continue()
        endif()
        string(REGEX REPLACE "\n$" "" paragraph "${paragraph}")
        string(APPEND paragraphs "\n\n${paragraph}")
    endforeach()
    set(comment copyright-shared.txt)
    if(names)
        set(comment copyright-static.txt)
    endif()
    file(READ "${PACKAGING}/${comment}" ARGOP_COPYRIGHT_COMMENT)
    string(STRIP "${ARGOP_COPYRIGHT_COMMENT}" ARGOP_COPYRIGHT_COMMENT)
    argop_and(held ${names})
    argop_field(ARGOP_COPYRIGHT_HELD "${held}")
    argop_field(ARGOP_COPYRIGHT_LICENCE "${short}")
    argop_and(shared ${shared})
    if(NOT components)
        set(shared "the system's C and C++ runtime libraries")
    endif()
    argop_field(ARGOP_COPYRIGHT_SHARED "${shared}")
    if(unknown)
        string(REGEX REPLACE ",$" "" unknown "${unknown}")
        string(APPEND holders "\n Not known here, for what the link took that no row of argop's licences\n"
                              " names:${unknown}.")
    endif()
    set(ARGOP_COPYRIGHT_HOLDERS "${holders}")
    # Each licence's stand-alone paragraph, after the Expat licence's.
    set(ARGOP_COPYRIGHT_PARTS "${paragraphs}")
    argop_fill(ARGOP_COPYRIGHT_COMMENT "${ARGOP_COPYRIGHT_COMMENT}" "${PACKAGING}/${comment}")
    argop_fill(text "${template}" "${TEMPLATE}")
    argop_write_if_changed("${COPYRIGHT}" "${text}")
endif()

file(GLOB texts "${DIR}/*/THIRD-PARTY-NOTICES.cmake")
foreach(values IN LISTS texts)
    include("${values}")
    string(REGEX REPLACE "\\.cmake$" ".txt" notices "${values}")
    set(lines "${components}")
    if(values MATCHES "/tarball/[^/]*$")
        set(lines "${static_components}")
    endif()
    argop_notices_table(ARGOP_NOTICES_TABLE ${lines})
    file(READ "${TEMPLATE}" text)
    argop_fill(text "${text}" "${TEMPLATE}")
    if(values MATCHES "/zip/[^/]*$")
        string(REPLACE "\n" "\r\n" text "${text}")
    endif()
    argop_write_if_changed("${notices}" "${text}")
endforeach()
