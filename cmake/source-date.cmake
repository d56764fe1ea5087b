# The time that the release files carry, SOURCE_DATE_EPOCH: as given, else the last commit's, else the one that the tree records.
#
# With it, two builds of one commit give the same bytes. Given in the
# environment, it must be a number of seconds since 1970: an empty value
# or a date would reach tar, troff and rpmbuild, which fail on it deep in
# the build. Unset, a git work tree takes its last commit's time; a tree
# without git takes the number in the file SOURCE_DATE_EPOCH, which the
# source package writes and which `git archive` fills in ($Format:%ct$).
# The commit is the one that gives the version (cmake/version.cmake).
# The configure's value is the one that the build and cpack use.
set(argop_epoch_file "${PROJECT_SOURCE_DIR}/SOURCE_DATE_EPOCH")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\": it must be a number of seconds "
                            "since 1970-01-01 UTC, such as `git log -1 --format=%ct` prints; unset, it is the "
                            "time of the last commit.")
    endif()
    set(ARGOP_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
elseif(PROJECT_IS_TOP_LEVEL)
    set(ARGOP_SOURCE_DATE_EPOCH "")
    # The commit's time, as cmake/version.cmake read it from git, which
    # also configures the build again at a new commit.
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
