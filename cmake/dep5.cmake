# The Files paragraphs of the Debian copyright file, and the texts of their licences, from .reuse/dep5: one place holds who owns each file of the tree and under what licence.
#
# argop_dep5_copyright(FILES LICENCES DEP5 TEXTS TEMPLATE) sets FILES to
# every Files paragraph of DEP5 (REUSE's file, in the same format), with
# each SPDX licence name in its License field as Debian's copyright format
# names it, and LICENCES to a stand-alone License paragraph of each of
# those licences, made from its text in TEXTS (LICENSES/ID.txt), but for
# one that TEMPLATE, the copyright file's template, holds itself. Each
# string starts with the blank line that parts it from what comes before.

# SPDX's names and Debian's, where they differ: Debian's format calls the
# MIT licence of argop's LICENSE Expat.
set(argop_dep5_debian_names MIT=Expat)
function(argop_dep5_debian_name var id)
    set(name "${id}")
    foreach(pair IN LISTS argop_dep5_debian_names)
        if(pair MATCHES "^([^=]*)=(.*)$" AND CMAKE_MATCH_1 STREQUAL id)
            set(name "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    set(${var} "${name}" PARENT_SCOPE)
endfunction()

function(argop_dep5_copyright files_var licences_var dep5 texts template)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dep5}")
    if(NOT EXISTS "${dep5}")
        message(FATAL_ERROR "The Debian copyright file takes its Files paragraphs from ${dep5}, which is missing.")
    endif()
    file(READ "${dep5}" rest)
    string(STRIP "${rest}" rest)
    string(APPEND rest "\n\n")
    set(files "")
    set(ids "")
    # One paragraph at a time: the text up to the next blank line.
    while(NOT rest STREQUAL "")
        string(FIND "${rest}" "\n\n" end)
        string(SUBSTRING "${rest}" 0 ${end} paragraph)
        math(EXPR end "${end} + 2")
        string(SUBSTRING "${rest}" ${end} -1 rest)
        string(REGEX REPLACE "^\n+" "" rest "${rest}")
        if(NOT paragraph MATCHES "^Files:")
            continue()
        endif()
        if(NOT paragraph MATCHES "\nLicense: ([^\n]+)")
            message(FATAL_ERROR "${dep5}: a Files paragraph with no License field:\n${paragraph}")
        endif()
        set(expression "${CMAKE_MATCH_1}")
        # SPDX's AND and OR are Debian's and and or.
        string(REPLACE " " ";" words "${expression}")
        set(debian "")
        foreach(word IN LISTS words)
            if(word MATCHES "^(AND|OR)$")
                string(TOLOWER "${word}" word)
            elseif(word MATCHES "^[A-Za-z0-9.+-]+$" AND NOT word STREQUAL "WITH")
                list(APPEND ids "${word}")
                argop_dep5_debian_name(word "${word}")
            else()
                message(FATAL_ERROR "${dep5}: the licence \"${expression}\" has \"${word}\", which the Debian "
                                    "copyright file made from it cannot name; name the licences with AND and OR.")
            endif()
            list(APPEND debian "${word}")
        endforeach()
        list(JOIN debian " " debian)
        string(REPLACE "\nLicense: ${expression}" "\nLicense: ${debian}" paragraph "${paragraph}")
        string(APPEND files "\n\n${paragraph}")
    endwhile()
    if(NOT files MATCHES "^\n\nFiles: \\*\n")
        message(FATAL_ERROR "${dep5}: the first Files paragraph is not that of every file, \"Files: *\".")
    endif()

    # Each licence's text, as the format has it: every line indented by a
    # space, and an empty line a lone dot.
    list(REMOVE_DUPLICATES ids)
    set(licences "")
    foreach(id IN LISTS ids)
        argop_dep5_debian_name(name "${id}")
        string(FIND "${template}" "\nLicense: ${name}\n" held)
        if(held GREATER -1)
            continue()
        endif()
        set(text_file "${texts}/${id}.txt")
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${text_file}")
        if(NOT EXISTS "${text_file}")
            message(FATAL_ERROR "${dep5} names the licence ${id}, whose text ${text_file} is missing.")
        endif()
        file(READ "${text_file}" text)
        string(REGEX REPLACE "[ \t\r]+\n" "\n" text "${text}")
        string(STRIP "${text}" text)
        while(text MATCHES "\n\n")
            string(REPLACE "\n\n" "\n.\n" text "${text}")
        endwhile()
        string(REPLACE "\n" "\n " text " ${text}")
        string(APPEND licences "\n\nLicense: ${name}\n${text}")
    endforeach()
    set(${files_var} "${files}" PARENT_SCOPE)
    set(${licences_var} "${licences}" PARENT_SCOPE)
endfunction()
