#!/usr/bin/env bash
# argop.exe under Wine on a console that tmux holds, built to keep what the console was given: the UTF-16 of what the same run writes to a file, character for character.
#
# Usage: tests/console_seam.sh console|out-file|err-file -- EMULATOR... -- PROGRAM ARG...
# PROGRAM is a test build that appends each unit that the console took to
# argop-console.utf16 in its working folder. The run goes once with both
# streams to files, and once with both on the console (console), or with
# standard output (out-file) or standard error (err-file) to a file and
# the other on the console. What went to the console must be, in UTF-16LE,
# what the first run wrote of it, standard output then standard error,
# with their line ends as argop makes them (the C runtime's CR LF is for
# files) and what is no UTF-8 as U+FFFD, one for each maximal part of an
# ill-formed sequence, as Unicode recommends; what went to a file, the
# same bytes as the first run's; and the status the same.
set -euo pipefail
where=$1
shift
[[ $1 == -- ]] || { echo "usage: $0 console|out-file|err-file -- EMULATOR... -- PROGRAM ARG..." >&2; exit 2; }
shift
emulator=()
while [[ $1 != -- ]]; do
    emulator+=("$1")
    shift
done
shift

work=$(mktemp -d)
server=argop-seam-$$
trap 'tmux -L "$server" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
mkdir "$work/files" "$work/console"

status=0
(cd "$work/files" && "${emulator[@]}" "$@" >"$work/out" 2>"$work/err") || status=$?
if [[ -e $work/files/argop-console.utf16 ]]; then
    echo "the run with both streams to files wrote to a console" >&2
    exit 1
fi

case $where in
console) redirect='' console=(out err) ;;
out-file) redirect=">$(printf '%q' "$work/console-out")" console=(err) ;;
err-file) redirect="2>$(printf '%q' "$work/console-err")" console=(out) ;;
*) echo "$0: no case $where" >&2; exit 2 ;;
esac
{
    printf 'cd %q && ' "$work/console"
    printf '%q ' "${emulator[@]}" "$@"
    printf '%s; echo "$?" >%q; tmux wait-for -S shown; sleep 600\n' "$redirect" "$work/status"
} >"$work/command"
tmux -L "$server" -f /dev/null new-session -d -x 200 -y 50 "bash $work/command"
timeout 120 tmux -L "$server" wait-for shown

failed=0
if [[ $(cat "$work/status") != "$status" ]]; then
    echo "on the console the run ended with status $(cat "$work/status"), to files with $status" >&2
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
