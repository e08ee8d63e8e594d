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
# git archive names the commit in the source archive.
made_from=$(gzip -dc "$dist"/roster-*.tar.gz | git get-tar-commit-id)
[ "$made_from" = "$head" ] ||
	fail "dist/ was made from commit $made_from, not from HEAD ($head): run tools/release again"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/another/path/roster
git clone -q "$source" "$clone"
git -C "$clone" checkout -q --detach "$head"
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
cat "$clone/dist/SHA256SUMS"
echo "reproducible: a second build, umask 077, TZ=XYZ-14, LC_ALL=C.UTF-8, made the same files"
