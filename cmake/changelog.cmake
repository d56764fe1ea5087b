# Writes the changelog of a package from a section of CHANGELOG.md (Keep a Changelog), that of project()'s version, under the packaged version: Debian's format or RPM's.
#
# "### Added" opens a group and "- text" a change, and indented lines
# continue it. In a Debian changelog groups become "  * Added:" and changes
# "    - text"; in an RPM changelog each change is "- Added: text". The entry
# is dated from SOURCE_DATE_EPOCH when it is set, so that builds repeat; the
# history stays in CHANGELOG.md, which the packages carry beside it. The
# entry of a snapshot (cmake/version.cmake) is named for the snapshot and
# holds the changes of the release that it follows: those since then, under
# "Unreleased" in CHANGELOG.md, change from commit to commit. A change
# whose lines, indented as the format indents them, pass WIDTH columns (80
# in a Debian changelog, which lintian holds to that) is wrapped again.

include("${CMAKE_CURRENT_LIST_DIR}/doc-examples.cmake")

# Appends to OUT_VAR the change LINES (a list) with HEAD before its first
# line and MORE before the others, wrapped again at WIDTH (0: never) where
# a line as it stands would pass it.
function(argop_changelog_change out_var head more width)
    set(lines ${ARGN})
    set(fits TRUE)
    set(prefix "${head}")
    foreach(line IN LISTS lines)
        string(LENGTH "${prefix}${line}" length)
        if(width GREATER 0 AND length GREATER width)
            set(fits FALSE)
        endif()
        set(prefix "${more}")
    endforeach()
    set(text "${${out_var}}")
    # The lines' semicolons stand as another character in the list.
    string(ASCII 1 semicolon)
    if(fits)
        set(prefix "${head}")
        foreach(line IN LISTS lines)
            string(REPLACE "${semicolon}" ";" line "${line}")
            string(APPEND text "${prefix}${line}\n")
            set(prefix "${more}")
        endforeach()
    else()
        list(JOIN lines " " words)
        string(REPLACE "${semicolon}" ";" words "${words}")
        argop_wrap(words "${words}" ${width} "${head}" "${more}")
        string(APPEND text "${words}\n")
    endif()
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(argop_changelog format markdown package version section maintainer out)
    file(STRINGS "${markdown}" lines)
    # What each format puts before a group, a change and a continued line;
    # GROUP stands for the group's name.
    if(format STREQUAL "debian")
        string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
        set(text "${package} (${version}) unstable; urgency=medium\n")
        set(group_head "\n  * GROUP:\n")
        set(change "    - ")
        set(more "      ")
        set(trailer "\n -- ${maintainer}  ${date}\n")
        set(width 80)
    else()
        string(TIMESTAMP date "%a %b %d %Y" UTC)
        set(text "* ${date} ${maintainer} - ${version}-1\n")
        set(group_head "")
        set(change "- GROUP: ")
        set(more "  ")
        set(trailer "")
        set(width 0)
    endif()
    set(in_entry FALSE)
    set(group "")
    # The lines of the change being read, written out once it ends.
    set(pending "")
    set(pending_head "")
    string(ASCII 1 semicolon)
    # A line that stands for the end of the file ends the last change.
    list(APPEND lines "## [end]")
    foreach(line IN LISTS lines)
        if(pending AND NOT line MATCHES "^  +")
            argop_changelog_change(text "${pending_head}" "${more}" ${width} ${pending})
            set(pending "")
        endif()
        if(line MATCHES "^## \\[([^]]*)\\]")
            set(in_entry FALSE)
            if(CMAKE_MATCH_1 STREQUAL section)
                set(in_entry TRUE)
            endif()
        elseif(NOT in_entry)
        elseif(line MATCHES "^### (.*)")
            set(group "${CMAKE_MATCH_1}")
            string(REPLACE GROUP "${group}" head "${group_head}")
            string(APPEND text "${head}")
        elseif(line MATCHES "^- (.*)")
            string(REPLACE GROUP "${group}" pending_head "${change}")
            string(REPLACE ";" "${semicolon}" pending "${CMAKE_MATCH_1}")
        elseif(pending AND line MATCHES "^  +(.*)")
            string(REPLACE ";" "${semicolon}" continued "${CMAKE_MATCH_1}")
            list(APPEND pending "${continued}")
        endif()
    endforeach()
    file(WRITE "${out}" "${text}${trailer}")
endfunction()
