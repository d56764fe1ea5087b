#!/bin/sh
# Every shell block of the Markdown docs parses in the shell that its fence names: ```sh in a POSIX sh, ```bash in bash.
#
# Usage: tests/docs_shells.sh ROOT FILE...   (FILE relative to ROOT)
set -u
root=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 blocks=0
for file; do
    for shell in sh bash; do
        # Each block into a file of its own, numbered as it stands.
        awk -v fence="$shell" -v out="$work/block" '
            $0 == "```" fence { k++; on = 1; next }
            on && /^```$/ { on = 0; next }
            on { print > (out "." k) }' "$root/$file"
        for block in "$work"/block.*; do
            [ -e "$block" ] || continue
            blocks=$((blocks + 1))
            if ! "$shell" -n "$block" 2>"$work/said"; then
                echo "$file: block ${block##*.} of \`\`\`$shell does not parse in $shell: $(cat "$work/said")" >&2
                failed=1
            fi
            rm -f "$block"
        done
    done
done
[ $failed = 0 ] && echo "$blocks shell blocks parse in the shells that their fences name"
exit $failed
