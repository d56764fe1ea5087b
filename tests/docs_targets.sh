#!/bin/sh
# The docs' one list of targets, the table of workflows in docs/releasing.md, against cmake/architectures.cmake: the same cross targets, each with its compiler's Debian package.
#
# Usage: tests/docs_targets.sh RELEASING.MD CMAKE ARCHITECTURES.CMAKE
# A row of the table is "| `NAME` | ... | ... | `PACKAGE` | ... |"; the
# host's own builds (release, shared) are no cross targets.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -n 's/^| `\([a-z0-9-]*\)` | [^|]* | [^|]* | `\([^`]*\)` |.*/\1 \2/p' "$1" |
    grep -v -e '^release ' -e '^shared ' | LC_ALL=C sort >"$work/docs"
"$2" -DLIST=targets -P "$3" | cut -d' ' -f1,2 | LC_ALL=C sort >"$work/table"
if ! diff -u "$work/table" "$work/docs"; then
    echo "${1##*/}'s table of workflows names other targets than ${3##*/} (- the table, + the docs)" >&2
    exit 1
fi
echo "${1##*/} names the $(wc -l <"$work/docs") cross targets of ${3##*/}, each with its compiler"
