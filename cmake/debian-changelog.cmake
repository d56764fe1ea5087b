# Writes the Debian changelog of the package: one entry, for the version packaged, from its section of CHANGELOG.md (Keep a Changelog).
#
# "### Added" opens a group and "- text" a change, and indented lines
# continue it; groups become "  * Added:", changes "    - text". The entry
# is dated from SOURCE_DATE_EPOCH when it is set, so that builds repeat;
# the history stays in CHANGELOG.md, which the package carries beside it.
function(argop_debian_changelog markdown package version maintainer out)
    file(STRINGS "${markdown}" lines)
    string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    set(text "${package} (${version}) unstable; urgency=medium\n")
    set(in_entry FALSE)
    foreach(line IN LISTS lines)
        if(line MATCHES "^## \\[([^]]*)\\]")
            set(in_entry FALSE)
            if(CMAKE_MATCH_1 STREQUAL version)
                set(in_entry TRUE)
            endif()
        elseif(NOT in_entry)
        elseif(line MATCHES "^### (.*)")
            string(APPEND text "\n  * ${CMAKE_MATCH_1}:\n")
        elseif(line MATCHES "^- (.*)")
            string(APPEND text "    - ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^  +(.*)")
            string(APPEND text "      ${CMAKE_MATCH_1}\n")
        endif()
    endforeach()
    file(WRITE "${out}" "${text}\n -- ${maintainer}  ${date}\n")
endfunction()
