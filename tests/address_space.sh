#!/bin/sh
# argop under every address-space limit from 1,000 to 6,000 KB (ulimit -v): it ends with its report, or with status 1 and "argop: memory exhausted", or dies before main, in the loader or in a static program's C library start-up; it never aborts.
#
# Usage: tests/address_space.sh PROGRAM dynamic|static
set -u
program=$1 linked=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" alpha 'two words' >"$work/owed" || { echo "$program fails with no limit" >&2; exit 1; }
printf 'argop: memory exhausted\n' >"$work/exhausted"
failed=0 seen=""
kb=1000
while [ $kb -le 6000 ]; do
    status=0
    (ulimit -v $kb && exec "$program" alpha 'two words') >"$work/out" 2>"$work/err" || status=$?
    case $status in
    0) cmp -s "$work/owed" "$work/out" || { echo "$kb KB: status 0, and other output than the report" >&2; failed=1; } ;;
    1) cmp -s "$work/exhausted" "$work/err" || { echo "$kb KB: status 1, and not its message: $(cat "$work/err")" >&2; failed=1; } ;;
    127)
        # The dynamic loader, before main, could not map a library or its
        # thread storage.
        [ "$linked" = dynamic ] && grep -qE 'error while loading shared libraries|cannot allocate TLS data structures' "$work/err" ||
            { echo "$kb KB: status 127: $(cat "$work/err")" >&2; failed=1; }
        ;;
    139)
        # A static program's C library faults in its start-up, before main,
        # where it cannot set up its thread's storage: nothing was written.
        [ "$linked" = static ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ] ||
            { echo "$kb KB: status 139 (SIGSEGV)" >&2; failed=1; }
        ;;
    *) echo "$kb KB: status $status: $(cat "$work/err")" >&2; failed=1 ;;
    esac
    case " $seen " in *" $status "*) ;; *) seen="$seen $status"; echo "from $kb KB: status $status" ;; esac
    kb=$((kb + 50))
done
[ $failed = 0 ] && echo "under each limit from 1,000 to 6,000 KB, $program ended with one of:$seen"
exit $failed
