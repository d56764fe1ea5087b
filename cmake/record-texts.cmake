# Run after argop's link, once its record is written (cmake -P): the texts that name what the program holds, made from that record.
#
# -D RECORD=FILE     the record of the link (cmake/link-record.cmake), or empty
# -D DIR=FOLDER      notices/, where the configure wrote each release file's
#                    notices as KIND/THIRD-PARTY-NOTICES.txt.in
# -D COPYRIGHT=FILE  the Debian copyright file, whose template FILE.in the
#                    configure wrote for a static program
# -D LICENCES=FOLDER packaging/debian/licences: each licence's paragraph
#
# Each KIND/THIRD-PARTY-NOTICES.txt is the .in with @ARGOP_NOTICES_TABLE@
# in place: one entry a component, with its Debian source package and
# version, the binary packages that provided it and what the link took.
# The zip's has CR LF line ends, as its other texts. The copyright file
# gets, in its header's comment, @ARGOP_COPYRIGHT_HELD@ (the components by
# name), @ARGOP_COPYRIGHT_LICENCE@ (the program's licences, as installed)
# and @ARGOP_COPYRIGHT_HOLDERS@ (each component's copyright holders, a line
# each), and @ARGOP_COPYRIGHT_PARTS@: each licence's stand-alone License
# paragraph. The Files paragraphs stay those of argop's source tree, as
# DEP-5 has them.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/component-record.cmake")

set(table "")
set(components "")
if(RECORD AND EXISTS "${RECORD}")
    file(STRINGS "${RECORD}" components)
    foreach(line IN LISTS components)
        argop_component_read("${line}")
        if(component_origin STREQUAL "builder")
            string(APPEND table "  ${component_name}\n"
                                "    source:   none known: a file of the builder's own, which no Debian package holds\n"
                                "    from:     ${component_packages}, SHA-256 ${component_version}\n"
                                "    linked:   ${component_files}\n"
                                "    licence:  not known (NOASSERTION)\n")
            continue()
        endif()
        string(REPLACE " " ";" packages "${component_packages}")
        list(TRANSFORM packages REPLACE "=" " ")
        list(JOIN packages ", " packages)
        string(APPEND table "  ${component_name}\n"
                            "    source:   the Debian source package ${component_source} ${component_version}\n"
                            "    from:     ${packages}\n"
                            "    linked:   ${component_files}\n"
                            "    licence:  ${component_licence}\n")
    endforeach()
endif()
if(table STREQUAL "")
    set(table "  (This build made no record of what it linked: dpkg, which names the\n"
              "  files' packages, was not found.)\n")
    string(JOIN "" table ${table})
endif()
string(REGEX REPLACE "\n$" "" ARGOP_NOTICES_TABLE "${table}")

include("${CMAKE_CURRENT_LIST_DIR}/write-if-changed.cmake")

if(EXISTS "${COPYRIGHT}.in")
    set(names "")
    set(holders "")
    set(licences "")
    set(unknown "")
    foreach(line IN LISTS components)
        argop_component_read("${line}")
        if(component_origin STREQUAL "builder")
            # Neither its holders nor its licence are known: the comment
            # names it.
            list(APPEND names "${component_name}")
            string(APPEND unknown " ${component_name} (${component_packages}, SHA-256 ${component_version}),")
            continue()
        endif()
        list(APPEND names "the ${component_name}")
        string(APPEND holders "\n ${component_copyright} (${component_name})")
        string(REPLACE " AND " ";" licence "${component_licence}")
        list(APPEND licences ${licence})
    endforeach()
    if(NOT names)
        message(FATAL_ERROR "${COPYRIGHT}: a static program's copyright file names what it holds, and ${RECORD} "
                            "names nothing.")
    endif()
    list(REMOVE_DUPLICATES licences)
    set(short Expat)
    set(paragraphs "")
    foreach(licence IN LISTS licences)
        string(REPLACE " " "_" file "${licence}")
        set(file "${LICENCES}/${file}.txt")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "The program holds a part under ${licence}, which ${LICENCES} gives no paragraph for.")
        endif()
        file(READ "${file}" paragraph)
        if(NOT paragraph MATCHES "^License: ([^\n]+)\n")
            message(FATAL_ERROR "${file}: the paragraph begins with \"License: NAME\".")
        endif()
        string(APPEND short " and ${CMAKE_MATCH_1}")
        string(REGEX REPLACE "\n$" "" paragraph "${paragraph}")
        string(APPEND paragraphs "\n\n${paragraph}")
    endforeach()
    list(LENGTH names count)
    if(count GREATER 1)
        list(POP_BACK names last)
        list(JOIN names ", " held)
        set(held "${held} and ${last}")
    else()
        set(held "${names}")
    endif()
    # A field's continuation lines: at most 76 columns, each after a space.
    function(argop_wrap out text)
        string(REPLACE " " ";" words "${text}")
        set(wrapped "")
        set(line "")
        foreach(word IN LISTS words)
            string(LENGTH "${line} ${word}" length)
            if(line AND length GREATER 76)
                string(APPEND wrapped "${line}\n")
                set(line " ${word}")
            else()
                string(APPEND line " ${word}")
            endif()
        endforeach()
        string(APPEND wrapped "${line}")
        string(REGEX REPLACE "^ " "" wrapped "${wrapped}")
        set(${out} "${wrapped}" PARENT_SCOPE)
    endfunction()
    argop_wrap(ARGOP_COPYRIGHT_HELD "${held}")
    argop_wrap(ARGOP_COPYRIGHT_LICENCE "${short}")
    if(unknown)
        string(REGEX REPLACE ",$" "" unknown "${unknown}")
        string(APPEND holders "\n Not known here, for the files of their own that whoever built it linked\n"
                              " and that no Debian package holds:${unknown}.")
    endif()
    set(ARGOP_COPYRIGHT_HOLDERS "${holders}")
    # Each licence's stand-alone paragraph, after the Expat licence's.
    set(ARGOP_COPYRIGHT_PARTS "${paragraphs}")
    file(READ "${COPYRIGHT}.in" text)
    string(CONFIGURE "${text}" text @ONLY)
    argop_write_if_changed("${COPYRIGHT}" "${text}")
endif()

file(GLOB templates "${DIR}/*/THIRD-PARTY-NOTICES.txt.in")
foreach(template IN LISTS templates)
    string(REGEX REPLACE "\\.in$" "" notices "${template}")
    file(READ "${template}" text)
    string(CONFIGURE "${text}" text @ONLY)
    if(template MATCHES "/zip/[^/]*$")
        string(REPLACE "\n" "\r\n" text "${text}")
    endif()
    argop_write_if_changed("${notices}" "${text}")
endforeach()
