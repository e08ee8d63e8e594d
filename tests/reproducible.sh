#!/bin/sh
# Makes the release files again, in a second clone at another path with
# another umask, time zone and locale, and checks that every file is the
# same, byte for byte, as in dist/.
#
# Usage: reproducible.sh source-dir dist-dir   (exits 77, "skipped",
#        outside a git checkout)
set -eu

source=$1 dist=$2
fail() { echo "reproducible: $*" >&2; exit 1; }

head=$(git -C "$source" rev-parse -q --verify HEAD 2>/dev/null) || {
	echo "reproducible: not a git checkout; skipped"
	exit 77
}
# git archive names the commit in the source archive: the tar starts with
# a pax global header (the first block of 512 bytes, of type g), whose
# record "52 comment=<commit>" fills the next.  It is read here directly:
# git get-tar-commit-id (git 2.39) finds nothing, and says nothing, when
# the current folder's path is longer than 128 characters.
set -- "$dist"/roster-*.tar.gz
[ $# -eq 1 ] && [ -f "$1" ] ||
	fail "$dist holds no one source archive roster-*.tar.gz, but: $*"
archive=$1
gzip -t "$archive" || fail "$archive is not a whole gzip file"
type=$(gzip -dc "$archive" 2>/dev/null | head -c 157 | tail -c 1)
[ "$type" = g ] ||
	fail "$archive does not start with a pax global header, as git archive writes it, so it names no commit"
made_from=$(gzip -dc "$archive" 2>/dev/null | head -c 1024 | tail -c 512 | tr -d '\000' |
	sed -n 's/^[0-9]* comment=\([0-9a-f]*\)$/\1/p')
[ -n "$made_from" ] ||
	fail "the pax header of $archive names no commit"
[ "$made_from" = "$head" ] ||
	fail "dist/ was made from commit $made_from, not from HEAD ($head): run tools/release again"

work=$(mktemp -d) || fail "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
clone=$work/another/path/roster
git clone -q "$source" "$clone" || fail "cannot clone $source into $clone"
git -C "$clone" checkout -q --detach "$head" ||
	fail "cannot check out $head in $clone"
if ! (cd "$clone" && umask 077 && TZ=XYZ-14 LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    tools/release --files-only >"$work/release.log" 2>&1); then
	cat "$work/release.log" >&2
	fail "tools/release failed in the second clone"
fi
[ "$(ls "$dist")" = "$(ls "$clone/dist")" ] ||
	fail "the two dist/ hold different files: $(ls "$dist") and $(ls "$clone/dist")"
differ=
for file in "$dist"/*; do
	cmp -s "$file" "$clone/dist/${file##*/}" || differ="$differ ${file##*/}"
done
[ -z "$differ" ] || fail "these files differ between the two builds:$differ"
cat "$clone/dist/SHA256SUMS" || fail "the second build made no SHA256SUMS"
echo "reproducible: a second build, umask 077, TZ=XYZ-14, LC_ALL=C.UTF-8, made the same files"
