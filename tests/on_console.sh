#!/usr/bin/env bash
# argop.exe with its output on a console, as a user sees it: Wine's console on a terminal in tmux, whose screen must show what the same run writes to a file.
#
# Usage: tests/on_console.sh [BYTES] -- EMULATOR... -- PROGRAM ARG...
# The run goes once to a file (standard output and standard error both),
# which holds BYTES exactly (printf's %b) when they are given, and once to
# the console, whose screen must show each of the file's lines, a tab as
# the blanks up to the next stop, and then the same status.
set -euo pipefail
bytes=()
if [[ $1 != -- ]]; then
    bytes=("$1")
    shift
fi
[[ $1 == -- ]] || { echo "usage: $0 [BYTES] -- EMULATOR... -- PROGRAM ARG..." >&2; exit 2; }
shift
emulator=()
while [[ $1 != -- ]]; do
    emulator+=("$1")
    shift
done
shift

work=$(mktemp -d)
server=argop-console-$$
trap 'tmux -L "$server" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

status=0
"${emulator[@]}" "$@" >"$work/file" 2>&1 || status=$?
if ((${#bytes[@]})) && ! cmp "$work/file" <(printf '%b' "${bytes[0]}"); then
    echo "the run wrote other bytes to a file than it owes:" >&2
    od -c "$work/file" >&2
    exit 1
fi

# The lines as a screen holds them: no line ends, a tab or a run of blanks
# as one blank, none at the end, and what is no UTF-8 (an operation may
# write such bytes) as U+FFFD, as the conversion to UTF-16 makes it.
screen() {
    python3 -c 'import sys; sys.stdout.write(sys.stdin.buffer.read().decode("utf-8", "replace"))' |
        tr -d '\r' | tr -s ' \t' ' ' | sed 's/ $//'
}
{ screen <"$work/file"; echo "status $status"; } >"$work/expected"
{
    printf '%q ' "${emulator[@]}" "$@"
    # The pane stays until it has been read.
    printf '; echo "status $?"; tmux wait-for -S shown; sleep 600\n'
} >"$work/command"
tmux -L "$server" -f /dev/null new-session -d -x 200 -y 50 "bash $work/command"
timeout 120 tmux -L "$server" wait-for shown
tmux -L "$server" capture-pane -p -J -S 0 -E 49 | sed '/^$/d' | screen >"$work/shown"
if ! diff -u "$work/expected" "$work/shown"; then
    echo "the console showed other text than the run writes to a file (- file, + console)" >&2
    exit 1
fi
echo "the console showed the $(($(wc -l <"$work/shown") - 1)) lines that the run writes to a file, and its status"
