#!/usr/bin/env bash
# Runs the example commands of the Markdown docs (```console blocks) and of the man page (.EX blocks) and compares what they print with what the docs show.
#
# Usage: tests/docs_examples.sh ARGOP argop.1 OPERATION SOURCE-TREE DOC...
# Each DOC is a Markdown file's path relative to SOURCE-TREE. A line
# "$ COMMAND" is run by bash with ARGOP's folder first on PATH; the lines
# after it, up to the next command or the block's end, are its output. The
# docs show the default operation's output: OPERATION, unless it is "-",
# names the other one that ARGOP links, and the examples are skipped
# (status 77).
set -euo pipefail

argop=$1
man=$2
if [[ $3 != - ]]; then
    echo "skipped: the examples show the default operation's output, and argop links $3"
    exit 77
fi
tree=$4
shift 4
bin=$(cd "$(dirname "$argop")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A command in ARGOP_LAUNCHER (an emulator) runs argop: the examples find a
# wrapper of that name first on PATH.
if [[ -n ${ARGOP_LAUNCHER:-} ]]; then
    bin=$work/bin
    mkdir "$bin"
    printf '#!/bin/sh\nexec %s %q "$@"\n' "$ARGOP_LAUNCHER" "$(cd "$(dirname "$argop")" && pwd)/$(basename "$argop")" >"$bin/argop"
    chmod +x "$bin/argop"
fi

# The man page's text as it reads: the escapes that its examples use.
unroff() {
    sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\e/\\/g'
}

# Prints the example blocks of FILE, one line each, with a line "@@" after
# every block.
blocks() { # FILE KIND
    case $2 in
    markdown) awk '/^```console$/ { on = 1; next } on && /^```$/ { on = 0; print "@@"; next } on' "$1" ;;
    man) awk '/^\.EX$/ { on = 1; next } on && /^\.EE$/ { on = 0; print "@@"; next } on' "$1" | unroff ;;
    esac
}

examples=0
failures=0
check() { # COMMAND EXPECTED-FILE
    examples=$((examples + 1))
    if ! (cd "$work" && PATH="$bin:$PATH" bash -c "$1") >"$work/got" 2>&1; then
        echo "FAILED (exit status): $1" >&2
        failures=$((failures + 1))
    elif ! cmp -s "$2" "$work/got"; then
        echo "FAILED (output differs): $1" >&2
        diff "$2" "$work/got" >&2 || true
        failures=$((failures + 1))
    fi
}

docs=()
for page; do
    docs+=("$tree/$page:markdown")
done
for doc in "${docs[@]}" "$man:man"; do
    file=${doc%:*}
    command=""
    : >"$work/expected"
    while IFS= read -r line; do
        if [[ $line == '$ '* || $line == "@@" ]]; then
            [[ -n $command ]] && check "$command" "$work/expected"
            command=""
            : >"$work/expected"
            [[ $line == '$ '* ]] && command=${line#\$ }
        elif [[ -n $command ]]; then
            printf '%s\n' "$line" >>"$work/expected"
        fi
    done < <(blocks "$file" "${doc##*:}")
done

echo "$((examples - failures)) passed, $failures failed"
((examples > 0 && failures == 0))
