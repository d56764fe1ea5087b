# Writes the changelog of a package from a section of CHANGELOG.md (Keep a Changelog), that of project()'s version, under the packaged version: Debian's format or RPM's.
#
# "### Added" opens a group and "- text" a change, and indented lines
# continue it. In a Debian changelog groups become "  * Added:" and changes
# "    - text"; in an RPM changelog each change is "- Added: text". The entry
# is dated from SOURCE_DATE_EPOCH when it is set, so that builds repeat; the
# history stays in CHANGELOG.md, which the packages carry beside it. The
# entry of a snapshot (cmake/version.cmake) is named for the snapshot and
# holds the changes of the release that it follows: those since then, under
# "Unreleased" in CHANGELOG.md, change from commit to commit.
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
    else()
        string(TIMESTAMP date "%a %b %d %Y" UTC)
        set(text "* ${date} ${maintainer} - ${version}-1\n")
        set(group_head "")
        set(change "- GROUP: ")
        set(more "  ")
        set(trailer "")
    endif()
    set(in_entry FALSE)
    set(group "")
    foreach(line IN LISTS lines)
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
            string(REPLACE GROUP "${group}" head "${change}")
            string(APPEND text "${head}${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^  +(.*)")
            string(APPEND text "${more}${CMAKE_MATCH_1}\n")
        endif()
    endforeach()
    file(WRITE "${out}" "${text}${trailer}")
endfunction()
