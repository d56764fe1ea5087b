# The record of what a program holds from its platform: its columns, written once, and the functions that write and read a line of it.
#
# One line a source package, its fields tab-separated in this order (what
# each holds: cmake/link-record.cmake, which writes the record). ORIGIN is
# "debian" for a Debian source package, or "builder" for a file of the
# builder's own that no package holds: its name, its SHA-256 for the
# version, its path for the packages, and no licence or copyright
# asserted. BUILT names the source packages (name=version) that built
# PACKAGES where that is not SOURCE itself, and is "-" otherwise: a cross
# package is built from its own source package out of the source that it
# names in Built-Using, and the scripts of that build are part of the
# component's complete source.
# PARTS says how each of FILES was taken, and from where:
# "FILE|LINK|PACKAGE|LICENCE" for each, comma-separated, where LINK is
# "static" or "dynamic", PACKAGE the binary package (name=version), or the
# builder's path, that gave it, and LICENCE its own: so a source that the
# program is linked against at run time names the files that the program
# holds of it all the same (its start files, libc_nonshared.a's members,
# each member by its name there), with their package.
set(argop_component_fields source version link name licence packages files copyright origin built parts)

# Sets OUT to the line of the record that holds the VALUE of each field, in
# the fields' order.
function(argop_component_line out)
    list(JOIN argop_component_fields " " names)
    list(LENGTH argop_component_fields wanted)
    list(LENGTH ARGN count)
    if(NOT count EQUAL wanted)
        message(FATAL_ERROR "A line of the record has ${wanted} fields (${names}): ${ARGN}")
    endif()
    list(JOIN ARGN "\t" line)
    set(${out} "${line}" PARENT_SCOPE)
endfunction()

# Sets component_FIELD, for each field, to its value in LINE.
function(argop_component_read line)
    string(REPLACE "\t" ";" values "${line}")
    list(LENGTH values count)
    list(JOIN argop_component_fields " " names)
    list(LENGTH argop_component_fields wanted)
    if(NOT count EQUAL wanted)
        message(FATAL_ERROR "A line of the record has ${wanted} tab-separated fields (${names}), "
                            "and this one ${count}: ${line}")
    endif()
    foreach(field IN LISTS argop_component_fields)
        list(POP_FRONT values value)
        set(component_${field} "${value}" PARENT_SCOPE)
    endforeach()
endfunction()

# Sets OUT to the licence of a program of argop with the components of the
# record LINES that it holds statically: MIT AND each of their licences,
# in SPDX; and UNKNOWN to ON where one of them is NOASSERTION, which is
# left out of OUT.
function(argop_component_licences out unknown)
    set(licences MIT)
    set(none OFF)
    foreach(line IN LISTS ARGN)
        argop_component_read("${line}")
        if(NOT component_link STREQUAL "static")
            continue()
        endif()
        if(component_licence STREQUAL "NOASSERTION")
            set(none ON)
            continue()
        endif()
        string(REPLACE " AND " ";" component_licence "${component_licence}")
        list(APPEND licences ${component_licence})
    endforeach()
    list(REMOVE_DUPLICATES licences)
    list(JOIN licences " AND " licences)
    set(${out} "${licences}" PARENT_SCOPE)
    set(${unknown} ${none} PARENT_SCOPE)
endfunction()

# Sets part_files, part_packages and part_licence to what the program holds
# of the component last read (component_parts) as LINK says, static or
# dynamic: the files, space-separated, the packages that gave them, and
# their licences as one SPDX expression (NOASSERTION where one is not
# known); each empty where it holds nothing so.
function(argop_component_part link)
    set(files "")
    set(packages "")
    set(licences "")
    set(none OFF)
    string(REPLACE "," ";" parts "${component_parts}")
    foreach(part IN LISTS parts)
        string(REPLACE "|" ";" fields "${part}")
        list(LENGTH fields count)
        if(NOT count EQUAL 4)
            message(FATAL_ERROR "A part of a line of the record is FILE|LINK|PACKAGE|LICENCE, and this one is ${part}")
        endif()
        list(GET fields 1 how)
        if(NOT how STREQUAL link)
            continue()
        endif()
        list(GET fields 0 file)
        list(GET fields 2 package)
        list(GET fields 3 licence)
        list(APPEND files "${file}")
        if(NOT package IN_LIST packages)
            list(APPEND packages "${package}")
        endif()
        if(licence STREQUAL "NOASSERTION")
            set(none ON)
        else()
            string(REPLACE " AND " ";" licence "${licence}")
            list(APPEND licences ${licence})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES licences)
    list(JOIN licences " AND " licences)
    if(none)
        set(licences NOASSERTION)
    endif()
    list(SORT packages)
    list(JOIN files " " files)
    list(JOIN packages " " packages)
    set(part_files "${files}" PARENT_SCOPE)
    set(part_packages "${packages}" PARENT_SCOPE)
    set(part_licence "${licences}" PARENT_SCOPE)
endfunction()
