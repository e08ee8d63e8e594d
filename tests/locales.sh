#!/bin/sh
# Makes the locales that the tests run in and the C library does not carry
# ready-made, into one folder of the build that the tests are given as
# LOCPATH: run once per build, as the fixture of every test that needs
# them, since compiling a locale costs seconds (GB18030 most of ten).  The
# folder is kept, with a stamp of the C library and the locales' sources
# that made it, so that a later run with the same ones makes nothing.
#
# localedef needs the sources from Debian's locales package.  A locale
# that cannot be made is named; outside CI the tests that need it then
# skip, while in CI, whose set-up installs the sources, this fails.
#
# Usage: locales.sh DIR
set -eu

dir=$1
# name, source, character map
recipes='zh_CN.GBK zh_CN GBK
zh_CN.GB18030 zh_CN GB18030
zh_CN.UTF-8 zh_CN UTF-8
zh_SG.UTF-8 zh_SG UTF-8
de_DE.UTF-8 de_DE UTF-8
de_DE.ISO-8859-1 de_DE ISO-8859-1
ja_JP.EUC-JP ja_JP EUC-JP'

i18n=/usr/share/i18n
stamp() {
	localedef --version 2>/dev/null | head -n 1
	echo "$recipes"
	echo "$recipes" | while read -r _ source charmap; do
		cat "$i18n/locales/$source" "$i18n/charmaps/$charmap.gz" 2>/dev/null
	done | cksum
}
made() { [ -f "$dir/$1/LC_CTYPE" ]; }
all_made() {
	echo "$recipes" | while read -r name _ _; do
		made "$name" || return 1
	done
}

mkdir -p "$dir"
now=$(stamp)
if [ "$(cat "$dir/stamp" 2>/dev/null)" = "$now" ] && all_made; then
	echo "locales: made before, from the same sources, in $dir"
	exit 0
fi
rm -rf "${dir:?}"/*
start=$(date +%s)
# Two at a time: each takes one core.
echo "$recipes" | xargs -P 2 -L 1 sh -c \
    'localedef -i "$2" -f "$3" "$0/$1" >/dev/null 2>&1 || true' "$dir"
missing=$(echo "$recipes" | while read -r name _ _; do
	made "$name" || echo "$name"
done)
echo "locales: made in $(($(date +%s) - start)) s in $dir"
if [ -z "$missing" ]; then
	echo "$now" >"$dir/stamp"
	exit 0
fi
echo "locales: localedef cannot make $(echo "$missing" | tr '\n' ' ')(Debian's locales package holds their sources)" >&2
# In CI a test must not go unchecked unseen.
[ -z "${CI:-}" ] || exit 1
echo "locales: the tests in these locales are skipped"
