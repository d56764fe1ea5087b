# What the release files carry of the commit, ARGOP_VERSION and SOURCE_DATE_EPOCH; and CHANGELOG.md's check against project().
#
# A commit that the tag vVERSION names is VERSION, project()'s, the last release; any other is a snapshot after it,
# VERSION+gitYYYYMMDD.HASH, as Debian and Fedora name one (the commit's day in UTC, 7 digits of its hash): dpkg and rpm
# sort it before any later release and after the snapshots of earlier days (a time of day would make it too long for
# the man page's foot). A tree without git takes the commit from the file VERSION, which `git archive` fills in
# ($Format:...$), or the version itself from there, which the source package writes; with neither, VERSION+unknown.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" argop_newest REGEX "^## \\[[0-9]" LIMIT_COUNT 1)
if(NOT argop_newest MATCHES "^## \\[([^]]+)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    message(FATAL_ERROR "CHANGELOG.md: the newest entry, \"${argop_newest}\", is not of the form "
                        "\"## [VERSION] - YYYY-MM-DD\".")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "CHANGELOG.md: the newest entry is for ${CMAKE_MATCH_1}, but the project's "
                        "version is ${PROJECT_VERSION}. Add an entry \"## [${PROJECT_VERSION}] - DATE\" "
                        "to CHANGELOG.md, or correct VERSION in CMakeLists.txt.")
endif()
# Given, SOURCE_DATE_EPOCH must be seconds since 1970: an empty value or a date would fail deep in tar, troff, rpmbuild.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\": it must be a number of seconds "
                        "since 1970-01-01 UTC, such as `git log -1 --format=%ct` prints; unset, it is the "
                        "time of the last commit.")
endif()

# The commit, as "HASH TIME REFS" (git's %H %ct %D, REFS the release tag alone where it names HEAD).
set(argop_version_file "${PROJECT_SOURCE_DIR}/VERSION")
set(argop_tag "v${PROJECT_VERSION}")
set(argop_commit "")
set(argop_from_git OFF)
find_program(ARGOP_GIT git)
if(EXISTS "${PROJECT_SOURCE_DIR}/.git" AND ARGOP_GIT)
    execute_process(COMMAND "${ARGOP_GIT}" -c log.showSignature=false log -1 "--format=%H %ct %D"
                            --decorate-refs=refs/tags/${argop_tag}
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE argop_commit
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(argop_commit_from "the last commit")
    set(argop_from_git ON)
    # A commit, a checkout (both write HEAD's log) or a tag (in refs/tags, or packed-refs after a fetch) configures
    # again, for the files to carry that commit's version and time.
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
        # string(TIMESTAMP) gives the day of SOURCE_DATE_EPOCH alone: the commit's time stands in for it a moment.
        set(argop_given_epoch "$ENV{SOURCE_DATE_EPOCH}")
        set(ENV{SOURCE_DATE_EPOCH} "${ARGOP_COMMIT_TIME}")
        string(TIMESTAMP argop_day "%Y%m%d" UTC)
        unset(ENV{SOURCE_DATE_EPOCH})
        if(NOT argop_given_epoch STREQUAL "")
            set(ENV{SOURCE_DATE_EPOCH} "${argop_given_epoch}")
        endif()
        set(ARGOP_VERSION "${PROJECT_VERSION}+git${argop_day}.${argop_hash}")
        set(argop_version_is "a snapshot of commit ${argop_hash} (${argop_commit_from}), which no tag ${argop_tag} names")
    endif()
elseif(argop_commit MATCHES "^${argop_base_pattern}(\\+[0-9A-Za-z.]+)?$")
    set(ARGOP_VERSION "${argop_commit}")
    set(argop_version_is "as ${argop_commit_from} says, which the source package wrote")
elseif(argop_commit MATCHES "^[0-9]")
    message(FATAL_ERROR "${argop_version_file} says \"${argop_commit}\", which is no version of argop "
                        "${PROJECT_VERSION}, the version of project() in CMakeLists.txt: correct the one or the "
                        "other, or remove ${argop_version_file}, and the release files are ${PROJECT_VERSION}+unknown.")
else()
    set(ARGOP_VERSION "${PROJECT_VERSION}+unknown")
    string(CONCAT argop_version_is "of no known commit: neither git nor the file ${argop_version_file}, which the "
                                   "source package writes and `git archive` fills in, names one")
endif()
message(STATUS "argop's version: ${ARGOP_VERSION}, ${argop_version_is}")

# The time: as given, else the commit's from git, else the number in the file SOURCE_DATE_EPOCH, which the source
# package writes and `git archive` fills in ($Format:%ct$). The configure's value is the build's and cpack's.
set(ARGOP_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND PROJECT_IS_TOP_LEVEL)
    set(argop_epoch_file "${PROJECT_SOURCE_DIR}/SOURCE_DATE_EPOCH")
    if(argop_from_git)
        set(ARGOP_SOURCE_DATE_EPOCH "${ARGOP_COMMIT_TIME}")
        set(argop_epoch_from "the last commit")
    elseif(EXISTS "${argop_epoch_file}")
        file(STRINGS "${argop_epoch_file}" ARGOP_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
        set(argop_epoch_from "${argop_epoch_file}")
    endif()
    if(ARGOP_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        message(STATUS "SOURCE_DATE_EPOCH: ${ARGOP_SOURCE_DATE_EPOCH}, from ${argop_epoch_from}")
        set(ENV{SOURCE_DATE_EPOCH} "${ARGOP_SOURCE_DATE_EPOCH}")
    else()
        message(STATUS "SOURCE_DATE_EPOCH is unset, and no commit or SOURCE_DATE_EPOCH file gives the time: "
                       "the release files carry the time of the build")
        set(ARGOP_SOURCE_DATE_EPOCH "")
    endif()
endif()
# cpack runs rpmbuild, tar and the packaging scripts with it.
set(CPACK_ARGOP_SOURCE_DATE_EPOCH "${ARGOP_SOURCE_DATE_EPOCH}")
