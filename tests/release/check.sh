#!/usr/bin/env bash
# Checks of the release files, each the way its users check it; run by CTest, one check a test.
#
# Usage: check.sh CHECK ARGS...   (the checks and their arguments are below)
# A check that needs a tool which is missing here exits 77, which CTest
# reports as skipped, with the reason.
set -euo pipefail

need() { # TOOL...
    local tool
    for tool; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

# A command's output goes to a file before grep -q reads it: grep stops at
# its first match, and a command still writing into the pipe would die of
# SIGPIPE, which pipefail counts as a failure (or, in a condition, as no
# match), whatever the output held.

# The paths that the install rules record for COMPONENT..., under PREFIX,
# sorted: what a package must hold, no more and no less.
expected() { # LISTS-DIR PREFIX COMPONENT...
    local dir=$1 prefix=$2
    shift 2
    local component
    for component; do
        sed "s|^|$prefix|" "$dir/$component.txt"
    done | LC_ALL=C sort
}

same_list() { # WHAT EXPECTED-FILE GOT-FILE
    if ! diff -u "$2" "$3"; then
        echo "$1 differs from what the install rules put there (- expected, + found)" >&2
        exit 1
    fi
    echo "$1: $(wc -l <"$3") files, as the install rules say"
}

# A tarball's first entry is its top folder, as git archive and tar make it.
top_first() { # ENTRIES-FILE TOP
    if [[ $(head -1 "$1") != "$2/" ]]; then
        echo "the first entry is $(head -1 "$1"), not the top folder $2/" >&2
        exit 1
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of a packaged program: its output must be the built program's,
# byte for byte, each run under the emulator when one is given.
sample=(alpha 'two words' --version)
same_run() { # BUILT-PROGRAM PACKAGED-PROGRAM [EMULATOR...]
    local built=$1 packaged=$2
    shift 2
    cmp <("$@" "$built" "${sample[@]}") <("$@" "$packaged" "${sample[@]}")
}

check=$1
shift
case $check in
checksums) # DIR FILE...
    cd "$1"
    shift
    for file; do sha256sum -c "$file.sha256"; done
    ;;
deb-lintian) # DEB
    need lintian
    lintian --fail-on error,warning,info --display-info "$1"
    echo "lintian: nothing to report"
    ;;
deb-contents) # DEB LISTS-DIR
    need dpkg-deb
    dpkg-deb -I "$1"
    dpkg-deb -c "$1" | awk '{ print $NF }' | grep -v '/$' | LC_ALL=C sort >"$work/got"
    expected "$2" ./usr/ runtime doc deb >"$work/expected"
    same_list "the .deb" "$work/expected" "$work/got"
    ;;
deb-install) # DEB BUILT-ARGOP pie|static [EMULATOR...]
    # A real dpkg install into an empty root of its own, then one run of
    # the installed program, and its ELF hardening as installed. A package
    # of another architecture is installed all the same, and its program
    # runs under the emulator.
    need dpkg groff readelf
    deb=$1 built=$2 kind=$3
    shift 3
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
    foreign=()
    [[ $(dpkg-deb -f "$deb" Architecture) == "$(dpkg --print-architecture)" ]] || foreign=(--force-architecture)
    dpkg --root="$root" --force-script-chrootless "${foreign[@]}" -i "$deb"
    same_run "$built" "$root/usr/bin/argop" "$@"
    # A pipe or a process substitution would hide a zcat that fails.
    zcat "$root/usr/share/man/man1/argop.1.gz" >"$work/argop.1"
    [[ -s $work/argop.1 ]]
    groff -man -ww -z "$work/argop.1"
    readelf -lW "$root/usr/bin/argop" >"$work/segments"
    grep -E 'Elf file type|GNU_STACK|GNU_RELRO' "$work/segments"
    grep -q 'GNU_STACK.* RW ' "$work/segments" # not executable
    grep -q 'GNU_RELRO' "$work/segments"
    if [[ $kind == pie ]]; then
        readelf -d "$root/usr/bin/argop" >"$work/dynamic"
        grep -q 'FLAGS_1.*NOW.*PIE' "$work/dynamic"
        echo "the installed argop runs, its man page renders, and it is a PIE with full RELRO"
    else
        grep -q 'Elf file type is EXEC' "$work/segments"
        echo "the installed argop runs, its man page renders, and it is a static program with RELRO"
    fi
    ;;
deb-built-using) # DEB EXPECTED
    # The static program's C and C++ runtime, by its source packages.
    need dpkg-deb
    field=$(dpkg-deb -f "$1" Built-Using)
    echo "Built-Using: $field"
    [[ $field == "$2" && $field == *'glibc (= '* && $field == *'gcc-'* ]]
    ;;
deb-shared) # DEB
    # A build against the shared libraries names them, and says that it
    # holds no part of them; the C library that it asks for has every
    # version that the program needs, those of the ABI's features (which
    # dpkg-shlibdeps, reading symbols, does not see) among them.
    need dpkg-deb readelf
    depends=$(dpkg-deb -f "$1" Depends)
    echo "Depends: $depends"
    grep -E 'libc6.*libstdc\+\+6|libstdc\+\+6.*libc6' <<<"$depends"
    dpkg-deb --fsys-tarfile "$1" >"$work/data.tar"
    tar -xOf "$work/data.tar" ./usr/share/doc/argop/copyright >"$work/copyright"
    grep -q 'holds no' "$work/copyright"
    tar -xf "$work/data.tar" -C "$work" ./usr/bin/argop
    readelf -VW "$work/usr/bin/argop" >"$work/versions"
    awk '/File: / { file = $0 } /Name: GLIBC_/ && file ~ /File: libc\.so/ { print $3 }' "$work/versions" |
        sort -u >"$work/needs"
    [[ -s $work/needs ]]
    declared=$(sed -n 's/.*libc6 (>= \([^)]*\)).*/\1/p' <<<"$depends")
    [[ -n $declared ]]
    while read -r need; do
        case $need in
        GLIBC_ABI_DT_RELR) version=2.36 ;; # the first glibc with packed relocations
        GLIBC_[0-9]*) version=${need#GLIBC_} ;;
        *)
            echo "the program needs $need of the C library, which no libc6 version names" >&2
            exit 1
            ;;
        esac
        if ! dpkg --compare-versions "$declared" ge "$version"; then
            echo "the program needs $need, from glibc $version, but the .deb asks for libc6 (>= $declared)" >&2
            exit 1
        fi
    done <"$work/needs"
    echo "the .deb declares its shared libraries, and libc6 (>= $declared) has all of $(tr '\n' ' ' <"$work/needs")"
    ;;
elf-linkage) # PROGRAM static|shared
    # What the release files promise: a static program needs no library and
    # no dynamic loader; a shared one names the C library.
    need readelf
    readelf -dW "$1" >"$work/dynamic" || true
    readelf -lW "$1" >"$work/segments"
    if [[ $2 == static ]]; then
        if grep -E '\(NEEDED\)' "$work/dynamic" || grep -E 'INTERP|Requesting program interpreter' "$work/segments"; then
            echo "${1##*/} was to be static, and needs the libraries or the loader above" >&2
            exit 1
        fi
        echo "${1##*/} is static: no NEEDED entry, no interpreter"
    else
        grep -E '\(NEEDED\).*libc\.so' "$work/dynamic"
        grep -q 'INTERP' "$work/segments"
        echo "${1##*/} is linked against the shared C library, through the dynamic loader"
    fi
    ;;
debug-file) # TARBALL PROGRAM-IN-IT DEB DEBUG-FILE
    # The debug information beside the tarball belongs to the program in
    # both packages: the same build ID, and the debug sections it lacks.
    need readelf dpkg-deb
    build_id() { readelf -n "$1" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p'; }
    tar -xzf "$1" -C "$work" "$2"
    dpkg-deb --fsys-tarfile "$3" | tar -xf - -C "$work" ./usr/bin/argop
    id=$(build_id "$4") in_tarball=$(build_id "$work/$2") in_deb=$(build_id "$work/usr/bin/argop")
    if [[ -z $id || $id != "$in_tarball" || $id != "$in_deb" ]]; then
        echo "build IDs differ: ${4##*/} '$id', the tarball's program '$in_tarball', the .deb's '$in_deb'" >&2
        exit 1
    fi
    readelf -SW "$4" >"$work/debug-sections"
    readelf -SW "$work/$2" >"$work/program-sections"
    grep -q '\.debug_info' "$work/debug-sections"
    if grep -q '\.debug_' "$work/program-sections"; then
        echo "the packaged program still holds debug sections" >&2
        exit 1
    fi
    echo "${4##*/} has the build ID $id of the stripped program in both packages"
    ;;
rpm-lint) # RPM CONFIG
    need rpmlint
    rpmlint -c "$2" "$1" | tee "$work/lint"
    grep -q ' 0 errors, 0 warnings' "$work/lint"
    ;;
rpm-contents) # RPM LISTS-DIR
    need rpm
    rpm -qip "$1"
    rpm -qp --qf '[%{FILENAMES} %{FILEMODES:perms}\n]' "$1" | awk '$2 !~ /^d/ { print $1 }' |
        LC_ALL=C sort >"$work/got"
    expected "$2" /usr/ runtime doc rpm >"$work/expected"
    same_list "the RPM" "$work/expected" "$work/got"
    ;;
rpm-install) # RPM BUILT-ARGOP [EMULATOR...]
    # rpm's own install into an empty root, and one run of what it put there.
    need rpm
    rpmfile=$1 built=$2
    shift 2
    root=$work/root
    mkdir -p "$root"
    rpm --root "$root" --initdb
    rpm --root "$root" --ignorearch -i "$rpmfile"
    rpm --root "$root" -V argop
    same_run "$built" "$root/usr/bin/argop" "$@"
    echo "rpm installs argop into an empty root, verifies it, and it runs"
    ;;
archive-contents) # ARCHIVE TOP LISTS-DIR
    case $1 in
    *.zip) need unzip && unzip -Z1 "$1" >"$work/entries" ;;
    *) tar --quoting-style=literal -tzf "$1" >"$work/entries" && top_first "$work/entries" "$2" ;;
    esac
    grep -v '/$' "$work/entries" | LC_ALL=C sort >"$work/got"
    expected "$3" "$2/" runtime archive >"$work/expected"
    same_list "${1##*/}" "$work/expected" "$work/got"
    ;;
archive-runs) # ARCHIVE PROGRAM-IN-IT BUILT-PROGRAM [EMULATOR...]
    # A clean unpack and one run, compared with the built program's.
    archive=$1 program=$2 built=$3
    shift 3
    case $archive in
    *.zip) need unzip && unzip -q "$archive" -d "$work" ;;
    *) tar -xzf "$archive" -C "$work" ;;
    esac
    same_run "$built" "$work/$program" "$@"
    echo "${program##*/} from ${archive##*/} runs as the built one"
    ;;
notices) # PACKAGE TOP PROGRAM LICENCE TEXTS
    # The third-party notices of a static program name the paths of this
    # very file: the program, argop's licence, and where the GNU licences'
    # texts are, which the package carries itself unless it points to
    # Debian's /usr/share/common-licenses. TOP is the package's top
    # folder, or "." for a .deb and an RPM, whose paths are absolute.
    package=$1 top=$2 program=$3 licence=$4 texts=$5
    mkdir "$work/x"
    case $package in
    *.deb) need dpkg-deb && dpkg-deb -x "$package" "$work/x" ;;
    *.rpm) need rpm2cpio cpio && (cd "$work/x" && rpm2cpio "$package" | cpio -idm --quiet) ;;
    *.zip) need unzip && unzip -q "$package" -d "$work/x" ;;
    *) tar -xzf "$package" -C "$work/x" ;;
    esac
    root=$work/x/$top
    notices=$(find "$root" -name THIRD-PARTY-NOTICES.txt)
    [[ -n $notices ]] || { echo "${package##*/} holds no THIRD-PARTY-NOTICES.txt" >&2; exit 1; }
    tr -d '\r' <"$notices" | tr '\n' ' ' >"$work/said"
    for path in "$program" "$licence"; do
        [[ -e $root/$path ]] || { echo "${package##*/} holds no $path" >&2; exit 1; }
    done
    grep -qF "in this release file, $program, is linked" "$work/said"
    grep -qF "under the MIT licence ($licence)" "$work/said"
    case $texts in
    -) grep -qF "GNU licences are at https://www.gnu.org/licenses/." "$work/said" ;;
    /usr/share/common-licenses) grep -qF "in $texts/ (LGPL-2.1, GPL-3)" "$work/said" ;;
    *)
        grep -qF "in $texts/ (LGPL-2.1.txt, GPL-3.txt)" "$work/said" ||
            grep -qF "in the folder $texts/ beside this file" "$work/said"
        grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$root/$texts/LGPL-2.1.txt"
        grep -q 'Version 2.1, February 1999' "$root/$texts/LGPL-2.1.txt"
        grep -q 'GNU GENERAL PUBLIC LICENSE' "$root/$texts/GPL-3.txt"
        grep -q 'Version 3, 29 June 2007' "$root/$texts/GPL-3.txt"
        ;;
    esac
    echo "${notices#"$work/x/"} names $program and $licence, and the GNU licences' texts in $texts"
    ;;
zip-crlf) # ZIP TOP TEXT...
    need unzip
    zip=$1 top=$2
    shift 2
    for text; do
        unzip -p "$zip" "$top/$text" >"$work/text"
        if grep -qv $'\r$' "$work/text"; then
            echo "$text has a line that does not end in CR LF" >&2
            exit 1
        fi
    done
    echo "every line of $* ends in CR LF"
    ;;
elf-hardening) # FLAG PROGRAM OBJDUMP CXX OBJECTS-AND-LIBRARIES...
    # report() checks a stack-protector canary, and carries the landing pad
    # of the branch protection that FLAG turned on (or none, "-").
    flag=$1 program=$2 objdump=$3 cxx=$4
    shift 4
    need "$objdump"
    "$objdump" -d --no-show-raw-insn -C "$program" |
        awk '/<report\(std::ostream&, int, char const\* const\*\)>:$/ { on = 1; next }
             on && /^$/ { on = 0 } on' >"$work/report"
    head -3 "$work/report"
    [[ -s $work/report ]] || { echo "no report() in ${program##*/}" >&2; exit 1; }
    # Whatever the compiler and the architecture, a canary that does not
    # match on return calls the failure path: GCC's __stack_chk_fail, or
    # clang's local alias of it, through the PLT in a shared program, or at
    # its local entry point where a function has two.
    grep -qE '<__stack_chk_fail(_local)?(@plt|\+0x[0-9a-f]+)?>' "$work/report"
    case $flag in
    -mbranch-protection=standard)
        # A BTI landing pad first, and the return address signed and checked
        # (pointer authentication).
        [[ $(head -1 "$work/report") == *'bti'*c* ]]
        grep -qw paciasp "$work/report"
        grep -qw autiasp "$work/report"
        echo "report() starts with bti c, signs its return address and checks its canary"
        ;;
    -fcf-protection)
        [[ $(head -1 "$work/report") =~ endbr(64|32) ]]
        echo "report() starts with ${BASH_REMATCH[0]} and checks its canary"
        # The linker marks a program for IBT and SHSTK only when every
        # object in it is marked. Debian 12's C library is not: name how
        # many objects keep argop from it, and check that none of them is
        # argop's own.
        if ! "$cxx" -static-pie -Wl,-z,cet-report=warning -o "$work/relinked" "$@" 2>"$work/cet"; then
            cat "$work/cet" >&2
            exit 1
        fi
        if grep 'missing IBT and SHSTK' "$work/cet" | grep -F -e "$(printf '%s\n' "$@")"; then
            echo "an object of argop's own is not marked for CET" >&2
            exit 1
        fi
        echo "objects linked into argop without a CET property: $(grep -c 'missing IBT and SHSTK' "$work/cet" || true), none of them argop's"
        ;;
    *) echo "report() checks its canary" ;;
    esac
    ;;
pe-header) # EXE OBJDUMP IMAGE-VERSION STAMP
    # The DLLs it needs, no thread-control imports, its PE flags, the
    # versions in its header and its time stamp (seconds since 1970).
    need "$2"
    TZ=UTC "$2" -p "$1" >"$work/pe"
    diff <(grep 'DLL Name:' "$work/pe" | awk '{ print $3 }' | sort) - <<'LIST'
ADVAPI32.dll
KERNEL32.dll
msvcrt.dll
LIST
    if grep -wE 'GetThreadContext|SetThreadContext|SuspendThread|ResumeThread|OpenProcess' "$work/pe"; then
        echo "${1##*/} imports a thread-control function" >&2
        exit 1
    fi
    flags=(DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE)
    # A 64-bit program is placed at random in the whole 64-bit space.
    grep -q 'Magic.*(PE32+)' "$work/pe" && flags+=(HIGH_ENTROPY_VA)
    for flag in "${flags[@]}"; do
        grep -qw "$flag" "$work/pe" || { echo "${1##*/} is not $flag" >&2; exit 1; }
    done
    field() { awk -v name="$1" '$1 == name { print $2 }' "$work/pe"; }
    header="$(field MajorOSystemVersion).$(field MinorOSystemVersion) $(field MajorSubsystemVersion).$(field MinorSubsystemVersion) $(field MajorImageVersion).$(field MinorImageVersion)"
    if [[ $header != "6.0 6.0 $3" ]]; then
        echo "OS, subsystem and image versions are $header, not 6.0 6.0 $3" >&2
        exit 1
    fi
    stamp=$(sed -n 's/^Time\/Date[[:space:]]*//p' "$work/pe")
    if [[ $stamp != "$(TZ=UTC LC_ALL=C date -d "@$4" '+%a %b %e %H:%M:%S %Y')" ]]; then
        echo "the time stamp is $stamp, not the time $4" >&2
        exit 1
    fi
    echo "${1##*/}: $(grep -c '^\s*[0-9a-f]\+\s\+[0-9]\+\s\+[A-Za-z_]' "$work/pe") imports from 3 DLLs; ${flags[*]}; Windows 6.0, image version $3; time stamp $stamp"
    ;;
source) # TARBALL TOP SOURCE-DIR LIST-NAME
    # Exactly the files that git tracks, and the list that it carries.
    tar --quoting-style=literal -tzf "$1" >"$work/entries"
    top_first "$work/entries" "$2"
    sed "s|^$2/||" "$work/entries" | grep -v -e '/$' -e '^$' | LC_ALL=C sort >"$work/got"
    if [[ -e $3/.git ]]; then
        need git
        { git -C "$3" -c core.quotePath=false ls-files; echo "$4"; } | LC_ALL=C sort >"$work/expected"
    else
        { cat "$3/$4"; echo "$4"; } | LC_ALL=C sort >"$work/expected"
    fi
    diff -u "$work/expected" "$work/got"
    echo "the source package holds the $(wc -l <"$work/got") files of its list"
    ;;
*)
    echo "check.sh: no check $check" >&2
    exit 2
    ;;
esac
