#!/usr/bin/env bash
# Checks of the release files, each the way its users check it; run by CTest, one check a test.
#
# Usage: check.sh CHECK ARGS...   (the checks and their arguments are below)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# The release configure stops where a tool of tools.txt is missing, naming
# its package; a check that runs one that has gone since fails all the
# same, saying so: a check that cannot run does not pass as skipped.
missing_tool() { # TOOL PACKAGE
    echo "$1 is not installed (Debian: apt-get install $2), which the release configure found: install it again" >&2
    exit 1
}
while read -r tool package _; do
    [[ -z $tool || $tool == '#'* || $tool == *:* ]] && continue
    eval "$tool() { type -P $tool >/dev/null || missing_tool $tool $package; command $tool \"\$@\"; }"
done <"$here/tools.txt"

# A command's output goes to a file before grep -q reads it: grep stops at
# its first match, and a command still writing into the pipe would die of
# SIGPIPE, which pipefail counts as a failure (or, in a condition, as no
# match), whatever the output held.

# A tarball's first entry is its top folder, as git archive and tar make it.
top_first() { # ENTRIES-FILE TOP
    if [[ $(head -1 "$1") != "$2/" ]]; then
        echo "the first entry is $(head -1 "$1"), not the top folder $2/" >&2
        exit 1
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of a program, under the emulator when one is given: it must
# succeed and write, byte for byte, the report that the linked operation
# owes, which EXPECTED (a program of the tests' own) computes as the
# end-to-end tests do. An emulator that cannot run it fails the run.
# An operation that throws on one of them owes the lines before it, its
# message and status 1, which EXPECTED writes and ends with too.
sample=(21 alpha 'two words' --version)
runs_as_owed() { # PROGRAM EXPECTED [EMULATOR...]
    local program=$1 expected=$2 status=0 owed=0
    shift 2
    "$@" "$expected" "${sample[@]}" >"$work/owed" 2>"$work/owed.err" || owed=$?
    if ((owed > 1)) || [[ ! -s $work/owed && ! -s $work/owed.err ]]; then
        echo "${expected##*/}${*:+ under $*} did not compute the report that ${program##*/} owes" >&2
        exit 1
    fi
    "$@" "$program" "${sample[@]}" >"$work/ran" 2>"$work/ran.err" || status=$?
    if ((status != owed)); then
        echo "$program${*:+ under $*} ended with status $status, where it owes $owed" >&2
        cat "$work/ran.err" >&2
        exit 1
    fi
    if ! cmp "$work/owed" "$work/ran" >&2 || ! cmp "$work/owed.err" "$work/ran.err" >&2; then
        echo "$program wrote other bytes than the report it owes" >&2
        exit 1
    fi
}

# Both the built program and the packaged one run as they owe.
same_run() { # BUILT-PROGRAM PACKAGED-PROGRAM EXPECTED [EMULATOR...]
    local built=$1 packaged=$2 expected=$3
    shift 3
    runs_as_owed "$built" "$expected" "$@"
    runs_as_owed "$packaged" "$expected" "$@"
}

# The record of what a release file holds, as its users see it: its
# metadata, its members with their modes, every text that it ships whole
# as its reader reads it (a licence by the canonical text that it is, from
# licences.sha256), every field of the SBOM beside it, and its program's
# properties. A check compares this view of the real file with the
# reviewed record of its kind in records/, where record.py stands
# placeholders for what varies from release to release or from target to
# target (NAMES, NAME=VALUE|...: the architecture's names from its row,
# and the maintainer).

# One section of the record as the real file has it: the view, its lines
# marked with SECTION, with the placeholders.
section_view() { # NAMES SECTION KIND FILE VERSION [OBJDUMP]
    local names=$1 section=$2
    shift 2
    view "$@" | sed "s|^|$section |" | python3 "$here/record.py" placeholders "$2" "$3" "$names"
}

# Members as "MODE OWNER PATH [FLAGS]", sorted by path; a regular file of
# no bytes is marked EMPTY. From lines "MODE OWNER SIZE PATH [FLAGS]".
members() {
    awk '{ line = $1 " " $2 " " $4; if ($5 != "") line = line " " $5
           if ($1 ~ /^-/ && $3 == 0) line = line " EMPTY"; print line }' | LC_ALL=C sort -k3
}

# The properties that the docs promise of a program, read from its headers
# and its code: the program as its release file holds it. SYMBOLS, for a
# stripped program, is a file of the same build (the build's own program,
# or the debug file beside the release file), whose symbol table says where
# report() is and names what it calls.
program_view() { # PROGRAM OBJDUMP [SYMBOLS]
    local program=$1 objdump=$2 symbols=${3:-}
    if [[ $(head -c 2 "$program") == MZ ]]; then
        pe_view "$program" "$objdump"
        return
    fi
    elf_view "$program"
    report_code "$program" "$objdump" "$symbols"
    # The canary's functions, as the program imports them from the shared
    # C library or holds them: __stack_chk_fail, and __stack_chk_guard where
    # the canary is a global rather than the thread's.
    local imported held
    imported=$(readelf --dyn-syms -W "$program" 2>/dev/null | sed -nE 's/^ *[0-9]+: .* UND (__stack_chk_(fail|guard))(@[^ ]*)?( .*)?$/\1/p' |
        LC_ALL=C sort -u | tr '\n' ' ' || true)
    held=$(grep -v ' UND ' "$work/symbols" | awk '$1 ~ /^[0-9]+:$/ && $NF ~ /^__stack_chk_(fail|guard)$/ { print $NF }' |
        LC_ALL=C sort -u | tr '\n' ' ' || true)
    local canary=${imported:+imports ${imported% }}
    [[ -z $held ]] || canary="${canary:+$canary, }holds ${held% }"
    echo "canary: ${canary:-NONE}"
    echo "report() canary: $(has_canary && echo checked || echo NONE)"
    local pad=none
    [[ $(head -1 "$work/report") =~ endbr(64|32)|bti[[:space:]]+c ]] && pad=${BASH_REMATCH[0]}
    echo "report() landing pad: $pad"
    if grep -qw paciasp "$work/report" && grep -qw autiasp "$work/report"; then
        echo "report() return address: signed and checked"
    fi
}

# A PE program's header: its format, imports and flags.
pe_view() { # PROGRAM OBJDUMP
    local program=$1 objdump=$2
    TZ=UTC "$objdump" -p "$program" >"$work/pe"
    echo "format: $(sed -n 's/.*file format //p' "$work/pe" | head -1)"
    echo "imports: $(awk '/DLL Name:/ { print $3 }' "$work/pe" | LC_ALL=C sort | tr '\n' ' ')"
    echo "flags: $(grep -owE 'HIGH_ENTROPY_VA|DYNAMIC_BASE|FORCE_INTEGRITY|NX_COMPAT|NO_SEH|TERMINAL_SERVICE_AWARE' "$work/pe" | LC_ALL=C sort -u | tr '\n' ' ')"
    echo "large address aware: $(grep -qx $'\tlarge address aware' "$work/pe" && echo yes || echo no)"
    echo "manifest: $(grep -aoE 'processorArchitecture="[^"]*"' "$program" | sort -u | tr '\n' ' ')"
}

# An ELF program's headers: its machine, its linkage, its segments' and
# sections' protection.
elf_view() { # PROGRAM
    local program=$1
    elf_header "$program"
    readelf -lW "$program" >"$work/segments"
    readelf -dW "$program" >"$work/dynamic" 2>&1 || true
    readelf -SW "$program" >"$work/sections"
    for field in Class Data Machine; do
        echo "$field: $(sed -n "s/^ *$field: *//p" "$work/header")"
    done
    local type linkage
    type=$(sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p' "$work/header")
    if grep -q INTERP "$work/segments"; then
        linkage="against $(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' "$work/dynamic" | LC_ALL=C sort | tr '\n' ' ')"
    elif [[ $type == DYN ]]; then
        linkage="static PIE"
    else
        linkage="static, at a fixed address"
    fi
    echo "linked: $linkage"
    echo "stack: $(grep -q 'GNU_STACK.* RW ' "$work/segments" && echo "not executable" || echo "EXECUTABLE")"
    local relro=none
    if grep -q GNU_RELRO "$work/segments"; then
        relro=partial
        grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' "$work/dynamic" && relro=full
        [[ $linkage == static,* ]] && relro=present
    fi
    echo "RELRO: $relro"
    # Packed relative relocations (-z pack-relative-relocs), where the
    # dynamic section has them.
    echo "relocations: $(grep -q '(RELR)' "$work/dynamic" && echo "packed (DT_RELR)" || echo "not packed")"
    # What a strip, and the removal of the compilers' version notes, leave
    # out of a shipped program.
    local kept
    kept=$(sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p' "$work/sections" |
        grep -E '^\.(comment|symtab|strtab|z?debug_[a-z_.]*)$' | LC_ALL=C sort | tr '\n' ' ' || true)
    kept=${kept% }
    echo "sections that a strip drops: ${kept:-none}"
}

# The lines "FIELD: ..." of VIEW, a program's as program_view shows it, are
# those that RECORD holds for TARGET in SECTION: a check that promises what
# the record holds reads it there.
as_recorded() { # VIEW RECORD TARGET SECTION FIELD...
    local view=$1 record=$2 target=$3 section=$4 field
    shift 4
    python3 "$here/record.py" expected "$record" "$target" | sed -n "s/^$section //p" >"$work/recorded"
    for field; do
        grep "^$field: " "$work/recorded" >"$work/recorded-field" ||
            { echo "${record##*/} holds no line \"$section $field: ...\" for $target" >&2; exit 1; }
        grep "^$field: " "$view" >"$work/found-field" || true
        if ! diff -u "$work/recorded-field" "$work/found-field" >&2; then
            echo "the program's $field is not what ${record##*/} holds for $section of $target (- recorded, + found)" >&2
            exit 1
        fi
        cat "$work/found-field"
    done
}

# The ELF header of a program, in $work/header.
elf_header() { # PROGRAM
    if ! readelf -hW "$1" >"$work/header" 2>&1; then
        echo "${1##*/} is not an ELF program: $(head -1 "$work/header")" >&2
        exit 1
    fi
}

# The build ID of an ELF file, or nothing.
build_id() { # FILE
    readelf -n "$1" 2>/dev/null | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p' || true
}

# report()'s code, as OBJDUMP shows it, in $work/report, with the names of
# what it calls; the whole program's in $work/code. The symbol table that
# names report() and its callees is the program's own or, where it has
# none, that of SYMBOLS, a file of the same build ID (the build's program,
# or the debug file beside a release file), in $work/symbols.
report_code() { # PROGRAM OBJDUMP [SYMBOLS]
    local program=$1 objdump=$2 symbols=${3:-} source="" id value size start
    "$objdump" -d --no-show-raw-insn -C "$program" >"$work/code" 2>&1 || {
        echo "${objdump##*/} cannot read ${program##*/}: $(head -1 "$work/code")" >&2
        exit 1
    }
    elf_header "$program"
    id=$(build_id "$program")
    if readelf -SW "$program" | grep -q ' \.symtab '; then
        source=$program
    elif [[ -n $symbols && -n $id && $(build_id "$symbols") == "$id" ]]; then
        source=$symbols
    fi
    : >"$work/symbols"
    [[ -z $source ]] || readelf -sW "$source" >"$work/symbols"
    report_program=$program
    read -r value size < <(readelf -sW -C "${source:-$program}" 2>/dev/null |
        awk '/ report\(std::ostream&, int, char const\* const\*\)$/ && $7 != "UND" { print $2, $3; exit }') || true
    if [[ -z ${value:-} ]]; then
        echo "no report() in ${program##*/}: it has no symbol table${symbols:+, and ${symbols##*/} is not of its build (build ID ${id:-none})}" >&2
        exit 1
    fi
    # A Thumb function's address is odd, and its code is Thumb's.
    local thumb=()
    start=$((16#$value))
    if ((start % 2)) && grep -qE 'Machine: *ARM$' "$work/header"; then
        start=$((start - 1))
        thumb=(-M force-thumb)
    fi
    "$objdump" -d --no-show-raw-insn -C "${thumb[@]}" --start-address=$start --stop-address=$((start + size)) "$program" |
        grep -E '^ *[0-9a-f]+:' >"$work/report.raw" || true
    [[ -s $work/report.raw ]] || { echo "no report() in ${program##*/}" >&2; exit 1; }
    # A stripped program names none of what report() calls: the symbols
    # of its build do, as objdump would (a name, or name+0xOFFSET), where
    # objdump named no PLT entry of its own.
    python3 - "$work/symbols" "$work/report.raw" "${thumb[*]}" >"$work/report" <<'PY'
import re, sys
symbols = []
for line in open(sys.argv[1]):
    m = re.match(r"\s*\d+: ([0-9a-f]+)\s+(\S+)\s+(FUNC|NOTYPE|IFUNC|OBJECT)\s+\S+\s+\S+(?:\s+\[[^\]]*\])?\s+(\S+)\s+(\S+)$", line)
    if not m or m.group(4) in ("UND", "ABS") or m.group(5).startswith("$"):
        continue
    value, size = int(m.group(1), 16), int(m.group(2), 0)
    if sys.argv[3] and m.group(3) == "FUNC":
        value &= ~1
    symbols.append((value, size, m.group(5)))
symbols.sort()

def name(address):
    best = None
    for value, size, symbol in symbols:
        if value > address:
            break
        if address == value or address < value + size:
            best = (value, symbol)
    if best is None:
        return None
    offset = address - best[0]
    return best[1] + ("+0x%x" % offset if offset else "")

def rename(m):
    if re.fullmatch(r"[^+]*@plt", m.group(3)):
        return m.group(0)
    found = name(int(m.group(2), 16))
    return "%s <%s>" % (m.group(1), found) if found else m.group(0)

def named(m):
    found = name(int(m.group(2), 16))
    return "%s <%s>" % (m.group(0), found) if found else m.group(0)

for line in open(sys.argv[2]):
    line = line.rstrip("\n")
    # GNU objdump shows 1234 <name>, llvm-objdump 0x1234 <name>.
    if re.search(r"\b(0x)?[0-9a-f]+ <[^>]*>", line):
        line = re.sub(r"\b((?:0x)?([0-9a-f]+)) <([^>]*)>", rename, line)
    else:
        # An address that objdump shows bare, at the end of a call.
        line = re.sub(r"(?<=[\s,])(0x)?([0-9a-f]+)$", named, line)
    print(line)
PY
}

# Whether report() calls the failure path of a stack-protector canary:
# GCC's __stack_chk_fail, or clang's local alias of it, through the PLT in
# a program linked against the shared C library (POWER's linker names its
# stub NNNNNNNN.plt_call.__stack_chk_fail@@GLIBC_2.4), or at its local entry
# point where a function has two; read from the program alone, which both
# the hardening check and the record's view ask this.
has_canary() {
    grep -qE '<([0-9a-f]+\.plt_call\.)?__stack_chk_fail(_local)?(@@GLIBC_[0-9.]+)?(@plt|\+0x[0-9a-f]+)?>' "$work/report" &&
        return
    # A disassembler that names no PLT entry (llvm-objdump 14 shows
    # <.plt+0x3e0>): the stub that report() calls jumps through a GOT slot,
    # whose relocation names the function.
    local stub slot
    readelf -rW "$report_program" >"$work/plt-relocations" 2>/dev/null || return 1
    for stub in $(sed -nE 's/.*call[a-z]*[[:space:]]+(0x)?([0-9a-f]+) <\.plt(\.sec)?\+0x[0-9a-f]+>.*/\2/p' "$work/report" | sort -u); do
        slot=$(awk -v stub="$stub" '$1 == stub ":" { on = 1 } on && /jmp/ { if (match($0, /# (0x)?[0-9a-f]+/)) print substr($0, RSTART + 2, RLENGTH - 2); exit }' "$work/code" |
            sed 's/^0x//; s/^0*//')
        [[ -n $slot ]] || continue
        awk -v slot="$slot" '{ offset = $1; sub(/^0*/, "", offset) } offset == slot && /__stack_chk_fail/ { found = 1 } END { exit !found }' \
            "$work/plt-relocations" && return
    done
    # Where code calls through a register, as MIPS does through its GOT,
    # the call shows no name: report() sets up its GOT pointer from its own
    # address, then loads each callee's address from a slot of the GOT,
    # which holds the function's address or, for one that the program
    # imports, that of its stub, which the dynamic symbol's value gives.
    readelf -SW "$report_program" >"$work/got-sections"
    readelf -sW "$report_program" | cat - "$work/symbols" >"$work/got-symbols"
    python3 - "$report_program" "$work/report.raw" "$work/got-sections" "$work/got-symbols" >"$work/got-callees" <<'PY'
import re, sys
program, code, sections, symbols = sys.argv[1:]
little = open(program, "rb").read(6)[5] == 1
lines = [m.groups() for m in (re.match(r"\s*([0-9a-f]+):\s+(\S+)\s*(\S*)", line) for line in open(code)) if m]
gp = None
for _, op, args in lines:
    m = re.fullmatch(r"gp,(?:gp,)?(t9|0x[0-9a-f]+|-?\d+)", args)
    if op == "lui" and m:
        gp = int(m.group(1), 16) << 16
        gp -= (gp & 1 << 31) << 1
    elif gp is not None and op in ("addu", "daddu") and m and m.group(1) == "t9":
        gp += int(lines[0][0], 16)
    elif gp is not None and op in ("addiu", "daddiu") and m:
        gp += int(m.group(1), 0)
        break
else:
    sys.exit()
names = {}
for line in open(symbols):
    m = re.match(r"\s*\d+: ([0-9a-f]+)\s+\S+\s+(?:FUNC|NOTYPE)\s+\S+\s+\S+(?:\s+\[[^\]]*\])?\s+\S+\s+([^\s@]+)", line)
    if m and int(m.group(1), 16):
        names.setdefault(int(m.group(1), 16), m.group(2))
for _, op, args in lines:
    m = re.fullmatch(r"t9,(-?\d+)\(gp\)", args)
    if op not in ("lw", "ld") or not m:
        continue
    slot, width = gp + int(m.group(1)), 4 if op == "lw" else 8
    for section in open(sections):
        f = re.match(r"\s*\[\s*\d+\] \S+\s+PROGBITS\s+([0-9a-f]+) ([0-9a-f]+) ([0-9a-f]+)", section)
        if f and int(f.group(1), 16) <= slot < int(f.group(1), 16) + int(f.group(3), 16):
            with open(program, "rb") as elf:
                elf.seek(int(f.group(2), 16) + slot - int(f.group(1), 16))
                value = int.from_bytes(elf.read(width), "little" if little else "big")
            print(names.get(value, ""))
PY
    grep -qE '^__stack_chk_fail(_local)?$' "$work/got-callees"
}

# The newest version that the packaged program names of each shared
# library, read from the file that the package installs: what its Depends
# and Requires must reach, and where the distributions that it serves end.
program_needs() { # PROGRAM
    [[ -f $1 ]] || return 0
    readelf -VW "$1" | awk '/ File: / { file = $5 } / Name: / && file { print file, $3 }' |
        LC_ALL=C sort -k1,1 -k2,2V | awk '{ newest[$1] = $2 } END { for (f in newest) print "needs: " f " " newest[f] }' |
        LC_ALL=C sort
}

# The view of one release file, or of the program in it: KIND is deb,
# rpm, tarball, zip, program (FILE's program at PATH, with SYMBOLS, a file
# of its build that names its functions, where it is stripped), or sbom for
# a file whose SBOM is all its view.
view() { # KIND FILE VERSION [OBJDUMP [PATH [SYMBOLS]]]
    local kind=$1 file=$2 version=$3 x=$work/view
    rm -rf "$x" && mkdir -p "$x"
    case $kind in
    deb)
        # The control file whole, a field a line as dpkg shows it; the size,
        # which the compiler decides, aside; and the home page last, as
        # (none) where there is none, as rpm shows the RPM's.
        dpkg-deb -f "$file" | sed '/^$/d; /^Homepage:/d; s/^Installed-Size: [0-9]*$/Installed-Size: {{size}}/; s/^/field /'
        homepage=$(dpkg-deb -f "$file" Homepage)
        echo "field Homepage: ${homepage:-(none)}"
        # The root, which some packers list as ./, is no member of its own.
        dpkg-deb -c "$file" | awk '$6 != "./" { print $1, $2, $3, $6 }' | members
        dpkg-deb -x "$file" "$x"
        program_needs "$x/usr/bin/argop"
        ;;
    rpm)
        rpm -qp --qf 'field Name: %{NAME}\nfield Version: %{VERSION}\nfield Release: %{RELEASE}\nfield Arch: %{ARCH}
field License: %{LICENSE}\nfield Summary: %{SUMMARY}\nfield URL: %{URL}\nfield Group: %{GROUP}\nfield Vendor: %{VENDOR}
field Packager: %{PACKAGER}\n%|PREFIXES?{[field Prefix: %{PREFIXES}\n]}:{field Prefix: (none)\n}|' "$file"
        rpm -qp --qf '%{DESCRIPTION}\n' "$file" | sed 's/^/field Description| /'
        rpm -qp --changelog "$file" | python3 "$here/record.py" changelog rpm "$here/../.." | sed 's/^/field Changelog| /'
        rpm -qp --requires "$file" | sed 's/^/field Requires: /'
        rpm -qp --provides "$file" | sed 's/^/field Provides: /'
        rpm -qp --conflicts "$file" | sed 's/^/field Conflicts: /'
        rpm -qp --qf '[%{FILEMODES:perms} %{FILEUSERNAME}/%{FILEGROUPNAME} %{FILESIZES} %{FILENAMES} %{FILEFLAGS:fflags}\n]' "$file" | members
        (cd "$x" && rpm2cpio "$file" | cpio -idm --quiet)
        program_needs "$x/usr/bin/argop"
        ;;
    tarball)
        # tar and git archive make the top folder the first entry.
        tar --quoting-style=literal -tzf "$file" >"$work/entries"
        echo "first entry: $(head -1 "$work/entries")"
        tar --quoting-style=literal -tvzf "$file" | awk '{ print $1, $2, $3, $6 }' | members
        tar -xzf "$file" -C "$x"
        ;;
    zip)
        unzip -Z "$file" | awk '$1 ~ /^[-d]/ { print $1, "-", $4, $NF }' | members
        unzip -q "$file" -d "$x"
        ;;
    program)
        # The program as the release file holds it, at PATH in it.
        unpack "$file" "$x"
        program_view "$x/$5" "$4" "${@:6}"
        return
        ;;
    sbom)
        # A file whose record is its SBOM alone: the debug file.
        python3 "$here/record.py" sbom "$file"
        return
        ;;
    esac
    python3 "$here/record.py" texts "$x" "$here/licences.sha256" "$here/../.."
    python3 "$here/record.py" sbom "$file"
}

# A release file unpacked as its packer packed it, modes and owners kept,
# and packed again the same way: what a faulty build would have made.
unpack() { # FILE DIR
    case $1 in
    *.deb) dpkg-deb -R "$1" "$2" ;;
    *.rpm) (cd "$2" && rpm2cpio "$1" | cpio -idm --quiet) ;;
    *.zip) unzip -q "$1" -d "$2" ;;
    *) tar --same-owner -xpzf "$1" -C "$2" ;;
    esac
}
repack() { # DIR FILE ORIGINAL
    case $2 in
    *.rpm)
        # rpmbuild packs the tree again under the original's header: its
        # fields, its changelog, and its files with their doc and licence
        # flags, each with the mode that it has in the tree now.
        local rpmspec=$work/repack.rpmspec flags perms path
        {
            # The tags that the original has, but those that a case gives
            # anew in $work/header-tags, "TAG: VALUE" a line, or takes away,
            # "TAG:".
            touch "$work/header-tags"
            rpm -qp --qf 'Name: %{NAME}\nVersion: %{VERSION}\nRelease: %{RELEASE}\nSummary: %{SUMMARY}
License: %{LICENSE}\nGroup: %{GROUP}\n%|URL?{URL: %{URL}\n}|%|PACKAGER?{Packager: %{PACKAGER}\n}|%|VENDOR?{Vendor: %{VENDOR}\n}|[Prefix: %{PREFIXES}\n]' "$3" |
                awk -F': ' -v given="$(cut -d: -f1 "$work/header-tags" | tr '\n' ' ')" 'index(" " given, " " $1 " ") == 0'
            grep -v ':$' "$work/header-tags" || true
            echo 'AutoReqProv: no'
            rpm -qp --requires "$3" | grep -v '^rpmlib(' | sed 's/^/Requires: /' || true
            rpm -qp --conflicts "$3" | sed 's/^/Conflicts: /'
            # What rpm's generators provided (a debuginfo package's build
            # ID), which AutoReqProv: no would drop; rpmbuild provides the
            # package's own name itself.
            rpm -qp --provides "$3" | grep -v "^$(rpm -qp --qf '%{NAME}' "$3")[ (]" | sed 's/^/Provides: /' || true
            echo '%define debug_package %{nil}'
            echo '%define __os_install_post %{nil}'
            echo '%define _build_id_links none'
            echo '%description'
            rpm -qp --qf '%{DESCRIPTION}\n' "$3"
            # rpmbuild empties the build root before %install.
            echo '%prep'
            echo "mv \"\$RPM_BUILD_ROOT\" '$work/kept-root'"
            echo '%install'
            echo "rm -rf \"\$RPM_BUILD_ROOT\" && mv '$work/kept-root' \"\$RPM_BUILD_ROOT\""
            echo '%files'
            echo '%defattr(-,root,root,-)'
            rpm -qp --qf '[%{FILEFLAGS:fflags}|%{FILEMODES:perms}|%{FILENAMES}\n]' "$3" |
                while IFS='|' read -r flags perms path; do
                    [[ -e $1$path ]] || continue
                    if [[ $perms == d* ]]; then
                        echo "%dir $path"
                    elif [[ $flags == *l* ]]; then
                        echo "%license $path"
                    elif [[ $flags == *d* ]]; then
                        echo "%doc $path"
                    else
                        echo "$path"
                    fi
                done
            echo '%changelog'
            rpm -qp --changelog "$3"
        } >"$rpmspec"
        rpmbuild -bb --quiet --define "_topdir $work/rpmbuild" --define "_rpmdir $work/rpms" \
            --define '_buildhost reproducible' --buildroot "$1" \
            --target "$(rpm -qp --qf '%{ARCH}' "$3")" "$rpmspec" >"$work/rpmbuild.log" 2>&1 || {
            cat "$work/rpmbuild.log" >&2
            exit 2
        }
        mv "$work"/rpms/*/*.rpm "$2"
        ;;
    *.deb)
        (cd "$1" && find . -path ./DEBIAN -prune -o -type f -printf '%P\n' | LC_ALL=C sort | xargs -r md5sum) \
            >"$1/DEBIAN/md5sums"
        dpkg-deb --root-owner-group -b "$1" "$2" >/dev/null
        ;;
    *.zip)
        python3 - "$1" "$2" <<'PY'
import os, sys, zipfile
top, out = sys.argv[1:3]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    # Files only, as CPack's zip holds them: their folders are in their paths.
    for root, dirs, files in os.walk(top):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            z.write(path, os.path.relpath(path, top))
PY
        ;;
    *) (cd "$1" && tar --sort=name --owner=root:0 --group=root:0 -czf "$2" -- *) ;;
    esac
}

# The first file under DIR whose name is one of NAMES.
first_named() { # DIR NAME...
    local dir=$1 name found
    shift
    for name; do
        found=$(find "$dir" -name "$name" -type f | LC_ALL=C sort | head -1)
        [[ -n $found ]] && { echo "$found"; return; }
    done
    echo "nothing named $* to break in the release file" >&2
    exit 2
}

# A copy of a PE program whose header no longer says that it uses
# addresses above 2 GB, as a link without --large-address-aware leaves it.
not_large_address_aware() { # PROGRAM COPY
    python3 - "$1" "$2" <<'PY'
import struct, sys
image = bytearray(open(sys.argv[1], "rb").read())
characteristics = struct.unpack_from("<I", image, 0x3C)[0] + 4 + 18
flags = struct.unpack_from("<H", image, characteristics)[0]
struct.pack_into("<H", image, characteristics, flags & ~0x20)
open(sys.argv[2], "wb").write(image)
PY
}

# A copy of FILE with one thing broken, WHAT (NAME, or NAME=ARGUMENT), at
# COPY.
break_copy() { # WHAT FILE COPY
    local what=${1%%=*} argument=${1#*=} x=$work/unpacked target
    if [[ $what == checksum-names-another ]]; then
        # The file is whole; its checksum file names a copy of it.
        cp "$2" "$3"
        cp "$2" "${3%/*}/another-file"
        (cd "${3%/*}" && sha256sum another-file >"${3##*/}.sha256")
        return
    fi
    if [[ $what == sbom-* ]]; then
        # The file is whole; the SBOM beside it is not.
        cp "$2" "$3"
        python3 - "$2.spdx.json" "$3.spdx.json" "$what" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
what = sys.argv[3]
if what == "sbom-of-another-file":
    for p in doc["packages"]:
        for c in p.get("checksums", []):
            c["checksumValue"] = "0" * 64
elif what == "sbom-without-a-component":
    # The last of the components, and its relationship.
    dropped = [p for p in doc["packages"] if p.get("primaryPackagePurpose") == "LIBRARY"][-1]
    doc["packages"].remove(dropped)
    doc["relationships"] = [r for r in doc["relationships"] if dropped["SPDXID"] not in r.values()]
elif what == "sbom-of-another-version":
    [p for p in doc["packages"] if p.get("primaryPackagePurpose") == "LIBRARY"][-1]["versionInfo"] = "0.0-0"
elif what == "sbom-of-another-licence":
    doc["packages"][1]["licenseDeclared"] = "MIT"
elif what == "sbom-of-another-purl":
    doc["packages"][1]["externalRefs"][0]["referenceLocator"] = "pkg:deb/debian/other@1.0"
elif what == "sbom-of-another-supplier":
    doc["packages"][1]["supplier"] = "Organization: Someone Else"
elif what == "sbom-of-a-runtime-dependency":
    # The shared C library as a dependency at run time, as SPDX 2.2's
    # readers took it, not the library that argop dynamically links.
    dynamic = [r for r in doc["relationships"] if r["relationshipType"] == "DYNAMIC_LINK"]
    if not dynamic:
        sys.exit("check.sh: the SBOM names no DYNAMIC_LINK to break")
    for r in dynamic:
        r.update(spdxElementId=r["relatedSpdxElement"], relationshipType="RUNTIME_DEPENDENCY_OF",
                 relatedSpdxElement=r["spdxElementId"])
elif what == "sbom-of-another-tool-version":
    [p for p in doc["packages"] if p["SPDXID"] == "SPDXRef-Tool-compiler"][0]["versionInfo"] = "0.0-0"
elif what == "sbom-not-spdx":
    del doc["spdxVersion"]
    doc["packages"][0]["SPDXID"] = "not an SPDX id"
else:
    sys.exit("check.sh: nothing to break called " + what)
json.dump(doc, open(sys.argv[2], "w"), indent=2)
PY
        return
    fi
    case $2 in
    *.deb | *.rpm | *.zip | *.tar.gz) ;;
    *.debug)
        # Debug information that names its sources in a compile folder of
        # its own, as a build whose compile folder kept its name writes it;
        # a name as short as ".", which debugedit can write in place even
        # where the compiler wrote the folder's name inline.
        [[ $what == compiled-in-another-folder ]] || { echo "check.sh: a debug file can only be broken as compiled-in-another-folder" >&2; exit 2; }
        cp "$2" "$3"
        debugedit -b . -d x "$3"
        return
        ;;
    *.txt)
        # A record of tests/release/records/: its first line without the
        # first field after its section, as a hand's edit can leave it; or
        # what it holds of its programs' headers, another program's.
        case $what in
        record-line-without-a-field)
            perl -pe 'if (!/^#/ && !$done++) { s/^((?:\[[^\]]*\] )?\S+) \S+ /$1 / or die "no line with a field to leave out\n" }' "$2" >"$3"
            ;;
        record-of-another-program)
            sed -E 's/^((\[[^]]*\] )?([a-z-]+-)?program (linked|stack|RELRO|imports|flags): ).*/\1another program/' "$2" >"$3"
            ;;
        *) echo "check.sh: a record can only be broken as record-line-without-a-field or record-of-another-program" >&2; exit 2 ;;
        esac
        return
        ;;
    *)
        # A program, not a package: the copy itself is what is broken, or,
        # for a PE program, its header's promise of addresses above 2 GB
        # taken back, as a link without --large-address-aware leaves it.
        if [[ $what == not-large-address-aware ]]; then
            not_large_address_aware "$2" "$3"
            return
        fi
        [[ $what == program-fails ]] || { echo "check.sh: a program can only be broken as program-fails or not-large-address-aware" >&2; exit 2; }
        printf '#!/bin/sh\nexit 1\n' >"$3"
        chmod +x "$3"
        return
        ;;
    esac
    mkdir -p "$x"
    unpack "$2" "$x"
    case $what in
    faithfully-repacked) ;;
    program-needs-glibc-2.35)
        # The packaged program as libgcc_eh's unwinder would link it, asking
        # the C library for _dl_find_object: its newest version one above.
        python3 - "$x/usr/bin/argop" <<'PY'
import sys
image = open(sys.argv[1], "rb").read()
assert b"GLIBC_2.34\0" in image
open(sys.argv[1], "wb").write(image.replace(b"GLIBC_2.34\0", b"GLIBC_2.35\0"))
PY
        ;;
    notices-cut)
        target=$(first_named "$x" THIRD-PARTY-NOTICES.txt)
        head -n "$(($(wc -l <"$target") / 2))" "$target" >"$work/cut" && cat "$work/cut" >"$target"
        ;;
    notices-of-another-package)
        # What a table written by hand for another target says.
        sed -i 's/^    from:     [^ ,]*/    from:     libc6-dev-other-cross/' "$(first_named "$x" THIRD-PARTY-NOTICES.txt)"
        ;;
    licence-emptied) : >"$(first_named "$x" LICENSE LICENSE.txt)" ;;
    copyright-emptied) : >"$(first_named "$x" copyright)" ;;
    manifest-names-another-machine)
        # Another machine's name of the same length, so that the resource
        # keeps its size.
        perl -pi -e 's/processorArchitecture="x86"/processorArchitecture="arm"/g;
                     s/processorArchitecture="amd64"/processorArchitecture="arm64"/g' "$(first_named "$x" argop.exe)"
        ;;
    licence-swapped) cat "$(first_named "$x" GPL-3.txt)" >"$(first_named "$x" LGPL-2.1.txt)" ;;
    man-emptied) gzip -n </dev/null >"$(first_named "$x" argop.1.gz)" ;;
    man-with-a-marker-left)
        target=$(first_named "$x" argop.1.gz)
        { zcat "$target" && echo '@END@'; } | gzip -n9 >"$work/page.gz" && cat "$work/page.gz" >"$target"
        ;;
    changelog-reworded)
        # A change in the Debian changelog that CHANGELOG.md does not say.
        target=$(first_named "$x" changelog.gz)
        zcat "$target" | sed '0,/^    - /s//    - Not: /' | gzip -n9 >"$work/page.gz" && cat "$work/page.gz" >"$target"
        ;;
    readme-emptied) : >"$(first_named "$x" README.txt)" ;;
    page-sentence-left-out)
        # The page no longer says what the operation computes.
        target=$(first_named "$x" argop.1.gz README.txt)
        if [[ $target == *.gz ]]; then
            zcat "$target" | sed 's/^The operation in this build .*/The operation./' | gzip -n9 >"$work/page.gz"
            cat "$work/page.gz" >"$target"
        else
            sed -i 's/^The operation in this build [^\r]*/The operation./' "$target"
        fi
        ;;
    example-of-another-answer)
        # The first line of the examples that the program wrote, another
        # answer after its tab.
        target=$(first_named "$x" argop.1.gz README.txt)
        if [[ $target == *.gz ]]; then
            zcat "$target" | perl -pe 's/:\t.*/:\tanother/ if /:\t/ && !$done++' | gzip -n9 >"$work/page.gz"
            cat "$work/page.gz" >"$target"
        else
            perl -pi -e 's/:\t[^\r]*/:\tanother/ if /:\t/ && !$done++' "$target"
        fi
        ;;
    doc-missing) rm "$(first_named "$x" hardening.md)" ;;
    readme-of-an-old-version)
        target=$(first_named "$x" README.md README.txt THIRD-PARTY-NOTICES.txt)
        sed -i '0,/argop/s//argop 1.0.0/' "$target"
        ;;
    readme-word-changed) perl -pi -e 's/\bargop\b/argops/ if !$done++' "$(first_named "$x" README.txt README.md)" ;;
    man-sentence-inverted)
        target=$(first_named "$x" argop.1.gz)
        zcat "$target" | sed 's/is linked statically/is linked dynamically/' | gzip -n9 >"$work/page.gz"
        cat "$work/page.gz" >"$target"
        ;;
    notices-of-another-glibc)
        sed -i -E 's/(source package glibc) [^ ,]+/\1 2.0-1/' "$(first_named "$x" THIRD-PARTY-NOTICES.txt)"
        ;;
    notices-reworded) sed -i '0,/ program /s// programme /' "$(first_named "$x" THIRD-PARTY-NOTICES.txt)" ;;
    notices-of-another-holder)
        sed -i '0,/Copyright (C) [0-9]*/s//Copyright (C) 2001 Someone Else/' "$(first_named "$x" THIRD-PARTY-NOTICES.txt)"
        ;;
    notices-without-a-start-file)
        sed -i 's/^\(    linked: .*\) crti\.o/\1/' "$(first_named "$x" THIRD-PARTY-NOTICES.txt)"
        ;;
    copyright-licence-of-another-text)
        # The GPL-2.0 paragraph's name over the GPL-3.0 paragraph's text.
        target=$(first_named "$x" copyright)
        awk 'BEGIN { RS = ""; ORS = "\n\n" } { p[NR] = $0 } /^License: GPL-3/ { three = $0 }
             END { for (i = 1; i <= NR; i++) { if (p[i] ~ /^License: GPL-2/) { sub(/^[^\n]*\n/, "", three); p[i] = "License: GPL-2+ with GCC-exception-2.0 exception\n" three } print p[i] } }' \
            "$target" >"$work/copyright"
        cat "$work/copyright" >"$target"
        ;;
    of-another-version)
        # Built-Using, the notices and the SBOM all naming a GCC that was
        # not linked.
        sed -i -E '/^Built-Using:/s/(gcc-[0-9]+) \(= [^)]*\)/\1 (= 2.0-1)/' "$x/DEBIAN/control"
        sed -i -E 's/(source package gcc-[0-9]+) [^ ,]+/\1 2.0-1/' "$(first_named "$x" THIRD-PARTY-NOTICES.txt)"
        ;;
    readme-of-another-runtime)
        # What a readme of another runtime says, in a mingw-w64 build's zip.
        perl -0pi -e 's/imports only KERNEL32\.dll,\s+msvcrt\.dll and ADVAPI32\.dll/imports only KERNEL32.dll/' \
            "$(first_named "$x" README.txt)"
        ;;
    readme-bare-lf) target=$(first_named "$x" README.txt) && tr -d '\r' <"$target" >"$work/lf" && cat "$work/lf" >"$target" ;;
    copyright-without-a-licence-paragraph)
        # The stand-alone paragraph of argop's own licence, gone.
        target=$(first_named "$x" copyright)
        awk 'BEGIN { RS = ""; ORS = "\n\n" } !/^License: Expat\n/' "$target" >"$work/copyright"
        cat "$work/copyright" >"$target"
        ;;
    copyright-without-a-files-paragraph)
        # The first Files paragraph after that of every file, gone: one that
        # .reuse/dep5 holds.
        target=$(first_named "$x" copyright)
        awk 'BEGIN { RS = ""; ORS = "\n\n" } /^Files: / && !/^Files: \*\n/ && !done { done = 1; next } 1' "$target" >"$work/copyright"
        cat "$work/copyright" >"$target"
        ;;
    copyright-without-the-c-library)
        printf '%s\n' 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
            '' 'Files: *' 'Copyright: 2026 argop developers' 'License: Expat' >"$(first_named "$x" copyright)"
        ;;
    program-fails) printf '#!/bin/sh\nexit 1\n' >"$(first_named "$x" argop argop.exe)" ;;
    not-large-address-aware)
        target=$(first_named "$x" argop.exe)
        not_large_address_aware "$target" "$work/argop.exe" && cat "$work/argop.exe" >"$target"
        ;;
    program-built-without-the-canary)
        # The program of a build whose report() has no canary, ARGUMENT
        # (built -fno-stack-protector), in the packaged one's place.
        [[ -f $argument ]] || { echo "check.sh: program-built-without-the-canary=PROGRAM needs the program" >&2; exit 2; }
        cat "$argument" >"$(first_named "$x" argop)"
        ;;
    notices-naming-another-program)
        sed -i -E 's/(in this release file, )[^,]+,/\1another\/argop,/' "$(first_named "$x" THIRD-PARTY-NOTICES.txt)"
        ;;
    notices-with-a-holds-marker-left)
        # A part for what a program may hold, its opening marker kept, as
        # a template's that notices.cmake did not read leaves it.
        target=$(first_named "$x" THIRD-PARTY-NOTICES.txt)
        sed -i '0,/^What each licence asks of a binary distribution/s//@IF HOLDS static LGPL-2.1@\n&/' "$target"
        grep -q '^@IF HOLDS static LGPL-2.1@$' "$target"
        ;;
    mode-changed) chmod 0640 "$(first_named "$x" argop.1.gz README.txt '*.debug')" ;;
    debug-of-another-build)
        # The debug file of another build where this one's lies: the last
        # byte of its build ID changed.
        target=$(first_named "$x" '*.debug')
        read -r offset size < <(readelf -SW "$target" 2>/dev/null | sed -n 's/^ *\[ *[0-9]*\] \.note\.gnu\.build-id  *[A-Z]*  *[0-9a-f]*  *\([0-9a-f]*\)  *\([0-9a-f]*\) .*/\1 \2/p')
        python3 - "$target" $((16#$offset + 16#$size - 1)) <<'PY'
import sys
path, at = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, "rb").read())
data[at] ^= 0xFF
open(path, "wb").write(data)
PY
        ;;
    file-missing) rm "$(first_named "$x" argop.1.gz README.txt LICENSE)" ;;
    built-using-dropped) sed -i '/^Built-Using:/d' "$x/DEBIAN/control" ;;
    built-using-of-another-version) sed -i '/^Built-Using:/s/\(gcc-[0-9]*\) (= [^)]*)/\1 (= 2.0-1)/' "$x/DEBIAN/control" ;;
    depends-dropped) sed -i '/^Depends:/d' "$x/DEBIAN/control" ;;
    # The RPM's header as CPack makes it by default, one tag at a time.
    rpm-relocatable) echo 'Prefix: /usr' >"$work/header-tags" ;;
    rpm-with-a-group) echo 'Group: unknown' >"$work/header-tags" ;;
    rpm-with-a-vendor) echo 'Vendor: argop developers' >"$work/header-tags" ;;
    rpm-with-a-packager) echo 'Packager: argop CI <ci@argop.invalid>' >"$work/header-tags" ;;
    homepage-other-than-given)
        # The home page taken away where the build gave one, and given
        # where it gave none.
        if [[ $2 == *.rpm ]]; then
            if [[ $(rpm -qp --qf '%{URL}' "$2") == "(none)" ]]; then
                echo 'URL: https://argop.example.org/' >"$work/header-tags"
            else
                echo 'URL:' >"$work/header-tags"
            fi
        elif grep -q '^Homepage:' "$x/DEBIAN/control"; then
            sed -i '/^Homepage:/d' "$x/DEBIAN/control"
        else
            sed -i '/^Package:/a Homepage: https://argop.example.org/' "$x/DEBIAN/control"
        fi
        ;;
    *)
        echo "check.sh: nothing to break called $what" >&2
        exit 2
        ;;
    esac
    repack "$x" "$3" "$2"
    # The checksum file and the SBOM written anew, as the faulty build
    # would write them for what it made.
    (cd "${3%/*}" && sha256sum "${3##*/}" >"${3##*/}.sha256")
    if [[ -e $2.spdx.json ]]; then
        python3 - "$2.spdx.json" "$3" "$what" <<'PY'
import hashlib, json, sys
doc = json.load(open(sys.argv[1]))
sha = hashlib.sha256(open(sys.argv[2], "rb").read()).hexdigest()
for p in doc["packages"]:
    for c in p.get("checksums", []):
        doc["documentNamespace"] = doc["documentNamespace"].replace(c["checksumValue"], sha)
        c["checksumValue"] = sha
    if sys.argv[3] == "of-another-version" and p["name"].startswith("gcc-"):
        p["versionInfo"] = "2.0-1"
json.dump(doc, open(sys.argv[2] + ".spdx.json", "w"), indent=2)
PY
    fi
}

# TEXT as an extended regular expression that matches it alone: a file's
# name, whose version may hold a "+".
literally() { # TEXT
    sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$1"
}

# CHECK ARGS... must fail, not skip, saying something that matches MESSAGE
# (an extended regular expression).
must_fail() { # MESSAGE CHECK ARGS...
    local message=$1 status=0
    shift
    "$0" "$@" >"$work/said" 2>&1 || status=$?
    cat "$work/said"
    if ((status == 0 || status == 77)); then
        echo "$1 passed what it should fail (status $status)" >&2
        exit 1
    fi
    if ! grep -qE -- "$message" "$work/said"; then
        echo "$1 failed, but said nothing that matches: $message" >&2
        exit 1
    fi
}

check=$1
shift
case $check in
fails) # MESSAGE CHECK ARGS...
    # A negative case on a program built to lack what the check looks for.
    must_fail "$@"
    echo "$2 fails it, and says so"
    ;;
broken) # BREAK FILE COPY SAYS CHECK ARGS...
    # A negative case: CHECK ARGS, which read COPY, a copy of FILE with one
    # thing broken (BREAK), must fail, saying what matches SAYS (an
    # extended regular expression). SAYS "-", for a copy repacked with
    # nothing broken, must pass: what the cases repack passes as long as
    # nothing is broken, so that they fail for what they break.
    what=$1 file=$2 copy=$3 says=$4
    shift 4
    rm -rf "${copy%/*}"
    mkdir -p "${copy%/*}"
    trap 'rm -rf "$work" "${copy%/*}"' EXIT
    break_copy "$what" "$file" "$copy"
    if [[ $says == - ]]; then
        if ! "$0" "$@"; then
            echo "$1 failed a copy of ${file##*/} repacked with nothing broken" >&2
            exit 1
        fi
        echo "$1 passes a copy of ${file##*/} repacked with nothing broken"
    else
        must_fail "$says" "$@"
        echo "$1 fails a copy of ${file##*/} with ${what%%=*}, and says so"
    fi
    ;;
checksums) # FILE...
    # Each checksum file names its own file, and no other.
    for path; do
        cd "${path%/*}"
        file=${path##*/}
        named=$(awk '{ sub(/^\*/, "", $2); print $2 }' "$file.sha256" | tr '\n' ' ')
        if [[ $named != "$file " ]]; then
            echo "$file.sha256 names ${named:-nothing}, not $file alone" >&2
            exit 1
        fi
        sha256sum -c "$file.sha256"
    done
    ;;
with-throwaway-key) # COMMAND...
    # COMMAND with a signing key made for it alone, in a GnuPG home of its
    # own that goes with it: ARGOP_SIGNING_KEY is its fingerprint, and
    # SIGNER_KEYRING the file of its public key, as a user is given it.
    export GNUPGHOME=$work/gnupg
    mkdir -m 0700 "$GNUPGHOME"
    trap 'gpgconf --kill all >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
    gpg --batch --quiet --passphrase '' --quick-gen-key 'argop test signer <test@argop.invalid>' ed25519 sign never
    ARGOP_SIGNING_KEY=$(gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')
    SIGNER_KEYRING=$work/signer.gpg
    gpg --batch --export "$ARGOP_SIGNING_KEY" >"$SIGNER_KEYRING"
    export ARGOP_SIGNING_KEY SIGNER_KEYRING
    "$@"
    ;;
signed-checksums) # SCRIPT CMAKE DIR FILE...
    # The checksum list, made by the release step from copies of FILEs in
    # a folder of their own and signed with a throwaway key: it verifies
    # as a user verifies it, and fails once a file, or the list, is changed.
    if [[ -z ${SIGNER_KEYRING:-} ]]; then
        "$0" with-throwaway-key "$0" signed-checksums "$@"
        exit
    fi
    script=$1 cmake=$2 dir=$3
    shift 3
    "$0" checksum-list "$script" "$cmake" "$dir" "$work/release" "$ARGOP_SIGNING_KEY" "$@"
    "$0" verify-checksums "$work/release" "$SIGNER_KEYRING"
    cp -r "$work/release" "$work/changed-file"
    printf 'x' >>"$work/changed-file/$1"
    must_fail "$(literally "$1"): FAILED" verify-checksums "$work/changed-file" "$SIGNER_KEYRING"
    cp -r "$work/release" "$work/changed-list"
    first=$(head -c 1 "$work/changed-list/SHA256SUMS")
    sed -i "1s/^./$([[ $first == 0 ]] && echo 1 || echo 0)/" "$work/changed-list/SHA256SUMS"
    must_fail "BAD signature" verify-checksums "$work/changed-list" "$SIGNER_KEYRING"
    cp -r "$work/release" "$work/unlisted"
    cp "$work/release/$1" "$work/unlisted/$1.copy"
    must_fail "names no $(literally "$1.copy")" verify-checksums "$work/unlisted" "$SIGNER_KEYRING"
    # A list that names a checksum file, which the release step leaves out,
    # signed as the step would sign it.
    cp -r "$work/release" "$work/lists-more"
    (cd "$work/lists-more" && sha256sum "$1.sha256" >>SHA256SUMS &&
        gpg --batch --yes --armor --local-user "$ARGOP_SIGNING_KEY" --output SHA256SUMS.asc --detach-sign SHA256SUMS)
    must_fail "SHA256SUMS lists $(literally "$1.sha256"), which the release leaves out" verify-checksums "$work/lists-more" "$SIGNER_KEYRING"
    echo "SHA256SUMS lists $# files and verifies with its signer's key; a changed file, a changed list, an unlisted file and a list that names a checksum file fail"
    ;;
checksum-list) # SCRIPT CMAKE DIR OUT KEY FILE...
    # The release step's list, and its signature with KEY where one is
    # given, over copies of FILEs in OUT.
    script=$1 cmake=$2 dir=$3 out=$4 key=$5
    shift 5
    mkdir -p "$out"
    # Each with its checksum file, which the list leaves out.
    for file; do
        cp "$dir/$file" "$out/"
        [[ ! -e $dir/$file.sha256 ]] || cp "$dir/$file.sha256" "$out/"
    done
    "$cmake" -DSTEP=checksums -DDIR="$out" -DKEY="$key" -DGPG="$(type -P gpg)" -P "$script"
    ;;
verify-checksums) # DIR KEYRING
    # As a user checks a release: the signature of the list with the
    # signer's public key, then each file against the list; and every
    # release file in DIR is in the list.
    cd "$1"
    gpgv --keyring "$2" SHA256SUMS.asc SHA256SUMS
    sha256sum --strict -c SHA256SUMS
    find . -type f ! -name SHA256SUMS ! -name SHA256SUMS.asc ! -name '*.sha256' ! -path './_CPack_Packages/*' \
        -printf '%P\n' | LC_ALL=C sort >"$work/present"
    sed 's/^[0-9a-f]*  //' SHA256SUMS >"$work/listed"
    # The list leaves out itself, its signature, the checksum files and
    # cpack's staging folder.
    extra=$(grep -E '(^|/)SHA256SUMS(\.asc)?$|\.sha256$|^_CPack_Packages/' "$work/listed" | head -1) || true
    if [[ -n $extra ]]; then
        echo "SHA256SUMS lists $extra, which the release leaves out" >&2
        exit 1
    fi
    unlisted=$(LC_ALL=C comm -23 "$work/present" "$work/listed")
    if [[ -n $unlisted ]]; then
        echo "SHA256SUMS names no $unlisted" >&2
        exit 1
    fi
    echo "SHA256SUMS.asc verifies, and SHA256SUMS checks every one of the $(wc -l <"$work/listed") release files in $1"
    ;;
corresponding-source) # FETCH LIST CMAKE TARBALL
    # corresponding-source against a local archive, a folder of source
    # packages made here with its Sources index, as apt reads one: it
    # fetches the source of what a record holds statically under the LGPL,
    # with another licence too, and of the package that built it, and
    # nothing else; it checks each file against its .dsc; and it moves into
    # the release the held-back tarballs whose own notices name sources
    # that are beside them, and no other. TARBALL gives the notices that
    # the copies are made from.
    fetch=$1 list=$2 cmake=$3 tarball=$4
    archive=$work/archive release=$work/packages held=$work/packages-unpublished
    mkdir -p "$archive" "$release" "$held"
    for package in fakelibc=2.0 fakecross=5 fakegcc=1 fakeshared=3; do
        name=${package%=*} version=${package#*=}
        mkdir -p "$work/$name/debian/source"
        echo '3.0 (native)' >"$work/$name/debian/source/format"
        printf 'Source: %s\nMaintainer: A Tester <tester@argop.invalid>\n\nPackage: %s\nArchitecture: any\n' \
            "$name" "$name" >"$work/$name/debian/control"
        printf '%s (%s) unstable; urgency=low\n\n  * A test.\n\n -- A Tester <tester@argop.invalid>  Thu, 01 Jan 2026 00:00:00 +0000\n' \
            "$name" "$version" >"$work/$name/debian/changelog"
        echo "the source of $name" >"$work/$name/README"
        (cd "$archive" && dpkg-source -b "$work/$name" >/dev/null 2>&1)
    done
    (cd "$archive" && dpkg-scansources . >Sources 2>/dev/null)
    echo "deb-src [trusted=yes] file:$archive ./" >"$work/sources.list"
    # The record: a C library under a composite licence of the LGPL, built
    # by a cross package's own source; a runtime under the GPL with its
    # exception; a shared library under the LGPL, which the program needs
    # at run time and does not hold.
    {
        printf 'fakelibc\t2.0\tstatic\tA C library\tLGPL-2.1-or-later AND GPL-2.0\tfakelibc-dev-cross=2.0cross1\tlibc.a(3)\tIts holders\tdebian\tfakecross=5\tlibc.a(3)|static|fakelibc-dev-cross=2.0cross1|LGPL-2.1-or-later AND GPL-2.0\n'
        printf 'fakegcc\t1\tstatic\tA runtime\tGPL-3.0-or-later WITH GCC-exception-3.1\tfakegcc-dev=1\tlibgcc.a(1)\tIts holders\tdebian\t-\tlibgcc.a(1)|static|fakegcc-dev=1|GPL-3.0-or-later WITH GCC-exception-3.1\n'
        printf 'fakeshared\t3\tdynamic\tA shared library\tLGPL-2.1-or-later\tfakeshared=3\tlibfake.so\tIts holders\tdebian\t-\tlibfake.so|dynamic|fakeshared=3|LGPL-2.1-or-later\n'
    } >"$work/record"
    # Held-back tarballs, their notices this build's own with another C
    # library: one whose sources the archive holds; one whose C library it
    # does not, and whose SBOM is gone; one whose notices name no record.
    top=$(tar -tzf "$tarball" | sed -n 1p) top=${top%%/*}
    tar -xzf "$tarball" -C "$work" "$top/THIRD-PARTY-NOTICES.txt"
    notices=$work/$top/THIRD-PARTY-NOTICES.txt
    grep -q '^    source:   the Debian source package glibc ' "$notices" || {
        echo "$tarball's notices name no glibc as their source" >&2
        exit 1
    }
    held() { # NAME [SED-SCRIPT | -]
        mkdir -p "$work/$1/$1"
        if [[ $2 == - ]]; then
            awk '/^What this program holds/ { print; print "---"; print ""; print "  (This build made no record of what it linked: dpkg, which names the"; print "  files'"'"' packages, was not found.)"; print ""; skip = 1; next }
                 /^What each licence asks/ { skip = 0 } !skip' "$notices" >"$work/$1/$1/THIRD-PARTY-NOTICES.txt"
        else
            sed "$2" "$notices" >"$work/$1/$1/THIRD-PARTY-NOTICES.txt"
        fi
        tar -czf "$held/$1.tar.gz" -C "$work/$1" "$1"
        (cd "$held" && sha256sum "$1.tar.gz" >"$1.tar.gz.sha256" && echo '{}' >"$1.tar.gz.spdx.json" &&
            echo debug >"$1.debug" && sha256sum "$1.debug" >"$1.debug.sha256")
    }
    # The cross targets' notices name the package that built their C
    # library: the fixture's name fakecross alone.
    held argop-1-linux-whole '/^    built by: /d; s/the Debian source package glibc [^ ]*$/the Debian source package fakelibc 2.0/
        s/^    source:   the Debian source package fakelibc 2[.]0$/&\n    built by: the Debian source package fakecross 5/'
    held argop-1-linux-elsewhere '/^    built by: /d; s/the Debian source package glibc [^ ]*$/the Debian source package otherlibc 9/'
    rm "$held/argop-1-linux-elsewhere.tar.gz.spdx.json"
    held argop-1-linux-unrecorded -
    grep -q 'built by: the Debian source package fakecross 5' "$work/argop-1-linux-whole/argop-1-linux-whole/THIRD-PARTY-NOTICES.txt"
    run_fetch() {
        "$cmake" -DRECORD="$work/record" -DOUT="$release/corresponding-source" -DWORK="$work/apt" -DDIR="$release" \
            -DHELD="$held" -DSOURCES="$work/sources.list" -DSTEP=sources -P "$fetch"
    }
    run_list() { "$cmake" -DSTEP=checksums -DDIR="$release" -DKEY= -P "$list"; }
    # COMMAND... must fail, saying MESSAGE.
    refuses() { # MESSAGE COMMAND...
        local message=$1
        shift
        if "$@" >"$work/refused" 2>&1; then
            cat "$work/refused"
            echo "this passed, which should have failed saying: $message" >&2
            exit 1
        fi
        tr -s ' \n' ' ' <"$work/refused" | grep -oE -- "$message" || {
            cat "$work/refused" >&2
            echo "this failed without saying: $message" >&2
            exit 1
        }
    }
    run_fetch >"$work/fetch.log" 2>&1 || { cat "$work/fetch.log" >&2; exit 1; }
    cat "$work/fetch.log"
    for wanted in fakelibc_2.0/fakelibc_2.0.dsc fakelibc_2.0/fakelibc_2.0.tar.xz fakecross_5/fakecross_5.dsc; do
        [[ -f $release/corresponding-source/$wanted && ! -L $release/corresponding-source/$wanted ]] || {
            echo "corresponding-source did not fetch $wanted as a file of its own" >&2
            exit 1
        }
    done
    for unwanted in fakegcc_1 fakeshared_3; do
        if [[ -e $release/corresponding-source/$unwanted ]]; then
            echo "corresponding-source fetched $unwanted, which the program does not hold under the LGPL" >&2
            exit 1
        fi
    done
    for file in "$release"/argop-1-linux-whole.{tar.gz,tar.gz.sha256,tar.gz.spdx.json,debug,debug.sha256} \
        "$held"/argop-1-linux-{elsewhere,unrecorded}.tar.gz; do
        [[ -e $file ]] || { echo "$file is not where it belongs after the fetch" >&2; exit 1; }
    done
    [[ ! -e $held/argop-1-linux-whole.tar.gz && ! -e $release/argop-1-linux-elsewhere.tar.gz ]]
    echo "the sources of the C library and of its build are fetched, nothing else; the tarball that owes them is published, the others held back"
    run_list
    sed 's/^[0-9a-f]*  //' "$release/SHA256SUMS" >"$work/listed"
    for listed in argop-1-linux-whole.tar.gz argop-1-linux-whole.debug fakelibc_2.0/fakelibc_2.0.tar.xz fakecross_5/fakecross_5.dsc; do
        grep -q "$listed\$" "$work/listed" || { echo "SHA256SUMS does not list $listed" >&2; exit 1; }
    done
    if grep -E 'elsewhere|unrecorded|\.sha256$' "$work/listed"; then
        echo "SHA256SUMS lists what is held back, or a checksum file" >&2
        exit 1
    fi
    echo "SHA256SUMS lists the published tarball and the sources, and nothing held back"
    # Put into the release by hand, a tarball is still judged by its notices.
    cp "$held/argop-1-linux-elsewhere.tar.gz" "$release/"
    refuses 'argop-1-linux-elsewhere.tar.gz holds otherlibc 9 under the LGPL, and its source is not beside it' run_list
    rm "$release/argop-1-linux-elsewhere.tar.gz"
    cp "$held/argop-1-linux-unrecorded.tar.gz" "$release/"
    refuses "argop-1-linux-unrecorded.tar.gz's notices name no record of what its program holds" run_list
    rm "$release/argop-1-linux-unrecorded.tar.gz"
    mv "$release/corresponding-source/fakecross_5" "$work/fakecross_5"
    refuses 'argop-1-linux-whole.tar.gz holds a part under the LGPL that fakecross 5 built' run_list
    mv "$work/fakecross_5" "$release/corresponding-source/fakecross_5"
    # A fetched file that is not the one its .dsc names.
    printf 'x' >>"$release/corresponding-source/fakelibc_2.0/fakelibc_2.0.tar.xz"
    refuses 'fakelibc_2.0.tar.xz does not have the SHA-256 that [^ ]*fakelibc_2.0.dsc gives' run_fetch
    refuses 'argop-1-linux-whole.tar.gz holds fakelibc 2.0 under the LGPL, and its source is not beside it' run_list
    echo "a tarball put back by hand without its source, or whose notices name no record, and a source file changed, stop the release"
    ;;
record) # FILE RECORD TARGET NAMES SECTION KIND VERSION [OBJDUMP [PATH [SYMBOLS]]]
    # The view of one release file, or of the program, against its section
    # of the reviewed record of its kind, as it holds for TARGET.
    file=$1 record=$2 target=$3 names=$4 section=$5 kind=$6
    shift 6
    if [[ ! -f $record ]]; then
        echo "no record $record of what this kind of release file holds: make one with cmake --build BUILD --target release-record, and review it" >&2
        exit 1
    fi
    section_view "$names" "$section" "$kind" "$file" "$@" >"$work/got"
    python3 "$here/record.py" expected "$record" "$target" >"$work/all"
    grep "^$section " "$work/all" >"$work/expected" || true
    # Another operation's code takes more or fewer members of the
    # libraries that the record names: their counts are its link's.
    if [[ "|$names|" == *"|operation=other|"* ]]; then
        sed -Ei 's/(\.a|\.o)\([0-9]+\)/\1(N)/g' "$work/expected" "$work/got"
    fi
    if ! diff -u "$work/expected" "$work/got"; then
        echo "$section differs from its record ${record##*/} for $target (- recorded, + found): mend the file, or, if the change is meant, write the record again (cmake --build BUILD --target release-record) and review its diff" >&2
        exit 1
    fi
    echo "$section: as its record ${record##*/} says for $target, $(wc -l <"$work/got") lines"
    ;;
record-sections) # RECORD TARGET SECTION...
    # The sections that the record holds for TARGET are those that the
    # build checks.
    record=$1 target=$2
    shift 2
    [[ -f $record ]] || { echo "no record $record" >&2; exit 1; }
    python3 "$here/record.py" expected "$record" "$target" | awk '{ print $1 }' | LC_ALL=C sort -u >"$work/recorded"
    printf '%s\n' "$@" | LC_ALL=C sort -u >"$work/checked"
    if ! diff -u "$work/recorded" "$work/checked"; then
        echo "${record##*/} records release files that this build does not make or check, or the reverse (- recorded, + checked)" >&2
        exit 1
    fi
    echo "${record##*/} records $(wc -l <"$work/checked") sections for $target, each one checked: $(tr '\n' ' ' <"$work/checked")"
    ;;
write-view) # VIEW NAMES SECTION KIND FILE VERSION [OBJDUMP]
    # One section of the record, as the real file has it: appended to VIEW,
    # which record.py merges into the record.
    out=$1
    shift
    section_view "$@" >>"$out"
    ;;
no-old-version) # FILE CHANGELOG VERSION
    # No text that the release file ships names an earlier version of argop,
    # one that CHANGELOG lists, but a changelog, whose history it is; nor
    # does the SBOM beside it.
    file=$1 changelog=$2 version=$3
    mkdir "$work/x"
    unpack "$file" "$work/x"
    sed -n 's/^## \[\([0-9][^]]*\)\].*/\1/p' "$2" | grep -vxF "$version" >"$work/old" || true
    [[ -s $work/old ]] || { echo "$changelog lists no version before $version" >&2; exit 1; }
    found=0
    while IFS= read -r path; do
        case ${path##*/} in CHANGELOG.md | CHANGELOG.md.gz | changelog.gz | changelog.Debian.gz) continue ;; esac
        case $path in *.gz) zcat "$path" ;; *) cat "$path" ;; esac >"$work/text" 2>/dev/null || continue
        grep -Iq . "$work/text" || continue
        while IFS= read -r old; do
            if grep -nE "(^|[^0-9.])${old//./\\.}([^0-9]|$)" "$work/text" >"$work/hits"; then
                echo "${path#"$work/x/"} names argop's old version $old: $(head -1 "$work/hits")" >&2
                found=1
            fi
        done <"$work/old"
    done < <(find "$work/x" -type f | LC_ALL=C sort; [[ -e $file.spdx.json ]] && echo "$file.spdx.json")
    ((!found)) || exit 1
    echo "${file##*/} names none of argop's old versions ($(tr '\n' ' ' <"$work/old")) outside its changelogs"
    ;;
deb-lintian) # DEB
    # Its infos are shown, and fail nothing: hardening-no-fortify-functions
    # says that the program calls no libc function in its checked form,
    # which is so (docs/hardening.md).
    lintian --no-override --fail-on error,warning --display-info "$1"
    echo "lintian, with no override: no error and no warning"
    ;;
deb-copyright) # DEB
    # The copyright file as Debian's tools read a machine-readable one
    # (DEP-5): cme, from a source tree's debian/copyright. It may say that
    # a licence of the program's parts is used by no Files paragraph: the
    # parts come from other source packages, not from argop's tree.
    mkdir -p "$work/tree/debian"
    dpkg-deb --fsys-tarfile "$1" >"$work/data.tar"
    tar -xOf "$work/data.tar" "./usr/share/doc/$(dpkg-deb -f "$1" Package)/copyright" >"$work/tree/debian/copyright"
    (cd "$work/tree" && cme check dpkg-copyright) >"$work/cme" 2>&1 || {
        cat "$work/cme" >&2
        echo "cme check dpkg-copyright fails the copyright file" >&2
        exit 1
    }
    cat "$work/cme"
    echo "cme check dpkg-copyright passes the copyright file"
    ;;
deb-install) # DEB BUILT-ARGOP EXPECTED RECORD TARGET [EMULATOR...]
    # A real dpkg install into an empty root of its own, then one run of
    # the installed program, and its ELF hardening as installed, as the
    # record holds it for TARGET. A package
    # of another architecture is installed all the same, and its program
    # runs under the emulator. The root is empty: the C library that the
    # .deb depends on is the system's (or the emulator's), which the
    # program finds when it runs.
    deb=$1 built=$2 expected=$3 record=$4 target=$5
    shift 5
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
    foreign=()
    [[ $(dpkg-deb -f "$deb" Architecture) == "$(dpkg --print-architecture)" ]] || foreign=(--force-architecture)
    dpkg --root="$root" --force-script-chrootless --force-depends "${foreign[@]}" -i "$deb"
    same_run "$built" "$root/usr/bin/argop" "$expected" "$@"
    # A pipe or a process substitution would hide a zcat that fails.
    zcat "$root/usr/share/man/man1/argop.1.gz" >"$work/argop.1"
    [[ -s $work/argop.1 ]]
    groff -man -ww -z "$work/argop.1"
    elf_view "$root/usr/bin/argop" >"$work/view"
    as_recorded "$work/view" "$record" "$target" program stack RELRO
    grep -q 'FLAGS_1.*PIE' "$work/dynamic"
    echo "the installed argop runs, its man page renders, and it is a PIE, its stack and RELRO as ${record##*/} says"
    ;;
deb-built-using) # DEB
    # The C++ runtime that the program holds, by its source package, and
    # not the C library, which it is linked against: each at a version
    # that a package on this machine, which built it, was made from (its
    # own source, or one that its Built-Using names).
    field=$(dpkg-deb -f "$1" Built-Using)
    echo "Built-Using: $field"
    if [[ $field != *'gcc-'* ]]; then
        echo "Built-Using names no GCC: '$field'" >&2
        exit 1
    fi
    if [[ $field == *'glibc (= '* ]]; then
        echo "Built-Using names glibc, which the program is linked against, not with: '$field'" >&2
        exit 1
    fi
    dpkg-query -W -f='${source:Package} (= ${source:Version})\n${Built-Using}\n' |
        sed 's/, /\n/g' | sort -u >"$work/known"
    while IFS= read -r entry; do
        grep -qxF -- "$entry" "$work/known" || { echo "Built-Using names $entry, which no package here was made from" >&2; exit 1; }
    done < <(sed 's/, /\n/g' <<<"$field")
    ;;
deb-depends) # DEB
    # The .deb names the package of each shared library that its program
    # needs (readelf's DT_NEEDED); the C library that it asks for has every
    # version that the program needs, those of the ABI's features (which
    # dpkg-shlibdeps, reading symbols, does not see) among them.
    depends=$(dpkg-deb -f "$1" Depends)
    echo "Depends: $depends"
    dpkg-deb --fsys-tarfile "$1" >"$work/data.tar"
    tar -xf "$work/data.tar" -C "$work" ./usr/bin/argop
    readelf -dW "$work/usr/bin/argop" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' >"$work/needed"
    [[ -s $work/needed ]] || { echo "the .deb's program needs no shared library" >&2; exit 1; }
    while read -r library; do
        case $library in
        libc.so.6 | ld*.so.*) package=libc6 ;;
        libstdc++.so.6) package=libstdc++6 ;;
        libgcc_s.so.1) package=libgcc-s1 ;;
        libm.so.6) package=libc6 ;;
        *) echo "the program needs $library, which this check knows no package of" >&2; exit 1 ;;
        esac
        if [[ ", $depends," != *", $package "* && ", $depends," != *", $package,"* ]]; then
            echo "the program needs $library, and Depends names no $package" >&2
            exit 1
        fi
    done <"$work/needed"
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
    echo "the .deb declares the packages of $(tr '\n' ' ' <"$work/needed")and libc6 (>= $declared) has all of $(tr '\n' ' ' <"$work/needs")"
    ;;
elf-linkage) # PROGRAM RECORD TARGET SECTION
    # What the release files promise of their program's linkage, which the
    # record holds: a static program needs no library and no dynamic
    # loader; a shared one names the libraries that it needs, through the
    # loader.
    elf_view "$1" >"$work/view"
    as_recorded "$work/view" "$2" "$3" "$4" linked
    echo "${1##*/} is linked as ${2##*/} says of the $4 of $3"
    ;;
debug-file) # TARBALL PROGRAM-IN-IT DEBUG-FILE
    # The debug information beside the tarball belongs to its program: the
    # same build ID, and the debug sections it lacks.
    tar -xzf "$1" -C "$work" "$2"
    id=$(build_id "$3") in_tarball=$(build_id "$work/$2")
    if [[ -z $id || $id != "$in_tarball" ]]; then
        echo "build IDs differ: ${3##*/} '$id', the tarball's program '$in_tarball'" >&2
        exit 1
    fi
    readelf -SW "$3" >"$work/debug-sections"
    readelf -SW "$work/$2" >"$work/program-sections"
    grep -q '\.debug_info' "$work/debug-sections"
    if grep -q '\.debug_' "$work/program-sections"; then
        echo "the packaged program still holds debug sections" >&2
        exit 1
    fi
    echo "${3##*/} has the build ID $id of the tarball's stripped program"
    ;;
debug-package) # PACKAGE DEBUG-PACKAGE SOURCE-ROOT|- [EMULATOR...]
    # The debug package beside a .deb or an RPM holds the debug information
    # of the package's stripped program where gdb looks for it by the build
    # ID, /usr/lib/debug/.build-id/XX/YYY.debug, with the debug sections
    # that the program lacks; gdb, given that folder, reads the program's
    # stack (where it runs here; elsewhere, its lines) in argop's sources,
    # and those are files of the source tree.
    package=$1 debug=$2 sources=$3
    shift 3
    mkdir "$work/package" "$work/debug"
    unpack "$package" "$work/package"
    unpack "$debug" "$work/debug"
    program=$work/package/usr/bin/argop
    id=$(build_id "$program")
    [[ -n $id ]] || { echo "${package##*/}'s program has no build ID" >&2; exit 1; }
    file=$work/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    if [[ ! -e $file ]]; then
        echo "${debug##*/} holds no usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug, for the build ID of ${package##*/}'s program: $(cd "$work/debug" && find . ! -type d | tr '\n' ' ')" >&2
        exit 1
    fi
    in_debug=$(build_id "$file")
    if [[ $in_debug != "$id" ]]; then
        echo "build IDs differ: ${debug##*/}'s file '$in_debug', ${package##*/}'s program '$id'" >&2
        exit 1
    fi
    readelf -SW "$file" >"$work/debug-sections" 2>/dev/null
    readelf -SW "$program" >"$work/program-sections"
    grep -q '\.debug_info' "$work/debug-sections" || { echo "${debug##*/}'s file holds no .debug_info" >&2; exit 1; }
    if grep -q '\.debug_' "$work/program-sections"; then
        echo "${package##*/}'s program still holds debug sections" >&2
        exit 1
    fi
    # Set before gdb reads the program, which --args has it read first.
    gdb=(gdb -nx -batch -iex 'set debuginfod enabled off' -iex "set debug-file-directory $work/debug/usr/lib/debug")
    if (($# == 0)); then
        "${gdb[@]}" -ex 'set startup-with-shell off' -ex 'break report' -ex run -ex bt --args "$program" alpha \
            >"$work/gdb" 2>&1 || true
        if ! grep -qE '^#0 +report \(.*\) at src/report\.cpp:[0-9]+$' "$work/gdb" ||
            ! grep -qE '^#[0-9]+ +(0x[0-9a-f]+ in )?main \(.*\) at src/main\.cpp:[0-9]+$' "$work/gdb"; then
            cat "$work/gdb" >&2
            echo "gdb, given ${debug##*/}'s folder, does not read the stack of ${package##*/}'s program in argop's sources" >&2
            exit 1
        fi
        grep -E '^#[0-9]+ ' "$work/gdb"
    else
        # By the debug information's own list of functions, which holds
        # where an address would not (a Thumb function's is odd).
        "${gdb[@]}" -ex "file $program" -ex 'info functions ^report' >"$work/gdb" 2>&1 || true
        if ! grep -qx 'File src/report\.cpp:' "$work/gdb" || ! grep -qE '^[0-9]+:'$'\t''.* report\(' "$work/gdb"; then
            cat "$work/gdb" >&2
            echo "gdb, given ${debug##*/}'s folder, finds no report() of src/report.cpp in ${package##*/}'s program" >&2
            exit 1
        fi
        grep -A1 -x 'File src/report\.cpp:' "$work/gdb"
    fi
    [[ $sources == - ]] || "$0" debug-sources "$file" "$sources"
    echo "${debug##*/} holds the debug information of ${package##*/}'s program, build ID $id, where gdb finds it"
    ;;
sbom) # RELEASE-FILE SCHEMA [RECORD]
    # The SBOM beside the release file is SPDX 2.3 as its schema has it,
    # and describes that file, by its name and SHA-256. Each component's
    # version is that of a Debian source package that a package on this
    # machine was made from, and each build tool's that of a Debian package
    # installed here; argop holds each component as a STATIC_LINK or a
    # DYNAMIC_LINK, and each tool is BUILD_TOOL_OF argop. Given the record
    # of the link of the file's program (components.txt), the components are
    # the record's: each part with its files, how it is linked, its
    # licence, and, for a file that no Debian package holds, no licence and
    # no supplier asserted (NOASSERTION), as the record has it.
    [[ -e $1.spdx.json ]] || { echo "${1##*/} has no SBOM beside it" >&2; exit 1; }
    dpkg-query -W -f='${source:Package} ${source:Version}\n${Built-Using}\n' |
        sed 's/, /\n/g' | sed 's/ (= / /; s/)$//' | sort -u >"$work/known"
    dpkg-query -W -f='${Package} ${Version}\n' | sort -u >"$work/installed"
    licence=""
    [[ $1 != *.rpm ]] || licence=$(rpm -qp --qf '%{LICENSE}' "$1")
    python3 - "$1" "$2" "$work/known" "$licence" "${3:-}" "$work/installed" <<'PY'
import hashlib, json, os, re, sys
import jsonschema
release, schema, known, rpm_licence, record, installed = sys.argv[1:7]
sbom = release + ".spdx.json"
doc = json.load(open(sbom))
try:
    jsonschema.validate(doc, json.load(open(schema)))
except jsonschema.ValidationError as e:
    sys.exit("%s is no SPDX 2.3 document: %s" % (sbom, e.message))
if doc.get("spdxVersion") != "SPDX-2.3":
    sys.exit("%s is %s, not SPDX-2.3" % (sbom, doc.get("spdxVersion")))
known = set(open(known).read().splitlines())
installed = set(open(installed).read().splitlines())
packages = {p["SPDXID"]: p for p in doc["packages"]}
described = doc.get("documentDescribes", [])
if len(described) != 1 or described[0] not in packages:
    sys.exit("%s describes %s, not one package of its own" % (sbom, described))
argop = packages[described[0]]
name = os.path.basename(release)
sha = hashlib.sha256(open(release, "rb").read()).hexdigest()
sums = [c["checksumValue"] for c in argop.get("checksums", []) if c["algorithm"] == "SHA256"]
if argop.get("packageFileName") != name or sums != [sha]:
    sys.exit("%s describes %s, SHA-256 %s, not %s, whose SHA-256 is %s"
             % (sbom, argop.get("packageFileName"), sums, name, sha))
links, tools = {}, set()
for r in doc.get("relationships", []):
    kind, a, b = r["relationshipType"], r["spdxElementId"], r["relatedSpdxElement"]
    if kind in ("STATIC_LINK", "DYNAMIC_LINK") and a == argop["SPDXID"]:
        links[b] = kind
    elif kind == "BUILD_TOOL_OF" and b == argop["SPDXID"]:
        tools.add(a)
    elif kind != "DESCRIBES" or a != "SPDXRef-DOCUMENT":
        sys.exit("%s says %s %s %s: argop holds a component by STATIC_LINK or DYNAMIC_LINK, and a tool is "
                 "BUILD_TOOL_OF argop" % (sbom, a, kind, b))
static = [packages[i] for i in links if links[i] == "STATIC_LINK"]
if argop.get("primaryPackagePurpose") == "SOURCE" and links:
    sys.exit("%s describes a source package, which links nothing, and names %s" % (sbom, sorted(links)))
if rpm_licence:
    # What the package says its program is under; not known, where a
    # part that it holds is under no licence known.
    unknown = any(q.get("licenseDeclared") == "NOASSERTION" for q in static)
    if argop.get("licenseConcluded") != ("NOASSERTION" if unknown else rpm_licence):
        sys.exit("%s says %s is under %s, and the package's License says %s"
                 % (sbom, argop["name"], argop.get("licenseConcluded"), rpm_licence))
for p in doc["packages"]:
    if p is argop:
        continue
    if p["SPDXID"] not in links and p["SPDXID"] not in tools:
        sys.exit("%s names %s, which argop neither holds nor was built with" % (sbom, p["SPDXID"]))
    builder = p.get("supplier") != "Organization: Debian"
    if p["SPDXID"] in tools:
        if not builder and "%s %s" % (p["name"], p.get("versionInfo")) not in installed:
            sys.exit("%s names the tool %s %s, which is not installed here" % (sbom, p["name"], p.get("versionInfo")))
        print("built with %s %s: %s" % (p["name"], p.get("versionInfo", "(the builder's own)"), p.get("summary")))
        continue
    if p["SPDXID"].startswith("SPDXRef-Builder-") or builder:
        # A file of the builder's own, by its checksum: the file itself,
        # where it is still there; from nobody known, under no licence
        # known.
        path = p.get("sourceInfo", "").replace("the builder's own file ", "").split(", which")[0]
        sums = [c["checksumValue"] for c in p.get("checksums", []) if c["algorithm"] == "SHA256"]
        if os.path.exists(path) and sums != [hashlib.sha256(open(path, "rb").read()).hexdigest()]:
            sys.exit("%s names %s with another SHA-256 than it has" % (sbom, path))
        for field in ("licenseDeclared", "licenseConcluded"):
            if p.get(field) != "NOASSERTION":
                sys.exit("%s gives the builder's own %s the %s %s, where its record asserts none (NOASSERTION)"
                         % (sbom, p["name"], field, p.get(field)))
        if p.get("supplier") not in ("NOASSERTION", argop.get("supplier")):
            sys.exit("%s gives the builder's own %s the supplier %s, and no Debian package holds it"
                     % (sbom, p["name"], p.get("supplier")))
        if p["SPDXID"] in links and links[p["SPDXID"]] == "STATIC_LINK" and argop.get("licenseConcluded") != "NOASSERTION":
            sys.exit("%s says argop is under %s, and holds the builder's own %s, under no licence known"
                     % (sbom, argop.get("licenseConcluded"), p["name"]))
        print("%s: the builder's own, %s" % (p["name"], path))
        continue
    if "%s %s" % (p["name"], p.get("versionInfo")) not in known:
        sys.exit("%s names %s %s, which no package here was made from" % (sbom, p["name"], p.get("versionInfo")))
    print("%s %s, %s: %s" % (p["name"], p["versionInfo"], links[p["SPDXID"]], p.get("licenseDeclared")))
if not record:
    sys.exit(0)
# The record's view: each line's parts, by how they are linked, as the
# SBOM names them (COMPONENT: FILES), with their licence and packages.
want = {}
for line in open(record, encoding="utf-8").read().splitlines():
    f = line.split("\t")
    if len(f) != 11:
        sys.exit("%s: a line of the record has 11 fields, and this one %d: %s" % (record, len(f), line))
    source, version, link, component, licence, binaries, files, holders, origin, built, parts = f
    if origin == "builder":
        want[("builder", source, version)] = (f"{component}: {files}", "STATIC_LINK" if link == "static" else "DYNAMIC_LINK",
                                              "NOASSERTION", binaries)
        continue
    for how, spdx in (("dynamic", "DYNAMIC_LINK"), ("static", "STATIC_LINK")):
        taken = [part.split("|") for part in parts.split(",") if part.split("|")[1] == how]
        if not taken:
            continue
        terms = []
        for part in taken:
            for term in part[3].split(" AND "):
                if term not in terms:
                    terms.append(term)
        part_licence = "NOASSERTION" if "NOASSERTION" in terms else " AND ".join(terms)
        want[(how, source, version)] = (f"{component}: {' '.join(p[0] for p in taken)}", spdx, part_licence,
                                        sorted({p[2] for p in taken}))
got = {}
for p in doc["packages"]:
    if p["SPDXID"] not in links:
        continue
    builder = p["SPDXID"].startswith("SPDXRef-Builder-")
    how = "builder" if builder else "dynamic" if links[p["SPDXID"]] == "DYNAMIC_LINK" else "static"
    version = p["checksums"][0]["checksumValue"] if builder else p.get("versionInfo")
    info = p.get("sourceInfo", "")
    binaries = info.replace("the builder's own file ", "").split(", which")[0] if builder else \
        sorted(re.sub(r"^.*?, from the Debian packages? ", "", info).split(", "))
    got[(how, p["name"], version)] = (p.get("summary"), links[p["SPDXID"]], p.get("licenseDeclared"), binaries)
    if not builder and p.get("supplier") != "Organization: Debian":
        sys.exit("%s gives %s the supplier %s, and the record says Debian's" % (sbom, p["name"], p.get("supplier")))
for key in sorted(set(want) | set(got)):
    if want.get(key) != got.get(key):
        sys.exit("%s names %s %s %s as %s, and the record of its link says %s"
                 % (sbom, key[0], key[1], key[2], got.get(key), want.get(key)))
print("every part of the record %s, as the record says" % record)
PY
    echo "${1##*/}.spdx.json is SPDX 2.3, describes ${1##*/}, and names the versions that were linked and the tools that built it"
    ;;
builder-sbom) # MODE BUILD LINK-RECORD SBOM-SCRIPT SCHEMA CMAKE ARGS...
    # A C library of the builder's own, as a link given -L DIR takes it:
    # the static program's map (BUILD/argop_static.map), with a copy of its
    # libc.a in place of the system's, recorded by LINK-RECORD (CMAKE with
    # ARGS), and the SBOM that SBOM-SCRIPT writes from that record for a
    # release file: it names the copy as the record does, from no Debian
    # package, under no licence asserted and with no supplier known
    # (NOASSERTION), and argop's program under no licence known. MODE
    # as-made checks that SBOM; as-debians a copy of it that gives the copy
    # argop's licence and Debian as its supplier, which the check fails.
    mode=$1 build=$2 link_record=$3 sbom_script=$4 schema=$5 cmake=$6
    shift 6
    libc=$(grep -m1 -o '^/[^(]*/libc[.]a' "$build/argop_static.map" || true)
    [[ -n $libc ]] || { echo "$build/argop_static.map names no libc.a" >&2; exit 1; }
    mkdir "$work/own" "$work/out"
    cp "$libc" "$work/own/libc.a"
    sed "s|$libc|$work/own/libc.a|g" "$build/argop_static.map" >"$work/argop.map"
    "$cmake" "$@" -DMAP="$work/argop.map" -DOUT="$work/record" -P "$link_record" >"$work/said" 2>&1 ||
        { cat "$work/said" >&2; exit 1; }
    grep -q "	builder	" "$work/record" || { echo "the record names no file of the builder's own" >&2; exit 1; }
    release=$work/out/argop-0.0.0-linux-own.tar.gz
    printf 'a release file\n' >"$release"
    "$cmake" -DCPACK_PACKAGE_FILES="$release" -DCPACK_PACKAGE_DIRECTORY="$work/out" -DCPACK_PACKAGE_NAME=argop \
        -DCPACK_PACKAGE_VERSION=0.0.0 -DCPACK_SOURCE_PACKAGE_FILE_NAME=argop-0.0.0 -DCPACK_GENERATOR=TGZ \
        -DCPACK_ARGOP_COMPONENTS="$work/record" -DCPACK_ARGOP_TOOLS="cmake=$cmake" -DSTEP=sbom -P "$sbom_script" >/dev/null
    if [[ $mode == as-debians ]]; then
        python3 - "$release.spdx.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for p in doc["packages"]:
    if p["SPDXID"].startswith("SPDXRef-Builder-"):
        p.update(licenseConcluded="MIT", licenseDeclared="MIT", supplier="Organization: Debian")
json.dump(doc, open(sys.argv[1], "w"), indent=2)
PY
    fi
    "$0" sbom "$release" "$schema" "$work/record"
    echo "the SBOM names $work/own/libc.a as the record does: the builder's own, with no licence or supplier asserted"
    ;;
debug-sources) # DEBUG-FILE SOURCE-ROOT
    # Each source that the debug information names is a file of the source
    # tree, as debugedit lists them for a distribution's debug source
    # package; and gdb, shown the tree, finds every one of argop's.
    cp "$1" "$work/edited"
    debugedit -l "$work/listed" "$work/edited"
    tr '\0' '\n' <"$work/listed" | sort -u >"$work/sources"
    : >"$work/ours"
    while IFS= read -r path; do
        case $path in
        *'<'*'>') ;; # the compiler's own, such as <built-in>
        /*) [[ -f $path ]] || { echo "${1##*/} names $path, which does not exist" >&2; exit 1; } ;;
        *)
            [[ -f $2/$path ]] || { echo "${1##*/} names $path, which the source tree does not hold" >&2; exit 1; }
            echo "$path" >>"$work/ours"
            ;;
        esac
    done <"$work/sources"
    if ! grep -qx 'src/main.cpp' "$work/ours"; then
        echo "${1##*/} names none of argop's sources as src/...: $(tr '\n' ' ' <"$work/sources")" >&2
        exit 1
    fi
    # From a folder of no sources, so that only the directory given helps.
    while IFS= read -r path; do
        (cd "$work" && gdb -nx -batch -ex "file $1" -ex "directory $2" -ex "list $path:1,1") >"$work/gdb" 2>&1 || true
        # A debug file unpacked from a package has the release's time, older
        # than the tree's files, which gdb warns of.
        if [[ $(grep -v '^warning: Source file is more recent than executable' "$work/gdb" | head -1) != "1"$'\t'"$(head -1 "$2/$path")" ]]; then
            echo "gdb, shown $2, does not find $path:" >&2
            cat "$work/gdb" >&2
            exit 1
        fi
    done <"$work/ours"
    echo "${1##*/} names $(wc -l <"$work/ours") files of the source tree, and gdb finds each: $(tr '\n' ' ' <"$work/ours")"
    ;;
rpm-lint) # RPM CONFIG
    rpmlint -c "$2" "$1" | tee "$work/lint"
    grep -q ' 0 errors, 0 warnings' "$work/lint"
    ;;
rpm-recipe-template) # CPACKRPM TEMPLATE
    # argop's recipe template is the one that CPack writes for a binary RPM
    # itself (in CPACKRPM, the CPackRPM.cmake of the CMake that builds),
    # less its Group and Vendor lines: every hook of CPack's is there, and
    # nothing but comments besides.
    awk '/GENERATE_USER_BINARY_SPECFILE_TEMPLATE OR NOT CPACK_RPM_USER_BINARY_SPECFILE/ { seek = 1 }
         seek && /file\(WRITE/ { on = 1; next } on && /^"$/ { exit } on' "$1" |
        sed 's/^ *"//; s/\\@/@/g' | grep -v -e '^#' -e '^[[:space:]]*$' -e '^Group:' -e '^Vendor:' >"$work/cpack" || true
    [[ -s $work/cpack ]] || { echo "${1##*/} holds no recipe template where this check looks for it" >&2; exit 1; }
    grep -v -e '^#' -e '^[[:space:]]*$' "$2" >"$work/ours"
    if ! diff -u "$work/cpack" "$work/ours"; then
        echo "${2##*/} is not CPack's recipe without its Group and Vendor (- CPack's, + argop's)" >&2
        exit 1
    fi
    echo "${2##*/} is CPack's recipe without its Group and Vendor: $(wc -l <"$work/ours") lines"
    ;;
rpm-install) # RPM BUILT-ARGOP EXPECTED [EMULATOR...]
    # rpm's own install into an empty root, and one run of what it put there.
    rpmfile=$1 built=$2 expected=$3
    shift 3
    root=$work/root
    mkdir -p "$root"
    rpm --root "$root" --initdb
    # The root is empty: the C library that the RPM requires is the
    # system's, which the program finds when it runs.
    rpm --root "$root" --ignorearch --nodeps -i "$rpmfile"
    rpm --root "$root" -V --nodeps argop
    same_run "$built" "$root/usr/bin/argop" "$expected" "$@"
    # Installed without docs, as container images install, it keeps its
    # licences: the files that the RPM itself marks as such.
    bare=$work/bare
    mkdir -p "$bare"
    rpm --root "$bare" --initdb
    rpm --root "$bare" --ignorearch --nodeps --excludedocs -i "$rpmfile"
    rpm -qpL "$rpmfile" >"$work/licences"
    if [[ ! -s $work/licences ]]; then
        echo "${rpmfile##*/} marks no file as a licence" >&2
        exit 1
    fi
    while read -r licence; do
        [[ -s $bare$licence ]] || { echo "installed with --excludedocs, argop has no $licence" >&2; exit 1; }
    done <"$work/licences"
    echo "rpm installs argop into an empty root, verifies it, and it runs; without docs it keeps $(tr '\n' ' ' <"$work/licences")"
    ;;
page) # RELEASE-FILE PAGE-IN-IT PROGRAM-IN-IT SOURCE [EMULATOR...]
    # The page that a release file ships says what its own program
    # answers: its examples are what that program writes, and it says what
    # the operation's source says of it only where the program answers the
    # source's example so. The records hold the rest of the page.
    file=$1 page=$2 program=$3 source=$4
    shift 4
    mkdir "$work/unpacked"
    unpack "$file" "$work/unpacked"
    kind=text
    if [[ $page == *.gz ]]; then
        kind=man
        zcat "$work/unpacked/$page" >"$work/page"
    else
        cp "$work/unpacked/$page" "$work/page"
    fi
    sh "$here/../docs_operation.sh" "$work/page" "$kind" "$source" "$@" "$work/unpacked/$program"
    ;;
archive-runs) # ARCHIVE PROGRAM-IN-IT BUILT-PROGRAM EXPECTED [EMULATOR...]
    # A clean unpack and one run, of it and of the built program.
    archive=$1 program=$2 built=$3 expected=$4
    shift 4
    case $archive in
    *.zip) unzip -q "$archive" -d "$work" ;;
    *) tar -xzf "$archive" -C "$work" ;;
    esac
    same_run "$built" "$work/$program" "$expected" "$@"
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
    *.deb) dpkg-deb -x "$package" "$work/x" ;;
    *.rpm) (cd "$work/x" && rpm2cpio "$package" | cpio -idm --quiet) ;;
    *.zip) unzip -q "$package" -d "$work/x" ;;
    *) tar -xzf "$package" -C "$work/x" ;;
    esac
    root=$work/x/$top
    notices=$(find "$root" -name THIRD-PARTY-NOTICES.txt)
    [[ -n $notices ]] || { echo "${package##*/} holds no THIRD-PARTY-NOTICES.txt" >&2; exit 1; }
    tr -d '\r' <"$notices" | tr '\n' ' ' >"$work/said"
    for path in "$program" "$licence"; do
        [[ -s $root/$path ]] || { echo "${package##*/} holds no $path, or it is empty" >&2; exit 1; }
    done
    # What they name as the program and as argop's licence is this file's,
    # wherever they name one.
    said_as() { # WHAT PATTERN PREFIX SUFFIX EXPECTED
        local named
        named=$(grep -oE -- "$2" "$work/said" | sed "s|^$3||; s|$4\$||" | LC_ALL=C sort -u | tr '\n' ' ' || true)
        if [[ $named != "$5 " ]]; then
            named=${named% }
            echo "${notices#"$work/x/"} names ${named:-nothing} as $1, where this file holds $5" >&2
            exit 1
        fi
    }
    said_as "the program in this release file" "in this release file, [^,]*, holds" "in this release file, " ", holds" "$program"
    said_as "argop's licence" "under the MIT licence \([^)]*\)" "under the MIT licence (" ")" "$licence"
    case $texts in
    -) grep -qF "GNU licences are at https://www.gnu.org/licenses/." "$work/said" ||
        { echo "${notices#"$work/x/"} does not say that the GNU licences' texts are at https://www.gnu.org/licenses/" >&2; exit 1; } ;;
    /usr/share/common-licenses) grep -qF "in $texts/ (GPL-3" "$work/said" ||
        { echo "${notices#"$work/x/"} does not name the GNU licences' texts in $texts/" >&2; exit 1; } ;;
    *)
        # Each text that the notices name where they say it is.
        named=$(grep -oE "in (the folder )?$texts/ (beside this file )?\([^)]*\)" "$work/said" | sed 's/.*(//; s/)$//; s/,/ /g')
        [[ -n $named ]] || { echo "the notices name no licence text in $texts/" >&2; exit 1; }
        for text in $named; do
            case $text in
            LGPL-2.1.txt) heading='GNU LESSER GENERAL PUBLIC LICENSE' version='Version 2.1, February 1999' ;;
            GPL-3.txt) heading='GNU GENERAL PUBLIC LICENSE' version='Version 3, 29 June 2007' ;;
            *) echo "the notices name $text, a text that this check does not know" >&2; exit 1 ;;
            esac
            grep -q "$heading" "$root/$texts/$text" && grep -q "$version" "$root/$texts/$text" ||
                { echo "$texts/$text holds no $heading, $version" >&2; exit 1; }
        done
        ;;
    esac
    echo "${notices#"$work/x/"} names $program and $licence, and the GNU licences' texts in $texts"
    ;;
links) # TARBALL TOP CMAKE SCRIPT
    # Every relative link of the Markdown texts that the tarball ships
    # leads to a file in it, as its reader follows them there.
    tar -xzf "$1" -C "$work"
    (cd "$work/$2" && find . -name '*.md' | sed 's|^\./||' | LC_ALL=C sort) >"$work/docs"
    [[ -s $work/docs ]] || { echo "${1##*/} ships no Markdown text" >&2; exit 1; }
    mapfile -t docs <"$work/docs"
    "$3" -DROOT="$work/$2" -DLINKS_ONLY=ON -P "$4" "${docs[@]}"
    ;;
pe-manifest) # ZIP EXE-IN-IT OBJDUMP
    # Windows runs an exe whose manifest names another machine, if at all,
    # as that machine's: the manifest names the exe's own.
    unzip -q "$1" "$2" -d "$work"
    format=$("$3" -f "$work/$2" | sed -n 's/.*file format //p' | head -1)
    case $format in
    pei-i386) machine=x86 ;;
    pei-x86-64) machine=amd64 ;;
    pei-aarch64*) machine=arm64 ;;
    *)
        echo "${2##*/} is of no machine that a manifest names: ${format:-not a PE file}" >&2
        exit 1
        ;;
    esac
    said=$(grep -aoE 'processorArchitecture="[^"]*"' "$work/$2" | LC_ALL=C sort -u | tr '\n' ' ')
    if [[ $said != "processorArchitecture=\"$machine\" " ]]; then
        echo "the manifest in ${2##*/} says ${said:-nothing of a machine}, and the exe is $format: processorArchitecture=\"$machine\"" >&2
        exit 1
    fi
    echo "${2##*/} is $format, and its manifest says processorArchitecture=\"$machine\""
    ;;
readme-imports) # ZIP TOP OBJDUMP
    # README.txt's word on the runtime is that of the toolchain that built
    # argop.exe: the DLLs it says the exe imports are those that it does.
    unzip -q "$1" -d "$work"
    TZ=UTC "$3" -p "$work/$2/argop.exe" | awk '/DLL Name:/ { print $3 }' | LC_ALL=C sort >"$work/imports"
    tr -d '\r' <"$work/$2/README.txt" | tr '\n' ' ' | tr -s ' ' |
        grep -oE 'imports only [A-Za-z0-9_]+\.dll(, [A-Za-z0-9_]+\.dll)*( and [A-Za-z0-9_]+\.dll)?' |
        grep -oE '[A-Za-z0-9_]+\.dll' | LC_ALL=C sort >"$work/said" || true
    if ! diff -u "$work/said" "$work/imports"; then
        echo "README.txt says argop.exe imports other DLLs than it does (- said, + imported)" >&2
        exit 1
    fi
    echo "README.txt names the DLLs that argop.exe imports: $(tr '\n' ' ' <"$work/imports")"
    ;;
zip-crlf) # ZIP TOP TEXT...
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
elf-hardening) # PROGRAM FLAG OBJDUMP CXX OBJECTS-AND-LIBRARIES...
    # report() checks a stack-protector canary, and carries the landing pad
    # of the branch protection that the architecture's row names (FLAG, or
    # "-" for none), whether or not the compiler took it.
    program=$1 flag=$2 objdump=$3 cxx=$4
    shift 4
    report_code "$program" "$objdump"
    head -3 "$work/report"
    if ! has_canary; then
        echo "report() checks no stack-protector canary" >&2
        exit 1
    fi
    case $flag in
    -mbranch-protection=standard)
        # A BTI landing pad first, and the return address signed and checked
        # (pointer authentication).
        if [[ $(head -1 "$work/report") != *'bti'*c* ]] || ! grep -qw paciasp "$work/report" ||
            ! grep -qw autiasp "$work/report"; then
            echo "report() lacks the landing pad or the signed return address of $flag" >&2
            exit 1
        fi
        echo "report() starts with bti c, signs its return address and checks its canary"
        ;;
    -fcf-protection)
        if [[ ! $(head -1 "$work/report") =~ endbr(64|32) ]]; then
            echo "report() starts with no landing pad of $flag" >&2
            exit 1
        fi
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
pe-header) # EXE OBJDUMP IMAGE-VERSION STAMP RECORD TARGET
    # The DLLs it needs and its PE flags, as the record holds them for
    # TARGET (a 64-bit program is placed at random in the whole 64-bit
    # space, HIGH_ENTROPY_VA); no thread-control imports; the versions in
    # its header and its time stamp (seconds since 1970).
    TZ=UTC "$2" -p "$1" >"$work/pe"
    pe_view "$1" "$2" >"$work/view"
    as_recorded "$work/view" "$5" "$6" program imports flags
    if grep -wE 'GetThreadContext|SetThreadContext|SuspendThread|ResumeThread|OpenProcess' "$work/pe"; then
        echo "${1##*/} imports a thread-control function" >&2
        exit 1
    fi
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
    echo "${1##*/}: $(grep -c '^\s*[0-9a-f]\+\s\+[0-9]\+\s\+[A-Za-z_]' "$work/pe") imports; Windows 6.0, image version $3; time stamp $stamp"
    ;;
source) # TARBALL TOP SOURCE-DIR LIST-NAME
    # Exactly the files that git tracks, and the list that it carries.
    tar --quoting-style=literal -tzf "$1" >"$work/entries"
    top_first "$work/entries" "$2"
    sed "s|^$2/||" "$work/entries" | grep -v -e '/$' -e '^$' | LC_ALL=C sort >"$work/got"
    if [[ -e $3/.git ]]; then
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
