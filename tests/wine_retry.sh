#!/usr/bin/env bash
# Runs a test program under Wine (the command line given), and once more only where Wine itself could not start a program, as Wine's own messages say; a failure of the program, or of argop.exe, is never run again.
#
# Usage: tests/wine_retry.sh WINE-COMMAND... PROGRAM ARG...
# What the run writes passes through as it comes, and is kept to be read.
set -u
# Wine's messages for a program that it could not start: its start-up of a
# process, and CreateProcessW's ERROR_INTERNAL_ERROR, which the end-to-end
# tests name when argop.exe never ran.
wine_failed='Application could not be started, or no application associated with the specified file|ShellExecuteEx failed|CreateProcessW failed, error 1359'
log=$(mktemp)
trap 'rm -f "$log" "$log.err"' EXIT
attempt=1
while :; do
    # Each stream through a tee of its own, which is done only once the
    # stream is closed and it has written the copy.
    exec 4> >(tee "$log")
    out=$!
    exec 5> >(tee "$log.err" >&2)
    err=$!
    status=0
    "$@" >&4 2>&5 || status=$?
    exec 4>&- 5>&-
    wait "$out" "$err"
    cat "$log.err" >>"$log"
    if ((status != 0 && attempt == 1)) && grep -qE "$wine_failed" "$log"; then
        echo "wine_retry.sh: Wine could not start a program ($(grep -m 1 -oE "$wine_failed" "$log")), which is no failure of the test: running it once more" >&2
        attempt=2
        continue
    fi
    exit "$status"
done
