#!/bin/sh
# Holds the Layout section of CONTRIBUTING.md against the files: every
# file under src/, tests/, po/, cmake/ and tools/ is named there, as
# `folder/file`, and every such name there is a file.
#
# Usage: layout.sh SOURCE_DIR
set -eu
cd "$1"

# The section, from its heading to the next.
section=$(sed -n '/^## Layout$/,/^## /p' CONTRIBUTING.md)
[ -n "$section" ] || { echo "layout: CONTRIBUTING.md has no Layout section" >&2; exit 1; }

listed=$(printf '%s\n' "$section" |
	grep -o '`\(src\|tests\|po\|cmake\|tools\)/[^` ]*[^`/ ]`' | tr -d '`' | sort -u)
# The files of the checkout, where it is one: those git tracks and those
# not yet added that it does not ignore (a build's files it does); every
# file of an unpacked source archive.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
	present=$(git ls-files --cached --others --exclude-standard -- src tests po cmake tools | sort -u)
else
	present=$(find src tests po cmake tools -type f | sort -u)
fi

status=0
for f in $present; do
	printf '%s\n' "$listed" | grep -qxF "$f" || {
		echo "layout: $f is not in CONTRIBUTING.md's Layout: add a line for it, with its one concern" >&2
		status=1
	}
done
for f in $listed; do
	[ -f "$f" ] || {
		echo "layout: CONTRIBUTING.md's Layout names $f, which is not there" >&2
		status=1
	}
done
[ "$status" -eq 0 ] && echo "layout: $(printf '%s\n' "$present" | wc -l) files, each in the Layout"
exit "$status"
