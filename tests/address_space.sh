#!/bin/sh
# argop under every address-space limit from 1,000 to 6,000 KB (ulimit -v): it ends as it does with no limit, or with status 1 and "argop: memory exhausted" after some of those lines, or dies before main, in the loader or in a static program's C library start-up; it never aborts.
#
# Usage: tests/address_space.sh PROGRAM dynamic|static
# What a run owes is what the same run writes with no limit, whatever the
# operation answers or throws. How the loader or the C library words its
# own death is theirs: a run that died before main is known by what argop
# did not do (nothing on standard output, no line of standard error that starts as its messages do, "argop: ") and by the
# status that the loader (127) or a static start-up's fault (SIGSEGV) ends
# it with.
set -u
program=$1 linked=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
owed=0
"$program" alpha 'two words' >"$work/owed" 2>"$work/owed.err" || owed=$?
case $owed in
0 | 1) ;;
*) echo "$program ends with status $owed with no limit" >&2 && exit 1 ;;
esac
printf 'argop: memory exhausted\n' >"$work/exhausted"
before_main=127
[ "$linked" = static ] && before_main=139
failed=0 seen=""
kb=1000
while [ $kb -le 6000 ]; do
    status=0
    (ulimit -v $kb && exec "$program" alpha 'two words') >"$work/out" 2>"$work/err" || status=$?
    if [ $status = $owed ] && cmp -s "$work/owed" "$work/out" && cmp -s "$work/owed.err" "$work/err"; then
        how="as with no limit"
    elif [ $status = 1 ] && cmp -s "$work/exhausted" "$work/err"; then
        # The lines finished before memory ran out, and nothing more.
        how="memory exhausted"
        size=$(wc -c <"$work/out")
        head -c "$size" "$work/owed" | cmp -s - "$work/out" ||
            { echo "$kb KB: memory exhausted, after other output than the report's first lines" >&2; failed=1; }
    elif [ $status = $before_main ] && [ ! -s "$work/out" ] && ! grep -q '^argop: ' "$work/err"; then
        how="before main (status $status)"
    else
        echo "$kb KB: status $status, standard output $(wc -c <"$work/out") bytes, standard error: $(cat "$work/err")" >&2
        how="status $status"
        failed=1
    fi
    case "|$seen|" in *"|$how|"*) ;; *) seen="$seen|$how"; echo "from $kb KB: $how" ;; esac
    kb=$((kb + 50))
done
[ $failed = 0 ] && echo "under each limit from 1,000 to 6,000 KB, $program ended $(echo "${seen#|}" | sed 's/|/, or /g')"
exit $failed
