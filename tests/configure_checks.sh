#!/usr/bin/env bash
# The configure's own checks, each on a tree or a build folder of its own: what it stops at, and says, and what it leaves as it was given.
#
# Usage: tests/configure_checks.sh CHECK SOURCE-TREE
# The checks: version-without-changelog, build-testing-as-given,
# release-tools-missing, maintainer-missing, epoch-not-a-number,
# folder-with-a-space, parent-project.
set -euo pipefail
check=$1 tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree as a fresh clone has it.
copy_tree() { # DIR
    if [[ -e $tree/.git ]]; then
        git clone -q "$tree" "$1"
    else
        mkdir -p "$1"
        (cd "$tree" && tar -cf - --exclude=./build .) | tar -xf - -C "$1"
    fi
}

# CMAKE-ARGS... must stop the configure, saying MESSAGE (an extended
# regular expression), with what it printed run together on one line.
must_stop() { # MESSAGE CMAKE-ARGS...
    local message=$1
    shift
    if "$@" >"$work/log" 2>&1; then
        echo "the configure passed: $*" >&2
        exit 1
    fi
    tr -s ' \n' ' ' <"$work/log" | grep -oE -- "$message" || {
        cat "$work/log" >&2
        echo "the configure stopped without saying: $message" >&2
        exit 1
    }
}

case $check in
version-without-changelog)
    copy_tree "$work/argop"
    sed -i 's/^    VERSION [0-9.]*$/    VERSION 99.0.0/' "$work/argop/CMakeLists.txt"
    must_stop 'CHANGELOG.md: the newest entry is for [^ ]+' cmake -S "$work/argop" -B "$work/build"
    ;;
build-testing-as-given)
    # Tests left out because GoogleTest seemed missing; then GoogleTest is
    # there, and the user says OFF: OFF it is.
    cmake -S "$tree" -B "$work/build" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        -DARGOP_GOOGLETEST_SOURCE=/nonexistent >"$work/log"
    grep 'Tests left out' "$work/log"
    cmake -S "$tree" -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=OFF -DBUILD_TESTING=OFF >/dev/null
    grep -qx 'BUILD_TESTING:BOOL=OFF' "$work/build/CMakeCache.txt"
    if grep -q argop_unit_tests "$work/build/build.ninja"; then
        echo "the tests were built although BUILD_TESTING=OFF was given" >&2
        exit 1
    fi
    echo "BUILD_TESTING=OFF given on the command line stands"
    ;;
release-tools-missing)
    # The release checks' tools, hidden from the search: the release preset
    # stops and names their packages.
    cd "$tree"
    must_stop 'lintian \(Debian: apt-get install lintian\)' \
        cmake --preset release -B "$work/build" -DCMAKE_IGNORE_PATH="/usr/bin;/bin;/usr/sbin;/sbin" \
        -DCMAKE_CXX_COMPILER="$(command -v g++)" -DCMAKE_MAKE_PROGRAM="$(command -v ninja)" \
        -DARGOP_GZIP="$(command -v gzip)"
    ;;
maintainer-missing)
    # Without a maintainer the release preset stops; as it says: set them,
    # and the same build folder configures, and names them.
    cd "$tree"
    must_stop 'The release files need a maintainer: set DEBFULLNAME and DEBEMAIL' \
        env -u DEBFULLNAME -u DEBEMAIL -u ARGOP_MAINTAINER cmake --preset release -B "$work/build"
    DEBFULLNAME="A Tester" DEBEMAIL=tester@argop.invalid cmake --preset release -B "$work/build" \
        -DBUILD_TESTING=OFF >/dev/null
    grep -qxF 'set(CPACK_PACKAGE_CONTACT "A Tester <tester@argop.invalid>")' "$work/build/CPackConfig.cmake"
    echo "the packages name the maintainer given, and without one the configure stops"
    ;;
epoch-not-a-number)
    cd "$tree"
    for given in '' 2026-12-22; do
        must_stop "SOURCE_DATE_EPOCH is \"$given\": it must be a number of seconds" \
            env SOURCE_DATE_EPOCH="$given" cmake --preset release -B "$work/build"
    done
    ;;
folder-with-a-space)
    # Where rpmbuild cannot work, the release preset stops before it builds
    # anything.
    cd "$tree"
    spaced="$work/a folder"
    must_stop 'rpmbuild cannot make the RPM in "[^"]*", whose path has a space' \
        cmake --preset release -B "$spaced/build" -DARGOP_PACKAGE_DIRECTORY="$spaced/packages"
    [[ ! -e $spaced/build/build.ninja ]]
    ;;
parent-project)
    # A parent with its own format target, build type and CPack, and an
    # operation of its own, put in as the README says; it builds without
    # PIE, and argop's static PIE needs the operation position-independent
    # all the same.
    ln -s "$tree" "$work/argop"
    cat >"$work/shout.cpp" <<'CPP'
#include <string>
#include "operation.h"
std::string operation(std::string input) { return input + "!"; }
CPP
    cat >"$work/CMakeLists.txt" <<'PARENT'
cmake_minimum_required(VERSION 3.25)
project(parent LANGUAGES CXX)
add_custom_target(format COMMAND true)
add_library(shout STATIC shout.cpp)
target_link_libraries(shout PRIVATE argop_contract)
set(ARGOP_OPERATION_TARGET shout)
add_subdirectory(argop)
PARENT
    cmake -S "$work" -B "$work/build" -G Ninja -DCMAKE_CXX_FLAGS=-fno-pie >/dev/null
    cmake --build "$work/build" --target argop >/dev/null
    grep -qx 'CMAKE_BUILD_TYPE:STRING=' "$work/build/CMakeCache.txt"
    [[ ! -e $work/build/CPackConfig.cmake ]]
    if grep -E '^ARGOP_(RELEASE_CHECKS|BENCH|FUZZ|MAINTAINER|OPERATION_TESTS|TESTS_MAY_SKIP)[:=]' "$work/build/CMakeCache.txt"; then
        echo "argop's top-level settings landed in the parent's cache" >&2
        exit 1
    fi
    cmp <(printf 'a:\ta!\nbc:\tbc!\n:\t!\n') <("$work/build/argop/argop" a bc '')
    echo "argop builds as a subproject with the parent's operation and leaves the parent's settings alone"
    ;;
*)
    echo "configure_checks.sh: no check $check" >&2
    exit 2
    ;;
esac
