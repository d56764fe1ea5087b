#!/usr/bin/env bash
# Checks that need a tree or a build folder of their own: the configure's stops, and the release files made again elsewhere, as users and distributions build.
#
# Usage: tests/trees.sh CHECK SOURCE-TREE [RELEASE-BUILD]
# The configure's checks: version-without-changelog, build-testing-as-given,
# release-tools-missing, jsonschema-missing, maintainer-missing, epoch-not-a-number,
# folder-with-a-space, parent-project, commit-dates-the-next-build, versions. The
# second trees, which take the release files of RELEASE-BUILD and of each
# target's build beside it:
# reproducible, signed-release, tagged-release, next-release, clang-records, source-package,
# relink-recipe, git-archive, distribution-flags, readme-first-command, other-operation,
# readme-operation, hostile-environment, bench-quick.
set -euo pipefail
check=$1 tree=$2 build=${3:-}
work=$(mktemp -d)
# A failed check leaves its trees to look at.
trap 'if (($? && $? != 77)); then echo "left in $work" >&2; else rm -rf "$work"; fi' EXIT

# The tree as a fresh clone has it.
copy_tree() { # DIR
    if [[ -e $tree/.git ]]; then
        git clone -q "$tree" "$1"
    else
        mkdir -p "$1"
        (cd "$tree" && tar -cf - --exclude=./build .) | tar -xf - -C "$1"
    fi
}

# Runs the tests of the build folder DIR, and shows how they ended; a
# failing one fails the check.
suite() { # DIR CTEST-ARGS...
    ctest --test-dir "$1" --output-on-failure --no-tests=error -j4 "${@:2}" | tail -3
}

# A check that needs the tree's history skips, saying so, in a tree
# without git.
needs_git() {
    if [[ ! -e $tree/.git ]]; then
        echo "skipped: $tree is no git work tree"
        exit 77
    fi
}

# The Nth block of LANGUAGE in a Markdown file of the tree.
doc_block() { # FILE LANGUAGE N
    awk -v lang="$2" -v n="$3" '$0 == "```" lang { k++; on = k == n; next } /^```$/ { on = 0 } on' "$tree/$1"
}

# The Nth block of lines indented by four spaces, without the indent, that
# follows the first line of FILE that begins with START.
indented_block() { # FILE START N
    awk -v start="$2" -v n="$3" '
        index($0, start) == 1 { on = 1 }
        on && /^    / { if (!inside) { k++; inside = 1 } if (k == n) print substr($0, 5); next }
        { inside = 0 }' "$1"
}

# The static program's map MAP names each of FILES in the folder DIR, and
# no file of those names from elsewhere: the link took the folder's copy
# of each, start file or archive, and of an archive every member that it
# took. Each file that came from elsewhere is named.
took_from() { # MAP DIR FILES...
    local map=$1 dir=$2 file name other failed=0
    shift 2
    for file; do
        name=${file//./[.]}
        other=$(grep -E "^LOAD (.*/)?$name\$" "$map" | grep -vxF "LOAD $dir/$file" | head -1 || true)
        if [[ -n $other ]]; then
            echo "the link took ${other#LOAD }, not $dir/$file" >&2
            failed=1
        elif ! grep -qxF "LOAD $dir/$file" "$map"; then
            echo "the map names no $dir/$file" >&2
            failed=1
        elif [[ $file == *.a ]]; then
            other=$(grep -E "^([^ ]*/)?$name\(" "$map" | grep -vF "$dir/$file(" | head -1 || true)
            if [[ -n $other ]]; then
                echo "the link took the member ${other%%)*}) from elsewhere than $dir/$file" >&2
                failed=1
            elif ! grep -qF "$dir/$file(" "$map"; then
                echo "the link took no member of $dir/$file" >&2
                failed=1
            fi
        fi
    done
    return $failed
}

# The packages' program PROGRAM, linked with the map MAP, took nothing from
# the folder DIR: it needs the system's shared C library, which the loader
# finds in a file of Debian's libc6, and answers ARGS as EXPECTED says.
untouched() { # PROGRAM MAP DIR EXPECTED ARGS...
    local program=$1 map=$2 dir=$3 expected=$4 line libc
    shift 4
    line=$(grep -F "$dir/" "$map" | head -1 || true)
    if [[ -n $line ]]; then
        echo "$program was linked with $line: from $dir" >&2
        return 1
    fi
    if ! readelf -dW "$program" | grep -q '(NEEDED).*\[libc[.]so[.]6\]'; then
        echo "$program needs no libc.so.6" >&2
        return 1
    fi
    libc=$(ldd "$program" | sed -n 's/^[[:space:]]*libc[.]so[.]6 => \([^ ]*\) .*/\1/p')
    if [[ -z $libc || $libc == "$dir"/* ]]; then
        echo "the loader finds $program's libc.so.6 in ${libc:-no file}" >&2
        return 1
    fi
    if ! dpkg-query -S "$libc" >/dev/null 2>&1 && ! dpkg-query -S "$(realpath "$libc")" >/dev/null 2>&1; then
        echo "the loader finds $program's libc.so.6 in $libc, which no Debian package holds" >&2
        return 1
    fi
    if ! cmp -s "$expected" <("$program" "$@" 2>&1); then
        echo "$program does not answer $* as the tarball's program does" >&2
        return 1
    fi
    echo "$program needs the system's $libc, took nothing from $dir, and runs"
}

# What the release build beside the second trees made: its folder of
# release files, its version, and the folder that holds every preset's
# build.
if [[ -n $build ]]; then
    packages=$(sed -n 's/^ARGOP_PACKAGE_DIRECTORY:[A-Z]*=//p' "$build/CMakeCache.txt")
    held_folder=$(sed -n 's/^ARGOP_UNPUBLISHED_DIRECTORY:[A-Z]*=//p' "$build/CMakeCache.txt")
    version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    builds=$(dirname "$build")
fi

# The release workflows that have a build beside this one: the native one,
# and each cross target of cmake/architectures.cmake.
built_targets() {
    local target
    echo release
    for target in $(cmake -DLIST=targets -P "$tree/cmake/architectures.cmake" | cut -d' ' -f1); do
        [[ ! -e $builds/$target/CPackConfig.cmake ]] || echo "$target"
    done
}

# A release file NAME of a package folder, published or held back for its
# sources in the folder beside it, as corresponding-source may have moved it.
release_file() { # FOLDER NAME
    if [[ -e $1/$2 ]]; then echo "$1/$2"; else echo "$1-unpublished/$2"; fi
}

# The build folder of TARGET: this one for the native target.
build_of() { # TARGET
    if [[ $1 == release ]]; then echo "$build"; else echo "$builds/$1"; fi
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
jsonschema-missing)
    # A python3 without its site packages, as one without jsonschema is:
    # the release preset stops and names the package.
    cd "$tree"
    printf '#!/bin/sh\nexec python3 -S "$@"\n' >"$work/python3"
    chmod +x "$work/python3"
    ! "$work/python3" -c 'import jsonschema' 2>/dev/null
    must_stop "python3's jsonschema \(Debian: apt-get install python3-jsonschema\)" \
        cmake --preset release -B "$work/build" -DARGOP_TOOL_python3="$work/python3" \
        -DARGOP_MAINTAINER="A Tester <tester@argop.invalid>"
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
commit-dates-the-next-build)
    # A commit after the configure: the next build configures again, and
    # the release files carry the new commit's time.
    needs_git
    # The caller's SOURCE_DATE_EPOCH would date every build alike: this
    # check is of the commit's time.
    unset SOURCE_DATE_EPOCH
    copy_tree "$work/argop"
    cmake -S "$work/argop" -B "$work/build" -G Ninja -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$work/build" >/dev/null
    then=$(git -C "$work/argop" log -1 --format=%ct)
    GIT_COMMITTER_DATE="@$((then + 86400)) +0000" git -C "$work/argop" -c user.name=Tester -c user.email=tester@argop.invalid \
        commit -q --allow-empty -m "a day later"
    cmake --build "$work/build" >/dev/null
    grep -qxF "set(CPACK_ARGOP_SOURCE_DATE_EPOCH \"$((then + 86400))\")" "$work/build/CPackConfig.cmake" || {
        grep SOURCE_DATE_EPOCH "$work/build/CPackConfig.cmake" >&2
        echo "the build after a commit kept the time of the commit before" >&2
        exit 1
    }
    echo "a commit after the configure dates the next build's release files"
    ;;
versions)
    # The version that each kind of tree gives its release files, and what
    # the configure says of it (cmake/version.cmake), one row a tree: a
    # commit that no tag names, the same commit tagged after the configure,
    # a commit after the tag, each as git archive writes it, a source
    # package's, a copy that names no commit, and two that stop.
    needs_git
    # The version is the commit's, whatever time the builder gives.
    export SOURCE_DATE_EPOCH=1234567890
    base=$(sed -n 's/^    VERSION \([0-9.]*\)$/\1/p' "$tree/CMakeLists.txt")
    tag=v$base
    copy_tree "$work/argop"
    git=(git -C "$work/argop" -c user.name=Tester -c user.email=tester@argop.invalid)
    # What a snapshot of the clone's HEAD is named, as Debian's and RPM's
    # snapshots are: the commit's day in UTC and its hash.
    snapshot() {
        local when hash
        read -r when hash < <(TZ=UTC "${git[@]}" log -1 --format='%cd %H' --date=format-local:%Y%m%d)
        echo "$base+git$when.${hash:0:7}"
    }
    # The version sorts, as dpkg and rpm compare, after the release that it
    # follows and before the next, and may stand in a .deb's Version, an
    # RPM's (no "-"), a file name and a tarball's top folder.
    sorts_between() { # VERSION AFTER
        local major minor patch before after
        IFS=. read -r major minor patch <<<"$base"
        dpkg --validate-version "$1"
        [[ $1 =~ ^[0-9][0-9A-Za-z.+]*$ ]] || { echo "$1 holds what an RPM's Version or a file name cannot" >&2; exit 1; }
        for before in "$2" "$base"; do
            for after in "$base.1" "$major.$minor.$((patch + 1))" "$major.$((minor + 1)).0" "$((major + 1)).0.0"; do
                dpkg --compare-versions "$before" lt "$1" && dpkg --compare-versions "$1" lt "$after" || {
                    echo "dpkg sorts $1 outside $before < $1 < $after" >&2; exit 1; }
                [[ $(rpm --eval "%{lua: print(rpm.vercmp('$before', '$1') + rpm.vercmp('$1', '$after'))}") == -2 ]] || {
                    echo "rpm sorts $1 outside $before < $1 < $after" >&2; exit 1; }
            done
        done
    }
    # The row NAME: the configure of TREE in BUILD gives VERSION and says
    # SAID.
    row() { # NAME TREE BUILD VERSION SAID
        cmake -S "$2" -B "$3" -G Ninja -DBUILD_TESTING=OFF >"$3.log" 2>&1 || { cat "$3.log" >&2; exit 1; }
        given "$@"
    }
    # The same of a build folder that configured again by itself.
    given() { # NAME TREE BUILD VERSION SAID
        local got
        got=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$3/CPackConfig.cmake")
        [[ $got == "$4" ]] || { echo "$1: the version is \"$got\", not $4" >&2; exit 1; }
        grep -qF -- "-- argop's version: $4, $5" "$3.log" || {
            grep "argop's version" "$3.log" >&2
            echo "$1: the configure did not say: $4, $5" >&2
            exit 1
        }
        printf '%-44s %s\n' "$1:" "$got"
    }
    untagged=$(snapshot)
    sorts_between "$untagged" "$base"
    row "a commit that no tag names" "$work/argop" "$work/build" "$untagged" \
        "a snapshot of commit ${untagged##*.} (the last commit), which no tag $tag names"
    # A tag made after the configure configures the build again.
    "${git[@]}" tag -a -m "argop $base" "$tag"
    cmake --build "$work/build" --target build.ninja >"$work/build.log" 2>&1
    given "the same commit, tagged $tag" "$work/argop" "$work/build" "$base" \
        "the release that tag $tag names (the last commit)"
    # A commit a day after it.
    then=$("${git[@]}" log -1 --format=%ct)
    GIT_COMMITTER_DATE="@$((then + 86400)) +0000" "${git[@]}" commit -q --allow-empty -m "a day later"
    cmake --build "$work/build" --target build.ninja >"$work/build.log" 2>&1
    later=$(snapshot)
    sorts_between "$later" "$untagged"
    given "a commit after the tag" "$work/argop" "$work/build" "$later" \
        "a snapshot of commit ${later##*.} (the last commit), which no tag $tag names"
    # git archive writes the commit into the file VERSION.
    for ref in "$tag" HEAD; do
        mkdir "$work/archive-$ref"
        "${git[@]}" archive "$ref" | tar -xmf - -C "$work/archive-$ref"
    done
    row "git archive of the tagged commit" "$work/archive-$tag" "$work/build-archive-$tag" "$base" \
        "the release that tag $tag names ($work/archive-$tag/VERSION)"
    row "git archive of the commit after it" "$work/archive-HEAD" "$work/build-archive-HEAD" "$later" \
        "a snapshot of commit ${later##*.} ($work/archive-HEAD/VERSION), which no tag $tag names"
    # The source package of the commit after the tag carries its version in
    # its name, its top folder and its file VERSION, and its tree gives it.
    (cd "$work/build" && cpack --config CPackSourceConfig.cmake >/dev/null)
    source_package=$work/build/argop-$later.tar.gz
    [[ $(tar -tzf "$source_package" | head -1) == "argop-$later/" ]]
    [[ $(tar -xOzf "$source_package" "argop-$later/VERSION") == "$later" ]]
    tar -xzmf "$source_package" -C "$work"
    row "its source package" "$work/argop-$later" "$work/build-source" "$later" \
        "as $work/argop-$later/VERSION says, which the source package wrote"
    # A copy of the work tree without git names no commit.
    mkdir "$work/copy"
    (cd "$work/argop" && tar -cf - --exclude=./.git .) | tar -xf - -C "$work/copy"
    row "a copy without git" "$work/copy" "$work/build-copy" "$base+unknown" \
        "of no known commit: neither git nor the file $work/copy/VERSION, which the source package writes and \`git archive\` fills in, names one"
    sorts_between "$base+unknown" "$base"
    # A VERSION of another release, and a project() version without its
    # changelog entry, in a tree without git, stop the configure.
    echo "9.9.9+git20200101.000000.0000000" >"$work/copy/VERSION"
    must_stop 'VERSION says "9[.]9[.]9[+]git20200101[.]000000[.]0000000", which is no version of argop' \
        cmake -S "$work/copy" -B "$work/build-copy"
    sed -i 's/^    VERSION [0-9.]*$/    VERSION 99.0.0/' "$work/argop-$later/CMakeLists.txt"
    must_stop 'CHANGELOG.md: the newest entry is for [^ ]+, but the project.s version is 99[.]0[.]0' \
        cmake -S "$work/argop-$later" -B "$work/build-source"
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
reproducible)
    # A second copy of the tree, its files an hour older than its last
    # commit, built under umask 077 in another time zone: every target built
    # beside this one, and the source package, give the same release files.
    mapfile -t targets < <(built_targets)
    if [[ -e $tree/.git ]]; then
        epoch=$(git -C "$tree" log -1 --format=%ct)
    else
        epoch=$(cat "$tree/SOURCE_DATE_EPOCH")
    fi
    umask 077
    here=$(date +%z)
    export TZ=Asia/Tokyo
    [[ $(date +%z) != "$here" ]] || export TZ=America/Los_Angeles
    copy_tree "$work/argop"
    find "$work/argop" -exec touch -h -d "@$((epoch - 3600))" {} +
    cd "$work/argop"
    for target in "${targets[@]}"; do
        preset=cross
        [[ $target != release ]] || preset=release
        ARGOP_TARGET=$target cmake --preset "$preset" -DBUILD_TESTING=OFF >/dev/null
        cmake --build "build/$target" >/dev/null
        cpack --config "build/$target/CPackConfig.cmake" >/dev/null
    done
    cpack --preset source >/dev/null
    # Every file in both folders, and equal: a file that only one build made
    # is a difference too. The sources that corresponding-source fetched are
    # no build's, and it may have published the tarballs held back beside
    # the package folder here and not there; the checksum list and its
    # signature are made once, after every build.
    sums() { # FOLDER
        for folder in "$1" "$1-unpublished"; do
            [[ ! -d $folder ]] || (cd "$folder" && find . \( -name _CPack_Packages -o -name corresponding-source \) -prune \
                -o -type f ! -name 'SHA256SUMS*' -print0 | xargs -0 -r sha256sum)
        done | LC_ALL=C sort -k2
    }
    diff <(sums "$packages") <(sums build/packages)
    sums "$packages"
    echo "the builds of ${targets[*]} in a second tree gave byte-identical release files"
    ;;
signed-release)
    # The release as its publisher makes it: for each target with a static
    # program, corresponding-source fetches the source of its C library and
    # publishes the tarball that owes it, or, where the archive does not
    # serve that version, stops naming it and leaves the tarball held back
    # beside the package folder; then one checksum list over the release folder,
    # signed with a throwaway key and verified as a user verifies it. It
    # fails where nothing was signed, where a tarball whose source was
    # fetched is not published or one whose source was not is, and where
    # the list names a held-back file or a checksum file.
    published=() held=()
    for target in $(built_targets); do
        # A build with a static program has the target.
        [[ -e $(build_of "$target")/components-static.txt ]] || continue
        name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$(build_of "$target")/CPackConfig.cmake").tar.gz
        if cmake --build "$(build_of "$target")" --target corresponding-source >"$work/source.log" 2>&1; then
            grep -E 'the .dsc and the [0-9]+ files that it names' "$work/source.log"
            [[ -e $packages/$name && ! -e $held_folder/$name ]] || {
                cat "$work/source.log" >&2
                echo "$name's source was fetched, and it was not published" >&2
                exit 1
            }
            published+=("$name")
        else
            tr -s ' \n' ' ' <"$work/source.log" |
                grep -oE 'The source of [^ ]+ [^ ]+, which the program holds under the LGPL( [(]or which built what it holds[)])?, could not be fetched' || {
                cat "$work/source.log" >&2
                exit 1
            }
            [[ -z $(find "$packages/corresponding-source" -name '*.part' 2>/dev/null) ]]
            [[ -e $held_folder/$name && ! -e $packages/$name ]] || {
                echo "$name's source could not be fetched, and it is not held back" >&2
                exit 1
            }
            held+=("$name")
        fi
    done
    "$tree/tests/release/check.sh" with-throwaway-key bash -euo pipefail -c '
        cmake --build "$1" --target release-checksums
        "$2/tests/release/check.sh" verify-checksums "$3" "$SIGNER_KEYRING" | tail -1' \
        bash "$build" "$tree" "$packages"
    [[ -s $packages/SHA256SUMS.asc ]] || { echo "nothing was signed" >&2; exit 1; }
    [[ ! -e $packages/_CPack_Packages ]] || { echo "cpack's staging folder is left in the release folder" >&2; exit 1; }
    for name in "${published[@]}"; do
        grep -qE "^[0-9a-f]{64}  $name\$" "$packages/SHA256SUMS" || { echo "SHA256SUMS does not list $name" >&2; exit 1; }
    done
    for name in "${held[@]}"; do
        if grep -qF "$name" "$packages/SHA256SUMS"; then
            echo "SHA256SUMS lists $name, which is held back" >&2
            exit 1
        fi
    done
    echo "signed: $(wc -l <"$packages/SHA256SUMS") files, the static tarballs ${published[*]:-(none)} with their sources;" \
        "held back in $held_folder for want of their sources, and not listed: ${held[*]:-none}"
    ;;
tagged-release)
    # The commit that its release tag names, in a clone: the release files
    # of the native target and the source package carry project()'s version
    # in their names and fields, and pass the release checks, against the
    # records that a snapshot's pass too.
    needs_git
    base=$(sed -n 's/^    VERSION \([0-9.]*\)$/\1/p' "$tree/CMakeLists.txt")
    copy_tree "$work/argop"
    git -C "$work/argop" -c user.name=Tester -c user.email=tester@argop.invalid tag -a -m "argop $base" "v$base"
    cd "$work/argop"
    cmake --preset release -B "$work/build" -DARGOP_PACKAGE_DIRECTORY="$work/packages" >"$work/configure.log"
    grep -F "argop's version: $base, the release that tag v$base names" "$work/configure.log"
    cmake --build "$work/build" >/dev/null
    suite "$work/build" -L package
    cd "$work/packages"
    for made in * ../packages-unpublished/*; do
        made=${made#../packages-unpublished/}
        [[ $made == _CPack_Packages || $made =~ ^argop(-dbgsym|-debuginfo)?[-_]"$base"[-_.] ]] || {
            echo "$made is no file of argop $base" >&2; exit 1; }
    done
    deb=$(echo argop_"$base"_*.deb) rpm=$(echo argop-"$base"-1.*.rpm) tarball=$(echo ../packages-unpublished/argop-"$base"-linux-*.tar.gz)
    [[ $(dpkg-deb -f "$deb" Version) == "$base" ]]
    [[ $(rpm -qp --qf '%{VERSION}-%{RELEASE}' "$rpm" 2>/dev/null) == "$base-1" ]]
    top=${tarball##*/}
    [[ $(tar -tzf "$tarball" | head -1) == "${top%.tar.gz}/" ]]
    [[ $(tar -tzf "argop-$base.tar.gz" | head -1) == "argop-$base/" ]]
    [[ $(tar -xOzf "argop-$base.tar.gz" "argop-$base/VERSION") == "$base" ]]
    dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/man/man1/argop.1.gz | zcat |
        grep -E "^\.TH ARGOP 1 \"[0-9-]+\" \"argop ${base//./[.]}\" "
    ls -- *.deb *.rpm *.tar.gz
    echo "the commit that tag v$base names makes release files of argop $base, which pass their checks"
    ;;
next-release)
    # The next release, made as docs/releasing.md says, in a clone: the
    # entries of Unreleased under a new version 1.4.0 with its date,
    # project()'s VERSION set to it, a commit and its tag v1.4.0. Its release
    # files pass every release check, lintian's too, against the records
    # as they stand: a release rewrites none of them.
    needs_git
    copy_tree "$work/argop"
    cd "$work/argop"
    sed -i 's/^## \[Unreleased\]$/&\n\n## [1.4.0] - 2027-01-15/' CHANGELOG.md
    sed -i 's/^    VERSION [0-9.]*$/    VERSION 1.4.0/' CMakeLists.txt
    git -c user.name=Tester -c user.email=tester@argop.invalid commit -q -am "argop 1.4.0"
    git -c user.name=Tester -c user.email=tester@argop.invalid tag -a -m "argop 1.4.0" v1.4.0
    cmake --preset release -B "$work/build" -DARGOP_PACKAGE_DIRECTORY="$work/packages" >"$work/configure.log"
    grep -F "argop's version: 1.4.0, the release that tag v1.4.0 names" "$work/configure.log"
    cmake --build "$work/build" >/dev/null
    suite "$work/build" -L package
    [[ -f $(echo "$work"/packages/argop_1.4.0_*.deb) ]]
    dpkg-deb --fsys-tarfile "$work"/packages/argop_1.4.0_*.deb | tar -xOf - ./usr/share/doc/argop/changelog.gz | zcat |
        head -1 | grep -Fx 'argop (1.4.0) unstable; urgency=medium'
    git diff --exit-code --stat -- tests/release/records
    echo "the next release, 1.4.0, passes every release check with no record rewritten"
    ;;
clang-records)
    # The release checks with clang, which checks the same protections its
    # own way, against the same records.
    cd "$tree"
    CXX=clang++ cmake --preset release -B "$work/build" -DARGOP_PACKAGE_DIRECTORY="$work/packages" >/dev/null
    cmake --build "$work/build" >/dev/null
    suite "$work/build" -L package
    ;;
source-package)
    # The source package, unpacked in a folder whose name has a space and
    # what a shell quotes, makes itself again byte for byte, whatever lies
    # in its build folder, and with no settings the x86-64 release files.
    source_tarball=$packages/argop-$version.tar.gz
    # The same whichever build makes it: here one with other settings.
    (cd "$tree" && cmake --preset shared -B "$work/shared" -DBUILD_TESTING=OFF \
        -DARGOP_PACKAGE_DIRECTORY="$work/shared/packages" >/dev/null)
    cpack --config "$work/shared/CPackSourceConfig.cmake" >/dev/null
    cmp "$source_tarball" "$work/shared/packages/argop-$version.tar.gz"
    outside="$work/a+b (c)"
    mkdir -p "$outside"
    tar -xzf "$source_tarball" -C "$outside"
    # rpmbuild cannot work in a folder whose path has a space.
    unpacked=$work/packages
    (
        cd "$outside/argop-$version"
        # What a user's build folder may hold: packages, and Wine's link to /.
        mkdir -p build/packages/_CPack_Packages build/wine/dosdevices
        ln -s / build/wine/dosdevices/z:
        head -c 1000000 /dev/zero >build/packages/argop_0.0.0_amd64.deb
        unset SOURCE_DATE_EPOCH
        cmake --preset release -DBUILD_TESTING=OFF -DARGOP_PACKAGE_DIRECTORY="$unpacked" >/dev/null
        cpack --preset source >/dev/null
        cmake --build --preset release >/dev/null
        cpack --preset release >/dev/null
    )
    cmp "$source_tarball" "$unpacked/argop-$version.tar.gz"
    echo "the unpacked source package packs the same bytes"
    for made in argop_"$version"_amd64.deb argop-"$version"-1.x86_64.rpm argop-"$version"-linux-x86_64.{tar.gz,debug}; do
        cmp "$(release_file "$packages" "$made")" "$(release_file "$unpacked" "$made")"
    done
    echo "the unpacked source package, with SOURCE_DATE_EPOCH unset, makes the same x86-64 release files"
    # A tree that is neither a git work tree nor an unpacked source package.
    bare=$work/bare
    mkdir "$bare"
    tar -xzf "$source_tarball" -C "$bare"
    rm "$bare/argop-$version/MANIFEST"
    cmake -S "$bare/argop-$version" -B "$bare/build" -DBUILD_TESTING=OFF >/dev/null
    if (cd "$bare/build" && cpack --config CPackSourceConfig.cmake) >"$bare/log" 2>&1; then
        echo "a source package was made without a file list" >&2
        exit 1
    fi
    grep 'is made from a list of files' "$bare/log"
    ;;
relink-recipe)
    # The relink recipe of the static tarball's notices, as its reader reads
    # it there, run beside a copy of the source package with copies of
    # Debian's files that the recipe names in its folder: the map of the
    # static program that it links names each copy, the program runs and
    # answers as the tarball's does, and the packages' program of that
    # build (build/argop) is linked against the system's shared C library
    # as before, and so are the tests. The same checks fail the recipe that
    # gave the folder with -L alone: its link took the system's start
    # files, and its build/argop took the copy of libc.a.
    name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    tarball=$(release_file "$packages" "$name.tar.gz")
    source_tarball=$packages/argop-$version.tar.gz
    cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    tar -xzf "$tarball" -C "$work"
    notices=$work/$name/THIRD-PARTY-NOTICES.txt
    args=(alpha 'two words' -x '')
    "$work/$name/bin/argop" "${args[@]}" >"$work/expected" 2>&1
    # The files that the recipe puts in the folder are those that the
    # notices' table names for the GNU C Library.
    read -ra files < <(indented_block "$notices" "The means to relink" 1)
    recipe=$(indented_block "$notices" "The means to relink" 2)
    linked=$(awk '/^  GNU C Library, linked in statically$/ { on = 1 } on && /^    linked:/ { print; exit }' "$notices" |
        sed 's/^    linked: *//; s/([0-9]*)//g')
    if [[ $(printf '%s\n' "${files[@]}" | sort) != $(printf '%s\n' $linked | sort) ]]; then
        echo "the recipe's folder holds ${files[*]}, and the table says the program holds $linked of the C library" >&2
        exit 1
    fi
    [[ $recipe == *'/path/to/your/lib'* && $recipe == *'tar -xzf argop-'* ]] || {
        printf 'the notices give no recipe that this check can run:\n%s\n' "$recipe" >&2
        exit 1
    }
    printf 'The notices put %s in the folder, and run:\n%s\n' "${files[*]}" "$recipe"
    mkdir "$work/lib" "$work/user"
    lib=$(cd "$work/lib" && pwd -P)
    for file in "${files[@]}"; do
        from=$(realpath "$("$cxx" -print-file-name="$file")")
        dpkg-query -S "$from" >/dev/null
        cp "$from" "$lib/$file"
    done
    cp "$source_tarball" "$work/user/"
    # Run as the reader runs it, with the folder's path in its place and
    # none of the release's settings.
    (cd "$work/user" && env -u DEBFULLNAME -u DEBEMAIL -u ARGOP_MAINTAINER -u SOURCE_DATE_EPOCH \
        bash -euo pipefail -c "${recipe//\/path\/to\/your\/lib/$lib}") >"$work/recipe.log" 2>&1 || {
        tail -30 "$work/recipe.log"
        exit 1
    }
    unpacked=$work/user/argop-$version
    took_from "$unpacked/build/argop_static.map" "$lib" "${files[@]}"
    echo "the static program's map names $lib/ for each of ${files[*]}"
    static=$unpacked/build/static/argop
    if readelf -lW "$static" | grep -q INTERP || readelf -dW "$static" | grep -q '(NEEDED)'; then
        echo "$static is not linked statically" >&2
        exit 1
    fi
    cmp "$work/expected" <("$static" "${args[@]}" 2>&1)
    echo "$static runs, and answers as the tarball's program"
    # What the notices say of the build: it warns of the library, and
    # names each file in the record.
    tr -s ' \n' ' ' <"$work/recipe.log" | grep -oF "The link took $lib/libc.a, which no Debian package holds"
    for file in "${files[@]}"; do
        grep -qF "$lib/$file" "$unpacked/build/components-static.txt"
    done
    cmake --build "$unpacked/build" --target argop >/dev/null
    untouched "$unpacked/build/argop" "$unpacked/build/argop.map" "$lib" "$work/expected" "${args[@]}"
    # Only the static program's link is given the folder, with the tests
    # built too.
    cmake -S "$unpacked" -B "$work/tests" -DBUILD_TESTING=ON -DARGOP_STATIC_LIBC_DIR="$lib" >/dev/null
    links=$(find "$work/tests" -name link.txt | wc -l)
    given=$(grep -rlF --include=link.txt -- "-B$lib/" "$work/tests" | sed "s|^$work/tests/||")
    ((links > 3)) && [[ $given == CMakeFiles/argop_static.dir/link.txt ]] || {
        echo "of the $links links of a build with its tests, these were given $lib: ${given:-none}" >&2
        exit 1
    }
    echo "of the $links links of a build with its tests, only argop_static's is given $lib"
    # A folder without one of the start files stops the configure.
    mkdir "$work/partial"
    cp "$lib/libc.a" "$work/partial/"
    lacks=$(printf '%s\n' "${files[@]}" | grep -vx 'libc[.]a' | paste -sd, | sed 's/,/, /g')
    must_stop "ARGOP_STATIC_LIBC_DIR is $work/partial, which has no $lacks:" \
        cmake -S "$unpacked" -B "$work/partial-build" -DBUILD_TESTING=OFF -DARGOP_STATIC_LIBC_DIR="$work/partial"
    # The recipe that gave the folder with -L alone fails: build/argop,
    # which argop_static's objects come from, took the copy of libc.a, or
    # does not link at all with it (the same tree links it without the
    # flag, above); and the check of the map fails a static program whose
    # start files came from the system, as this build's own did.
    cmake -S "$unpacked" -B "$work/old" -DBUILD_TESTING=OFF -DCMAKE_EXE_LINKER_FLAGS="-L $lib" >/dev/null
    if ! cmake --build "$work/old" --target argop >"$work/old.link" 2>&1; then
        echo "build/argop of a link given -L alone does not link"
    elif untouched "$work/old/argop" "$work/old/argop.map" "$lib" "$work/expected" "${args[@]}" 2>"$work/old.said"; then
        echo "the packages' program of a link given -L alone passed the check" >&2
        exit 1
    else
        grep -F "was linked with $lib/libc.a" "$work/old.said"
    fi
    if took_from "$build/argop_static.map" "$lib" "${files[@]}" 2>"$work/old.said"; then
        echo "the static program of a link that the folder was not given passed the check of its map" >&2
        exit 1
    fi
    for file in "${files[@]}"; do
        grep -E "^the link took /[^ ]*/$file, not $lib/$file\$" "$work/old.said"
    done
    echo "the link given -L alone fails, and so does the check of a map of the system's files"
    ;;
git-archive)
    # A tree from git archive, as distributions build from: the release
    # workflow passes, without the source package.
    needs_git
    mkdir "$work/argop"
    git -C "$tree" archive HEAD | tar -xf - -C "$work/argop"
    (cd "$work/argop" && cmake --workflow --preset release >"$work/log" 2>&1) || {
        tail -50 "$work/log"
        exit 1
    }
    grep 'tests passed' "$work/log"
    grep 'package.source.make .*Skipped' "$work/log"
    ;;
distribution-flags)
    # A distribution's build, no build type and its own flags: debugedit
    # finds argop's sources in the program.
    CXXFLAGS="-O2 -g -fstack-protector-strong -D_GLIBCXX_ASSERTIONS" \
        cmake -S "$tree" -B "$work/build" -G Ninja -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$work/build" >/dev/null
    cp "$work/build/argop" "$work/argop.edited"
    debugedit -b "$tree" -d /usr/src/debug/argop -l "$work/sources" "$work/argop.edited"
    tr '\0' '\n' <"$work/sources" | grep -x 'src/report.cpp'
    ;;
readme-first-command)
    # The README's first command on a machine without the release checks'
    # tools or GoogleTest, and its uninstall, in a mount namespace of their
    # own: a file that is not executable in place of each tool, empty
    # folders for GoogleTest, and an empty /usr/local to install into. The
    # release preset there stops and names the tools: the hiding works.
    if ! unshare -m true 2>/dev/null; then
        echo "skipped: this needs a mount namespace of its own (unshare -m), which root may make"
        exit 77
    fi
    copy_tree "$work/argop"
    touch "$work/hidden"
    unshare -m bash -euo pipefail -c '
        for tool in lintian rpmlint; do
            mount --bind "$1/hidden" "$(readlink -f "$(command -v "$tool")")"
        done
        cd "$1/argop"
        if cmake --preset release -B "$1/release" >"$1/release.log" 2>&1; then
            echo "the release preset configured with lintian and rpmlint hidden" >&2
            exit 1
        fi
        tr -s " \n" " " <"$1/release.log" | grep -o "rpmlint (Debian: apt-get install rpmlint)"
        for dir in /usr/include/gtest /usr/src/googletest /usr/lib/*/cmake/GTest /usr/local; do
            [[ ! -d $dir ]] || mount -t tmpfs none "$dir"
        done
        bash -euo pipefail -c "${2//sudo /}" >"$1/first.log"
        [[ -z $(find build -name "*_tests" -type f) && ! -e build/tests ]] || { echo "the README'"'"'s first command built the tests" >&2; exit 1; }
        [[ $(argop a) == "a:	operation" ]]
        [[ -s /usr/local/share/man/man1/argop.1.gz ]]
        bash -euo pipefail -c "${3//sudo /}"
        left=$(find /usr/local -type f)
        [[ -z $left ]] || { echo "the README'"'"'s uninstall left $left" >&2; exit 1; }
    ' bash "$work" "$(doc_block README.md sh 1)" "$(sed -n 's/.*`\(sudo xargs [^`]*\)`.*/\1/p' "$tree/README.md")"
    echo "the README's first command builds and installs argop, and no test, without the release tools or GoogleTest, and its uninstall removes it"
    ;;
other-operation)
    # The whole dev suite, the release files' checks, and the Windows suite
    # under Wine in a folder whose name is not ASCII, as C:\Users\José\...
    # is, with another operation and its own cases.
    cd "$tree"
    reversed=(-DARGOP_OPERATION_SOURCE="$tree/tests/operation_reversed.cpp"
        -DARGOP_OPERATION_TESTS="$tree/tests/operation_reversed_test.cpp"
        -DARGOP_OPERATION_SUMMARY="answers each argument with its bytes in reverse order and then its length")
    cmake --preset dev -B "$work/dev" "${reversed[@]}" >/dev/null
    cmake --build "$work/dev" >/dev/null
    cmp <(printf 'a:\ta1\nbc:\tcb2\n:\t0\n') <("$work/dev/argop" a bc '')
    echo "argop a bc '' writes the reversed operation's lines"
    suite "$work/dev"
    # The release files of the same build, checked as for the default one:
    # their pages show what this program answers.
    cmake --preset release -B "$work/release" "${reversed[@]}" -DARGOP_PACKAGE_DIRECTORY="$work/release/packages" \
        >/dev/null
    cmake --build "$work/release" >/dev/null
    suite "$work/release" -L package
    windows="$work/日本 é/other-operation-windows"
    export LC_ALL=C.UTF-8
    cmake --preset win32 -B "$windows" "${reversed[@]}" -DARGOP_RELEASE_CHECKS=OFF >/dev/null
    cmake --build "$windows" >/dev/null
    suite "$windows"
    ;;
readme-operation)
    # The README's other operation, without its cases and with them; and the
    # same cases fail a wrong one. Then development.md's, which throws on
    # what is no number: the suite passes, and its man page shows its
    # example and what its source says of it.
    cd "$tree"
    doc_block docs/development.md cpp 2 >"$work/double.cpp"
    doc_block docs/development.md cpp 3 >"$work/double_test.cpp"
    cmake --preset dev -B "$work/double" -DARGOP_OPERATION_SOURCE="$work/double.cpp" \
        -DARGOP_OPERATION_TESTS="$work/double_test.cpp" >/dev/null
    cmake --build "$work/double" >/dev/null
    suite "$work/double"
    cmp <(printf '21:\t42\n') <("$work/double/argop" 21 x 4 2>"$work/double.err")
    cmp <(printf 'argop: stol\n') "$work/double.err"
    grep -qx '21:	42' "$work/double/argop.1"
    grep -qx 'The operation in this build answers each argument, a whole number, with its double.' "$work/double/argop.1"
    echo "development.md's operation passes the dev suite, and its man page shows its example and its sentence"
    doc_block README.md cpp 1 >"$work/upper.cpp"
    doc_block README.md cpp 2 >"$work/upper_test.cpp"
    # Given without its cases, the configure says so, naming the variable,
    # and the suite passes: the default operation's cases are not run
    # against it.
    cmake --preset dev -B "$work/alone" -DARGOP_OPERATION_SOURCE="$work/upper.cpp" >"$work/alone.log"
    grep -c 'ARGOP_OPERATION_TESTS' "$work/alone.log" | grep -qx 1
    grep 'no cases of its own' "$work/alone.log"
    cmake --build "$work/alone" >/dev/null
    suite "$work/alone"
    cmake --preset dev -B "$work/build" -DARGOP_OPERATION_SOURCE="$work/upper.cpp" \
        -DARGOP_OPERATION_TESTS="$work/upper_test.cpp" \
        -DARGOP_OPERATION_SUMMARY="writes each argument with its ASCII letters in capitals" >/dev/null
    cmake --build "$work/build" >/dev/null
    cmp <(printf 'alpha:\tALPHA\ntwo words:\tTWO WORDS\n') <("$work/build/argop" alpha 'two words')
    suite "$work/build"
    sed -i 's/std::toupper/std::tolower/' "$work/upper.cpp"
    cmake --build "$work/build" >/dev/null
    if ctest --test-dir "$work/build" -R '^unit\.upper\.' --no-tests=error >"$work/log" 2>&1; then
        echo "a lower-casing operation passed the upper-casing operation's cases" >&2
        exit 1
    fi
    grep 'unit.upper.capitalises_ascii_letters_and_leaves_the_rest .*Failed' "$work/log"
    echo "the operation's own cases fail an operation that does the wrong thing"
    ;;
hostile-environment)
    # The dev workflow where the caller's environment differs from CI's in
    # every way that the suite must not notice: a user who is not root (as
    # root, nobody), SOURCE_DATE_EPOCH exported, no locale, a time zone of
    # its own, umask 077, TMPDIR elsewhere and many tests at once. Root's
    # temporary folder may be closed to others: the copy lies in /tmp.
    hostile=$(mktemp -d /tmp/argop-hostile.XXXXXX)
    trap 'if (($? && $? != 77)); then echo "left in $hostile" >&2; else rm -rf "$hostile" "$work"; fi' EXIT
    copy_tree "$hostile/argop"
    mkdir "$hostile/tmp"
    as=() user=$(id -un)
    if ((EUID == 0)); then
        user=nobody
        chmod 755 "$hostile"
        chown -R nobody: "$hostile/argop" "$hostile/tmp"
        as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    fi
    (
        umask 077
        cd "$hostile/argop"
        "${as[@]}" env -i PATH="$PATH" HOME="$hostile/tmp" SOURCE_DATE_EPOCH=1234567890 TZ=Pacific/Chatham \
            TMPDIR="$hostile/tmp" CTEST_PARALLEL_LEVEL=64 cmake --workflow --preset dev
    ) >"$hostile/log" 2>&1 || {
        tail -50 "$hostile/log"
        exit 1
    }
    grep 'tests passed' "$hostile/log"
    echo "the dev workflow passes as $user with SOURCE_DATE_EPOCH exported, no locale, TZ=Pacific/Chatham, umask 077, TMPDIR elsewhere and 64 tests at once"
    ;;
bench-quick)
    # The benchmark on small sizes: a check that the script works, with no
    # identity set; nothing here is timed.
    env -u DEBFULLNAME -u DEBEMAIL -u ARGOP_MAINTAINER "$tree/bench/run.sh" --quick --out "$work/bench" | tail -3
    ;;
*)
    echo "trees.sh: no check $check" >&2
    exit 2
    ;;
esac
