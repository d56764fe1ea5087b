#!/bin/sh
# argop.exe under Wine with its output on a full device: its message leaves in one write, which strace -f shows as Wine's Unix write.
#
# Usage: tests/wine_one_write.sh STRACE EMULATOR... ARGOP.EXE
set -eu
strace=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# 1, which an operation of words and one of numbers both answer.
"$strace" -f -qq -s 256 -e trace=write -o "$log" "$@" 1 >/dev/full 2>/dev/null || status=$?
if [ "$status" != 1 ]; then
    echo "argop.exe ended with status $status, not 1"
    exit 1
fi
grep '"argop: ' "$log" | sed 's/^[0-9]* *//' >"$log.writes" || true
cat "$log.writes"
if [ "$(wc -l <"$log.writes")" != 1 ] ||
    ! grep -qx 'write([0-9]*, "argop: write error: No space left on device\\r\\n", 45) = 45' "$log.writes"; then
    echo "the message did not leave in exactly one write of its 45 bytes"
    rm -f "$log.writes"
    exit 1
fi
rm -f "$log.writes"
echo "the message left in one write of its 45 bytes"
