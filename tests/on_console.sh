#!/usr/bin/env bash
# argop.exe with its output on a console, as a user sees it: Wine's console on a terminal in tmux, whose screen must show what the same run writes to a file; or, for a test build that keeps what its console was given, that UTF-16 itself.
#
# Usage: tests/on_console.sh [--through DEVICE] [BYTES | --given console|out-file|err-file] -- EMULATOR... -- PROGRAM ARG...
# The run goes once to files (standard output and standard error both to
# one, or each to its own with --given), which hold BYTES exactly (printf's
# %b) when they are given, and once to the console: to the terminal's, or,
# --through DEVICE (CON, CONOUT$), as cmd.exe's "> DEVICE" opens it.
#
# Without --given, the console's screen must show each character of the
# file's lines, in order, and then the same status.
#
# With --given, PROGRAM is a test build that appends each unit that the
# console took to argop-console.utf16 in its working folder, and the second
# run has both streams on the console (console), or standard output
# (out-file) or standard error (err-file) in a file and the other on the
# console. What went to the console must be, in UTF-16LE, what the first
# run wrote of it, standard output then standard error, with their line
# ends as argop makes them (the C runtime's CR LF is for files) and what is
# no UTF-8 as U+FFFD, one for each maximal part of an ill-formed sequence,
# as Unicode recommends; what went to a file, the same bytes as the first
# run's; and the status the same.
set -euo pipefail
bytes=()
given=""
through=""
if [[ $1 == --through ]]; then
    through=$2
    shift 2
fi
if [[ $1 == --given ]]; then
    given=$2
    shift 2
elif [[ $1 != -- ]]; then
    bytes=("$1")
    shift
fi
[[ $1 == -- ]] || { echo "usage: $0 [BYTES | --given console|out-file|err-file] -- EMULATOR... -- PROGRAM ARG..." >&2; exit 2; }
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
mkdir "$work/files" "$work/console"

# The run to files, in a folder of its own.
status=0
if [[ -n $given ]]; then
    (cd "$work/files" && "${emulator[@]}" "$@" >"$work/out" 2>"$work/err") || status=$?
    if [[ -e $work/files/argop-console.utf16 ]]; then
        echo "the run with both streams to files wrote to a console" >&2
        exit 1
    fi
else
    (cd "$work/files" && "${emulator[@]}" "$@" >"$work/file" 2>&1) || status=$?
fi
if ((${#bytes[@]})) && ! cmp "$work/file" <(printf '%b' "${bytes[0]}"); then
    echo "the run wrote other bytes to a file than it owes:" >&2
    od -c "$work/file" >&2
    exit 1
fi

# The run on the console; the pane stays until it has been read.
case $given in
'' | console) redirect='' console=(out err) ;;
out-file) redirect=">$(printf '%q' "$work/console-out")" console=(err) ;;
err-file) redirect="2>$(printf '%q' "$work/console-err")" console=(out) ;;
*) echo "$0: no case $given" >&2; exit 2 ;;
esac
{
    if [[ -n $through ]]; then
        # As cmd.exe runs it with its output to the device that names the
        # console, from the program's folder.
        printf 'cd %q && ' "$(dirname "$1")"
        printf '%q ' "${emulator[@]}" cmd /c "${1##*/} ${*:2} > $through"
    else
        printf 'cd %q && ' "$work/console"
        printf '%q ' "${emulator[@]}" "$@"
    fi
    printf '%s; echo "status $?" >%q; tmux wait-for -S shown; sleep 600\n' "$redirect" "$work/status"
} >"$work/command"
# A report longer than the pane scrolls into its history, which keeps it.
echo 'set -g history-limit 100000' >"$work/tmux.conf"
tmux -L "$server" -f "$work/tmux.conf" new-session -d -x 200 -y 50 "bash $work/command"
timeout 120 tmux -L "$server" wait-for shown

if [[ -z $given ]]; then
    # The characters as a screen holds them, with no blanks and no line
    # ends: where a row ends, and how wide a tab or a wide character is, are
    # the console's and the terminal's (the UTF-16 that a console is given,
    # line ends and all, is for the tests --given). What is no UTF-8 (an
    # operation may write such bytes) shows as U+FFFD, as the conversion to
    # UTF-16 makes it. cmd.exe may say something of its own before the
    # run's, which is left out. In rows of 100 characters, for a diff to read.
    python3 - "$work/file" <(tmux -L "$server" capture-pane -p -S - -E -) "$work" "$through" <<'PY'
import re, sys
def chars(path):
    return re.sub(r"\s", "", open(path, "rb").read().decode("utf-8", "replace"))
owed, shown, work, through = chars(sys.argv[1]), chars(sys.argv[2]), sys.argv[3], sys.argv[4]
if through and shown.endswith(owed):
    shown = owed
for name, text in (("expected", owed), ("shown", shown)):
    with open("%s/%s" % (work, name), "w") as f:
        f.write("".join(text[i:i + 100] + "\n" for i in range(0, len(text), 100)))
PY
    echo "status $status" >>"$work/expected"
    cat "$work/status" >>"$work/shown"
    if ! diff -u "$work/expected" "$work/shown"; then
        echo "the console showed other text than the run writes to a file (- file, + console)" >&2
        exit 1
    fi
    echo "the console showed every character that the run writes to a file, in order, and its status"
    exit
fi

failed=0
if [[ $(cat "$work/status") != "status $status" ]]; then
    echo "on the console the run ended with $(cat "$work/status"), to files with status $status" >&2
    failed=1
fi
for stream in out err; do
    if [[ -e $work/console-$stream ]] && ! cmp "$work/$stream" "$work/console-$stream"; then
        echo "standard $stream, a file beside the console, got other bytes than the run to files" >&2
        failed=1
    fi
done
python3 - "$work" "${console[@]}" <<'PY'
import sys
work, streams = sys.argv[1], sys.argv[2:]
owed = ""
for stream in streams:
    data = open("%s/%s" % (work, stream), "rb").read().replace(b"\r\n", b"\n")
    owed += data.decode("utf-8", "replace")
try:
    given = open(work + "/console/argop-console.utf16", "rb").read().decode("utf-16-le")
except FileNotFoundError:
    given = ""
if given != owed:
    at = next((i for i, (a, b) in enumerate(zip(given, owed)) if a != b), min(len(given), len(owed)))
    sys.exit("the console was given other characters than the run owes, from character %d of %d: %r, not %r"
             % (at, len(owed), given[at:at + 8], owed[at:at + 8]))
print("the console was given the %d characters of standard %s, in UTF-16" % (len(owed), " and ".join(streams)))
PY
exit $failed
