# The version that every release file carries, ARGOP_VERSION: project()'s at the commit that the tag vVERSION names, else a snapshot after it; and the check that CHANGELOG.md's newest entry is project()'s version.
#
# A snapshot is VERSION+gitYYYYMMDD.HASH, as Debian and Fedora name one:
# the commit's day in UTC and the first 7 digits of its hash. It sorts, as
# dpkg and rpm compare versions, after the release VERSION that project()
# names, before any later release (VERSION.1, the next patch, minor or
# major) and after the snapshots of earlier days; two of the same day sort
# by their hashes, not their order (a time of day would make the version too
# long for the man page's foot, which centres the date). project() names
# the last release, not the next, which is not decided until it is made:
# so a snapshot follows the one, rather than come before the other
# (VERSION~...). A tree without git takes the commit from the file VERSION,
# which `git archive` fills in ($Format:...$, as git log writes it here),
# or the version itself from that file, which the source package writes.
# A tree with neither gives VERSION+unknown, which names no commit.

# The version is said once, in project(); the newest entry of CHANGELOG.md must name it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" argop_released REGEX "^## \\[[0-9]")
list(APPEND argop_released "(none)")
list(GET argop_released 0 argop_newest)
if(NOT argop_newest MATCHES "^## \\[([^]]+)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    message(FATAL_ERROR "CHANGELOG.md: the newest entry, \"${argop_newest}\", is not of the form "
                        "\"## [VERSION] - YYYY-MM-DD\".")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "CHANGELOG.md: the newest entry is for ${CMAKE_MATCH_1}, but the project's "
                        "version is ${PROJECT_VERSION}. Add an entry \"## [${PROJECT_VERSION}] - DATE\" "
                        "to CHANGELOG.md, or correct VERSION in CMakeLists.txt.")
endif()

# The commit that the tree is, as "HASH TIME REFS" (git's %H %ct %D): from
# git in a work tree, where REFS is the release tag alone if it names HEAD;
# else from the file VERSION, as `git archive` filled it in.
set(argop_version_file "${PROJECT_SOURCE_DIR}/VERSION")
set(argop_tag "v${PROJECT_VERSION}")
set(argop_commit "")
set(argop_from_git OFF)
if(EXISTS "${PROJECT_SOURCE_DIR}/.git")
    find_program(ARGOP_GIT git)
endif()
if(EXISTS "${PROJECT_SOURCE_DIR}/.git" AND ARGOP_GIT)
    execute_process(COMMAND "${ARGOP_GIT}" -c log.showSignature=false log -1 "--format=%H %ct %D"
                            --decorate-refs=refs/tags/${argop_tag}
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE argop_commit
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(argop_commit_from "the last commit")
    set(argop_from_git ON)
    # A new commit, another one checked out, or a tag made, configures the
    # build again, so that its files carry that commit's version and time:
    # git writes HEAD's log at each of the first two, and the tag in
    # refs/tags, or in packed-refs where a fetch packs it.
    execute_process(COMMAND "${ARGOP_GIT}" rev-parse --path-format=absolute --git-path HEAD --git-path logs/HEAD
                            --git-path refs/tags --git-path packed-refs
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE argop_git_heads
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" argop_git_heads "${argop_git_heads}")
    foreach(head IN LISTS argop_git_heads)
        if(EXISTS "${head}")
            set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head}")
        endif()
    endforeach()
elseif(EXISTS "${argop_version_file}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${argop_version_file}")
    file(STRINGS "${argop_version_file}" argop_commit LIMIT_COUNT 1)
    set(argop_commit_from "${argop_version_file}")
endif()

# The day YYYYMMDD, in UTC, of a time in seconds since 1970 (the civil
# calendar's days from 0000-03-01, in eras of 400 years): string(TIMESTAMP)
# gives only the time of the build, or SOURCE_DATE_EPOCH's.
function(argop_utc_day out seconds)
    math(EXPR z "${seconds} / 86400 + 719468")
    math(EXPR era "${z} / 146097")
    math(EXPR doe "${z} - ${era} * 146097")
    math(EXPR yoe "(${doe} - ${doe} / 1460 + ${doe} / 36524 - ${doe} / 146096) / 365")
    math(EXPR doy "${doe} - (365 * ${yoe} + ${yoe} / 4 - ${yoe} / 100)")
    math(EXPR mp "(5 * ${doy} + 2) / 153")
    math(EXPR day "${doy} - (153 * ${mp} + 2) / 5 + 1")
    math(EXPR year "${yoe} + ${era} * 400")
    if(mp LESS 10)
        math(EXPR month "${mp} + 3")
    else()
        math(EXPR month "${mp} - 9")
        math(EXPR year "${year} + 1")
    endif()
    math(EXPR stamp "${year} * 10000 + ${month} * 100 + ${day}")
    set(${out} "${stamp}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "\\." argop_base_pattern "${PROJECT_VERSION}")
set(ARGOP_COMMIT_TIME "")
if(argop_commit MATCHES "^([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])[0-9a-f]* ([0-9]+) ?(.*)$")
    set(argop_hash "${CMAKE_MATCH_1}")
    set(ARGOP_COMMIT_TIME "${CMAKE_MATCH_2}")
    # git archive names every ref, as the builder's git decorates them.
    if(CMAKE_MATCH_3 MATCHES "(^|, )tag: (refs/tags/)?v${argop_base_pattern}(,|$)")
        set(ARGOP_VERSION "${PROJECT_VERSION}")
        set(argop_version_is "the release that tag ${argop_tag} names (${argop_commit_from})")
    else()
        argop_utc_day(argop_day "${ARGOP_COMMIT_TIME}")
        set(ARGOP_VERSION "${PROJECT_VERSION}+git${argop_day}.${argop_hash}")
        set(argop_version_is "a snapshot of commit ${argop_hash} (${argop_commit_from}), which no tag ${argop_tag} names")
    endif()
elseif(argop_commit MATCHES "^${argop_base_pattern}(\\+[0-9A-Za-z.]+)?$")
    # The source package's, as its tree made it.
    set(ARGOP_VERSION "${argop_commit}")
    set(argop_version_is "as ${argop_commit_from} says, which the source package wrote")
elseif(argop_commit MATCHES "^[0-9]")
    message(FATAL_ERROR "${argop_version_file} says \"${argop_commit}\", which is no version of argop "
                        "${PROJECT_VERSION}, the version of project() in CMakeLists.txt: correct the one or the "
                        "other, or remove ${argop_version_file}, and the release files are ${PROJECT_VERSION}+unknown.")
else()
    set(ARGOP_VERSION "${PROJECT_VERSION}+unknown")
    set(argop_version_is "of no known commit: neither git nor the file ${argop_version_file}, which the "
                         "source package writes and `git archive` fills in, names one")
    string(JOIN "" argop_version_is ${argop_version_is})
endif()
message(STATUS "argop's version: ${ARGOP_VERSION}, ${argop_version_is}")
