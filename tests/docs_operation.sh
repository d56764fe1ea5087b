#!/bin/sh
# Checks what a page of the docs says of the linked operation: its examples are what the program writes, and it says what the operation's source says of it only where the program answers the source's example as the source says.
#
# Usage: tests/docs_operation.sh PAGE man|text SOURCE PROGRAM [EMULATOR...]
# SOURCE says it on the lines "// docs: SENTENCE" and "// docs example:
# ARGUMENT -> ANSWER"; PROGRAM runs under EMULATOR where one is given.
set -eu
page=$1 kind=$2 source=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program is the last argument, after its emulator.
run() {
    "$@" | tr -d '\r'
}
sentence=$(sed -n 's|^// docs: ||p' "$source")
example=$(sed -n 's|^// docs example: ||p' "$source")
argument=${example% -> *}
answer=${example#* -> }
tr -d '\r' <"$page" | tr '\n' ' ' >"$work/said"
if [ "$kind" = man ]; then
    # As the page's roff writes it.
    sentence=$(printf '%s' "$sentence" | sed 's/\\/\\e/g; s/-/\\-/g; s/'"'"'/\\(aq/g')
fi
# The examples are of alpha 'two words', or of the source's example
# argument where the program fails on those.
shown="alpha 'two words'"
if ! "$@" alpha 'two words' >"$work/raw" 2>/dev/null; then
    shown="'$argument'"
    "$@" "$argument" >"$work/raw" 2>/dev/null || true
fi
# The page shows them as a UTF-8 terminal does: what is no UTF-8 as U+FFFD,
# one for each maximal part of an ill-formed sequence.
if iconv -f UTF-8 -t UTF-8 "$work/raw" >/dev/null 2>&1; then
    tr -d '\r' <"$work/raw" >"$work/ran"
elif command -v python3 >/dev/null; then
    python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode("utf-8", "replace").encode())' \
        <"$work/raw" | tr -d '\r' >"$work/ran"
else
    echo "the program writes bytes that are no UTF-8, and python3, which shows them, is not installed (Debian: apt-get install python3)" >&2
    exit 1
fi
tr -d '\r' <"$page" | sed 's/^    //' | LC_ALL=C grep -axF -f "$work/ran" >"$work/shown" || true
if [ ! -s "$work/ran" ] || ! cmp -s "$work/ran" "$work/shown"; then
    echo "$page shows no report that the program wrote for $shown:" >&2
    cat "$work/ran" >&2
    exit 1
fi
got=$(run "$@" "$argument")
tab=$(printf '\t')
if [ -n "$sentence" ] && [ "$got" = "$argument:$tab$answer" ]; then
    LC_ALL=C grep -aqF "The operation in this build $sentence." "$work/said" || {
        echo "$page does not say that the operation $sentence" >&2
        exit 1
    }
    echo "$page says that the operation $sentence, and shows what it writes"
elif LC_ALL=C grep -aqF "The operation in this build $sentence." "$work/said"; then
    echo "$page says that the operation $sentence, and the program answers $argument with: $got" >&2
    exit 1
else
    echo "$page does not say that the operation $sentence: the program answers $argument with: $got"
fi
