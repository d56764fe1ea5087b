# Run after argop's link (cmake -P): the record of what the program holds from its platform, made from the link itself.
#
# -D MAP=FILE      the linker's map of the program (-Wl,-Map), or empty
# -D NEEDED=ON     the program is linked against shared libraries: its
#                  DT_NEEDED names them
# -D PROGRAM=FILE  the program
# -D READELF=TOOL  readelf, for its DT_NEEDED
# -D CXX=COMPILER  the compiler, which finds each needed library's file
# -D OWN=DIR       the build folder: what was linked from there is argop's
# -D DATA=FILE     packaging/components.txt, the licences
# -D OUT=FILE      the record
# -D STRICT=ON     stop at a file whose licence DATA does not name (a
#                  release build); otherwise warn and record it with the
#                  licence NOASSERTION
#
# A program holds the archive members that the map lists and the start
# files that it loaded, and needs the shared libraries that its DT_NEEDED
# names. A source whose shared library it needs is linked "dynamic" (its
# start files, which every program linked against it holds, are under the
# library's link exception), any other "static"; a source of both, whose
# shared library it needs and of which it holds more than the start files
# (libgcc_s.so.1 and libstdc++.a, both GCC's), has a line for each, the
# start files on the static one. dpkg says which package
# holds each file, with its version and source package. The file's source
# is its package's own where a licence row names that source
# (gcc-mingw-w64, which builds GCC's runtime for Windows); a cross package
# is built from another package's source and names it in its Built-Using,
# and there the entry that a row names for the file is the file's source.
# The record has one line a source package and link, tab-separated:
#
#   SOURCE VERSION LINK COMPONENT LICENCE PACKAGES FILES COPYRIGHT ORIGIN BUILT PARTS
#
# (the order of cmake/component-record.cmake). LINK is "static" or
# "dynamic"; PACKAGES the binary packages (name=version) that provided the
# files; FILES what the link took from them; BUILT the own source packages
# of those packages where they are not SOURCE (a cross package's), or "-";
# PARTS each of those files with how it was taken, its package and its
# licence, so that what a program linked against a shared library still
# holds of it statically is known (there each member of an archive by its
# name). A file that no package holds
# (a library of the builder's own, given with -L) is recorded as the
# builder's, by its path and SHA-256, with no licence asserted and a
# warning: whoever ships the program knows what it is, and the release
# files name it as it is.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/component-record.cmake")

# The licence rows: source regex, file regex, component, licence, holders.
file(STRINGS "${DATA}" rows REGEX "^[^#]")
set(row_count 0)
foreach(row IN LISTS rows)
    string(REPLACE "\t" ";" fields "${row}")
    list(LENGTH fields n)
    if(NOT n EQUAL 5)
        message(FATAL_ERROR "${DATA}: a row must have 5 tab-separated fields: ${row}")
    endif()
    list(GET fields 0 row_source_${row_count})
    list(GET fields 1 row_file_${row_count})
    list(GET fields 2 row_name_${row_count})
    list(GET fields 3 row_licence_${row_count})
    list(GET fields 4 row_holders_${row_count})
    math(EXPR row_count "${row_count} + 1")
endforeach()

# What the link took: FILE or ARCHIVE(MEMBER), one a path, with its path,
# as "PATH|MEMBER|static" or "PATH||dynamic" for a shared library.
set(taken "")
if(MAP)
    file(STRINGS "${MAP}" lines)
    set(section "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^Archive member included")
            set(section members)
        elseif(line MATCHES "^(Discarded input sections|Memory Configuration)")
            set(section "")
        # The member, then what pulled it in, on the same line where the
        # path is short: the archive's path ends at its first parenthesis.
        elseif(section STREQUAL "members" AND line MATCHES "^([^ ][^(]*\\.a)\\(([^)]+)\\)")
            list(APPEND taken "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|static")
        elseif(line MATCHES "^LOAD (.*\\.(o|obj))$")
            list(APPEND taken "${CMAKE_MATCH_1}||static")
        endif()
    endforeach()
endif()
if(NEEDED)
    execute_process(COMMAND "${READELF}" -dW "${PROGRAM}" OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
    foreach(entry IN LISTS needed)
        string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
        execute_process(COMMAND "${CXX}" -print-file-name=${library} OUTPUT_VARIABLE path
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}")
            message(FATAL_ERROR "${PROGRAM} needs ${library}, which ${CXX} does not find")
        endif()
        list(APPEND taken "${path}||dynamic")
    endforeach()
endif()
if(NOT taken)
    message(FATAL_ERROR "The link took nothing from the platform: ${MAP}${PROGRAM} holds no record of it.")
endif()
# A folder given with -L that holds a libc.a and no libc.so gives the linker
# that archive for the shared C library too.
if(NEEDED AND taken MATCHES "(^|;)([^;|]*/libc\\.a)\\|[^;|]+\\|static")
    message(WARNING "${PROGRAM} is linked against the shared C library, and the link took ${CMAKE_MATCH_2} into it: "
                    "such a program does not run. Give that folder to the static program's link alone: "
                    "-DARGOP_STATIC_LIBC_DIR=FOLDER, in place of -L.")
endif()

# The Debian package of a file, under its own path or the real one; with
# the merged /usr, dpkg knows /lib/... for what lies in /usr/lib/...
function(owner path out)
    file(REAL_PATH "${path}" real)
    set(candidates "${path}" "${real}")
    foreach(candidate IN ITEMS "${path}" "${real}")
        if(candidate MATCHES "^/usr(/lib.*)$")
            list(APPEND candidates "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    foreach(candidate IN LISTS candidates)
        execute_process(COMMAND dpkg-query -S "${candidate}" OUTPUT_VARIABLE found RESULT_VARIABLE failed
                        ERROR_QUIET)
        if(NOT failed AND found MATCHES "^([^ ,:]+)(:[a-z0-9]+)?: ")
            set(${out} "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The Debian source package of the file being recorded (what, path and
# package_of_REAL), the component that a licence row names it in, its
# copyright holders and licences: sets source, version, binary, component,
# holders and licences.
macro(argop_file_source)
    string(REPLACE "|" ";" fields "${package_of_${real}}")
    list(GET fields 0 binary)
    list(GET fields 1 own_source)
    list(GET fields 2 own_version)
    list(LENGTH fields n)
    set(built_using "")
    if(n GREATER 3)
        list(GET fields 3 built_using)
    endif()
    # The sources that it may come from: its package's own, then those
    # that its package names in Built-Using.
    set(candidates "${own_source}|${own_version}")
    string(REPLACE ", " ";" built_using "${built_using}")
    foreach(used IN LISTS built_using)
        if(used MATCHES "^([^ ]+) \\(= ([^)]+)\\)$")
            list(APPEND candidates "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
        endif()
    endforeach()
    # The file's source: the first that a row names for it, in the rows'
    # order (a cross libc6's crti.o is glibc's, though its Built-Using
    # names the GCC that built it too).
    set(matched OFF)
    math(EXPR last "${row_count} - 1")
    foreach(i RANGE ${last})
        foreach(candidate IN LISTS candidates)
            string(REPLACE "|" ";" candidate "${candidate}")
            list(GET candidate 0 source)
            list(GET candidate 1 version)
            if(source MATCHES "^(${row_source_${i}})$" AND what MATCHES "${row_file_${i}}")
                set(matched ON)
                set(first_row ${i})
                set(chosen_source "${source}")
                set(chosen_version "${version}")
                break()
            endif()
        endforeach()
        if(matched)
            break()
        endif()
    endforeach()
    set(built "")
    if(matched)
        set(source "${chosen_source}")
        if(NOT own_source STREQUAL source)
            set(built "${own_source}=${own_version}")
        endif()
        set(version "${chosen_version}")
        set(component "${row_name_${first_row}}")
        set(holders "${row_holders_${first_row}}")
        # Every row of that source that names the file adds its licence.
        set(licences "")
        foreach(i RANGE ${last})
            if(source MATCHES "^(${row_source_${i}})$" AND what MATCHES "${row_file_${i}}")
                list(APPEND licences "${row_licence_${i}}")
            endif()
        endforeach()
    else()
        # A release build stops; another (a sanitizer's runtime, say)
        # records it with no licence asserted.
        set(said "The link took ${what} from ${binary} (source ${own_source}), whose licence ${DATA} does not name.")
        if(STRICT)
            message(FATAL_ERROR "${said}")
        endif()
        message(WARNING "${said} The record names it with no licence.")
        set(source "${own_source}")
        set(version "${own_version}")
        set(component "${own_source}")
        set(holders NOASSERTION)
        set(licences NOASSERTION)
    endif()
endmacro()

set(sources "")
foreach(entry IN LISTS taken)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 path)
    list(GET entry 1 member)
    list(GET entry 2 kind)
    get_filename_component(name "${path}" NAME)
    set(what "${name}")
    if(member)
        set(what "${name}(${member})")
    endif()
    # argop's own objects and libraries, and an operation built with them.
    if(NOT IS_ABSOLUTE "${path}")
        continue()
    endif()
    file(REAL_PATH "${path}" real)
    cmake_path(IS_PREFIX OWN "${real}" NORMALIZE ours)
    if(ours)
        continue()
    endif()
    set(real_path "${real}")
    string(MAKE_C_IDENTIFIER "${real}" real)
    if(NOT DEFINED package_of_${real})
        owner("${path}" package)
        if(package)
            execute_process(COMMAND dpkg-query -W "-f=\${Package}=\${Version}|\${source:Package}|\${source:Version}|\${Built-Using}"
                            "${package}" OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
            set(package_of_${real} "${fields}")
        else()
            file(SHA256 "${real_path}" sum)
            set(package_of_${real} "builder|${sum}")
            message(WARNING "The link took ${real_path}, which no Debian package holds: the record names it as the "
                            "builder's own, SHA-256 ${sum}, with no licence asserted.")
        endif()
    endif()
    if(package_of_${real} MATCHES "^builder\\|(.*)$")
        # The builder's own file: by its name and checksum, on its own line.
        set(origin builder)
        set(source "${name}")
        set(version "${CMAKE_MATCH_1}")
        set(binary "${real_path}")
        set(component "the builder's own ${name}")
        set(holders NOASSERTION)
        set(licences NOASSERTION)
        set(built "")
    else()
        set(origin debian)
        argop_file_source()
    endif()
    # How the program holds the file: a shared library at run time; an
    # archive's member in it; and a start file, or a member of the part of
    # a shared library that the library's link adds to every program
    # (libc_nonshared.a), either way, as the rest of its source is held.
    set(side either)
    if(kind STREQUAL "dynamic")
        set(side dynamic)
    elseif(member AND NOT name MATCHES "_nonshared\\.a$")
        set(side static)
    endif()
    if(NOT "${source}|${version}" IN_LIST sources)
        list(APPEND sources "${source}|${version}")
    endif()
    string(MAKE_C_IDENTIFIER "${source}|${version}|${side}" key)
    if(NOT DEFINED files_${key})
        set(name_${key} "${component}")
        set(holders_${key} "${holders}")
        set(licences_${key} "")
        set(packages_${key} "")
        set(files_${key} "")
        set(built_${key} "")
        set(origin_${key} "${origin}")
    endif()
    foreach(licence IN LISTS licences)
        if(NOT licence IN_LIST licences_${key})
            list(APPEND licences_${key} "${licence}")
        endif()
    endforeach()
    if(NOT binary IN_LIST packages_${key})
        list(APPEND packages_${key} "${binary}")
    endif()
    if(built AND NOT built IN_LIST built_${key})
        list(APPEND built_${key} "${built}")
    endif()
    # Members count by archive: libc.a(550).
    set(file "${name}")
    if(member)
        string(MAKE_C_IDENTIFIER "${name}" archive_id)
        set(count 0)
        if(DEFINED members_${key}_${archive_id})
            set(count "${members_${key}_${archive_id}}")
        endif()
        math(EXPR members_${key}_${archive_id} "${count} + 1")
        list(APPEND member_names_${key}_${archive_id} "${member}")
        set(file "${name}(*)")
    endif()
    if(NOT file IN_LIST files_${key})
        list(APPEND files_${key} "${file}")
    endif()
    # How the program holds the file, the package that gave it and its own
    # licences (an archive's, those of the members taken), for PARTS.
    string(MAKE_C_IDENTIFIER "${file}" file_id)
    set(part_link_${key}_${file_id} "${kind}")
    set(part_package_${key}_${file_id} "${binary}")
    foreach(licence IN LISTS licences)
        if(NOT licence IN_LIST part_licences_${key}_${file_id})
            list(APPEND part_licences_${key}_${file_id} "${licence}")
        endif()
    endforeach()
endforeach()

# A source's start files go with what the program holds of it statically,
# where it holds anything, else with its shared libraries: one line for
# each way in which the program holds the source (libstdc++ linked in,
# libgcc_s.so.1 at run time, both GCC's), and a source that it holds only
# through its shared libraries and their start files is "dynamic".
list(SORT sources)
set(lines "")
foreach(entry IN LISTS sources)
    string(MAKE_C_IDENTIFIER "${entry}|either" from)
    string(MAKE_C_IDENTIFIER "${entry}|static" static)
    string(MAKE_C_IDENTIFIER "${entry}|dynamic" dynamic)
    if(DEFINED files_${from})
        set(into "${static}")
        if(NOT DEFINED files_${static} AND DEFINED files_${dynamic})
            set(into "${dynamic}")
        endif()
        if(NOT DEFINED files_${into})
            foreach(field IN ITEMS name holders origin licences packages files built)
                set(${field}_${into} "${${field}_${from}}")
            endforeach()
        else()
            foreach(field IN ITEMS licences packages files built)
                foreach(value IN LISTS ${field}_${from})
                    if(NOT value IN_LIST ${field}_${into})
                        list(APPEND ${field}_${into} "${value}")
                    endif()
                endforeach()
            endforeach()
        endif()
        foreach(file IN LISTS files_${from})
            string(MAKE_C_IDENTIFIER "${file}" file_id)
            foreach(field IN ITEMS link package)
                set(part_${field}_${into}_${file_id} "${part_${field}_${from}_${file_id}}")
            endforeach()
            foreach(licence IN LISTS part_licences_${from}_${file_id})
                if(NOT licence IN_LIST part_licences_${into}_${file_id})
                    list(APPEND part_licences_${into}_${file_id} "${licence}")
                endif()
            endforeach()
            if(file MATCHES "^(.*)\\(\\*\\)$")
                string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" archive_id)
                set(count 0)
                if(DEFINED members_${into}_${archive_id})
                    set(count "${members_${into}_${archive_id}}")
                endif()
                math(EXPR members_${into}_${archive_id} "${count} + ${members_${from}_${archive_id}}")
                list(APPEND member_names_${into}_${archive_id} ${member_names_${from}_${archive_id}})
            endif()
        endforeach()
    endif()
    foreach(link IN ITEMS static dynamic)
        string(MAKE_C_IDENTIFIER "${entry}|${link}" key)
        if(DEFINED files_${key})
            set(link_${key} ${link})
            list(APPEND lines "${entry}|${link}")
        endif()
    endforeach()
endforeach()

set(text "")
foreach(entry IN LISTS lines)
    string(MAKE_C_IDENTIFIER "${entry}" key)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 version)
    set(files "")
    set(parts "")
    foreach(file IN LISTS files_${key})
        string(MAKE_C_IDENTIFIER "${file}" file_id)
        set(shown "${file}")
        if(file MATCHES "^(.*)\\(\\*\\)$")
            set(archive "${CMAKE_MATCH_1}")
            string(MAKE_C_IDENTIFIER "${archive}" archive_id)
            set(shown "${archive}(${members_${key}_${archive_id}})")
        endif()
        list(APPEND files "${shown}")
        set(part_licence "")
        list(JOIN part_licences_${key}_${file_id} " AND " part_licence)
        if("NOASSERTION" IN_LIST part_licences_${key}_${file_id})
            set(part_licence NOASSERTION)
        endif()
        # What a program linked against a source's shared library holds of
        # it statically (libc_nonshared.a's members) is few: each member by
        # its name.
        set(named "${shown}")
        if(link_${key} STREQUAL "dynamic" AND file MATCHES "^(.*)\\(\\*\\)$")
            set(named "")
            foreach(member IN LISTS member_names_${key}_${archive_id})
                list(APPEND named "${archive}(${member})")
            endforeach()
        endif()
        foreach(part IN LISTS named)
            list(APPEND parts "${part}|${part_link_${key}_${file_id}}|${part_package_${key}_${file_id}}|${part_licence}")
        endforeach()
    endforeach()
    list(SORT files)
    list(SORT parts)
    list(JOIN parts "," parts)
    list(SORT packages_${key})
    list(JOIN licences_${key} " AND " licence)
    if("NOASSERTION" IN_LIST licences_${key})
        set(licence NOASSERTION)
    endif()
    list(JOIN packages_${key} " " packages)
    list(JOIN files " " files)
    set(built -)
    if(built_${key})
        list(SORT built_${key})
        list(JOIN built_${key} " " built)
    endif()
    argop_component_line(line "${source}" "${version}" "${link_${key}}" "${name_${key}}" "${licence}" "${packages}" "${files}"
                         "${holders_${key}}" "${origin_${key}}" "${built}" "${parts}")
    string(APPEND text "${line}\n")
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/write-if-changed.cmake")
argop_write_if_changed("${OUT}" "${text}")
