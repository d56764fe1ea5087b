# Run after argop's link, once its record is written (cmake -P): the third-party notices, with their table of what the program holds made from that record.
#
# -D RECORD=FILE  the record of the link (cmake/link-record.cmake), or empty
# -D DIR=FOLDER   notices/, where the configure wrote each release file's
#                 notices as KIND/THIRD-PARTY-NOTICES.txt.in
#
# Each KIND/THIRD-PARTY-NOTICES.txt is the .in with @ARGOP_NOTICES_TABLE@
# in place: one entry a component, with its Debian source package and
# version, the binary packages that provided it and what the link took.
# The zip's has CR LF line ends, as its other texts.
cmake_minimum_required(VERSION 3.25)

set(table "")
if(RECORD AND EXISTS "${RECORD}")
    file(STRINGS "${RECORD}" components)
    foreach(component IN LISTS components)
        string(REPLACE "\t" ";" component "${component}")
        list(GET component 0 source)
        list(GET component 1 version)
        list(GET component 3 name)
        list(GET component 4 licence)
        list(GET component 5 packages)
        list(GET component 6 files)
        string(REPLACE " " ";" packages "${packages}")
        list(TRANSFORM packages REPLACE "=" " ")
        list(JOIN packages ", " packages)
        string(APPEND table "  ${name}\n"
                            "    source:   the Debian source package ${source} ${version}\n"
                            "    from:     ${packages}\n"
                            "    linked:   ${files}\n"
                            "    licence:  ${licence}\n")
    endforeach()
endif()
if(table STREQUAL "")
    set(table "  (This build made no record of what it linked: dpkg, which names the\n"
              "  files' packages, was not found.)\n")
    string(JOIN "" table ${table})
endif()
string(REGEX REPLACE "\n$" "" ARGOP_NOTICES_TABLE "${table}")

file(GLOB templates "${DIR}/*/THIRD-PARTY-NOTICES.txt.in")
foreach(template IN LISTS templates)
    string(REGEX REPLACE "\\.in$" "" notices "${template}")
    file(READ "${template}" text)
    string(CONFIGURE "${text}" text @ONLY)
    if(template MATCHES "/zip/[^/]*$")
        string(REPLACE "\n" "\r\n" text "${text}")
    endif()
    # Rewritten only when it changes, so that what is made from it is not.
    set(old "")
    if(EXISTS "${notices}")
        file(READ "${notices}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${notices}" "${text}")
    endif()
endforeach()
