# Writes a Debian changelog for the package from CHANGELOG.md (Keep a Changelog): one entry per released version.
#
# "## [1.1.0] - 2026-12-22" opens an entry, "### Added" a group, "- text"
# a change and indented lines continue it. Groups become "  * Added:", changes
# "    - text", so a line of CHANGELOG.md grows by four columns.
#
# CHANGELOG.md gives dates, Debian times. The oldest release of a day is
# dated at midnight and each later one of the same day a minute after the
# one before it, so that every entry is newer than the last, as dpkg and
# lintian expect.

# Day of the week of a date, 0 for Sunday (Sakamoto's method).
function(argop_weekday year month day out)
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR i "${month} - 1")
    list(GET offsets ${i} offset)
    if(month LESS 3)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR dow "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
    set(${out} ${dow} PARENT_SCOPE)
endfunction()

function(argop_debian_changelog markdown package maintainer out)
    file(STRINGS "${markdown}" lines)
    set(released "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^## \\[[0-9][^]]*\\] - ([0-9-]+)")
            list(APPEND released "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(days Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(text "")
    set(trailer "")
    set(in_entry FALSE)
    foreach(line IN LISTS lines)
        if(line MATCHES "^## \\[([0-9][^]]*)\\] - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])")
            set(version "${CMAKE_MATCH_1}")
            set(year "${CMAKE_MATCH_2}")
            math(EXPR month "${CMAKE_MATCH_3}")
            math(EXPR day "${CMAKE_MATCH_4}")
            argop_weekday(${year} ${month} ${day} dow)
            list(GET days ${dow} day_name)
            math(EXPR m "${month} - 1")
            list(GET months ${m} month_name)
            # Releases of the same day that are older than this one.
            list(POP_FRONT released date)
            set(minute 0)
            foreach(older IN LISTS released)
                if(older STREQUAL date)
                    math(EXPR minute "${minute} + 1")
                endif()
            endforeach()
            string(LENGTH "${minute}" digits)
            if(digits LESS 2)
                set(minute "0${minute}")
            endif()
            string(APPEND text "${trailer}${package} (${version}) unstable; urgency=medium\n")
            set(trailer "\n -- ${maintainer}  ${day_name}, ${CMAKE_MATCH_4} ${month_name} ${year} 00:${minute}:00 +0000\n\n")
            set(in_entry TRUE)
        elseif(line MATCHES "^## ")
            set(in_entry FALSE) # an unreleased section
        elseif(NOT in_entry)
        elseif(line MATCHES "^### (.*)")
            string(APPEND text "\n  * ${CMAKE_MATCH_1}:\n")
        elseif(line MATCHES "^- (.*)")
            string(APPEND text "    - ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^  +(.*)")
            string(APPEND text "      ${CMAKE_MATCH_1}\n")
        endif()
    endforeach()
    string(REGEX REPLACE "\n\n+$" "\n" trailer "${trailer}")
    file(WRITE "${out}" "${text}${trailer}")
endfunction()
