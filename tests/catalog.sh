#!/bin/sh
# Holds the catalog against the code: po/roster.pot is what xgettext makes
# of the messages the code marks, po/zh_CN.po translates every one of them
# and nothing else, as msgmerge keeps it (the template's flags with each),
# and no translation is missing or marked fuzzy.
#
# Usage: catalog.sh source-dir
set -eu
source=$1
LC_ALL=C
export LC_ALL
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "catalog: $*" >&2; exit 1; }

sh "$source/po/extract.sh" "$scratch/roster.pot"
diff -u "$source/po/roster.pot" "$scratch/roster.pot" >&2 ||
	fail "po/roster.pot is not what the code marks: run po/extract.sh po/roster.pot, then msgmerge po/zh_CN.po into it"
msgcmp "$source/po/zh_CN.po" "$scratch/roster.pot" ||
	fail "po/zh_CN.po lacks a message of the code"
msgcmp --use-untranslated "$scratch/roster.pot" "$source/po/zh_CN.po" ||
	fail "po/zh_CN.po holds a message the code no longer gives"
for kind in --untranslated --only-fuzzy; do
	left=$(msgattrib "$kind" --no-obsolete "$source/po/zh_CN.po")
	[ -z "$left" ] || fail "po/zh_CN.po: $kind messages: $left"
done
# As msgmerge keeps it, with the flags of the template (c-format, which
# has msgfmt check that a translation takes the same %d and %s).
msgmerge --quiet --no-location --no-wrap -o "$scratch/merged.po" \
    "$source/po/zh_CN.po" "$scratch/roster.pot"
diff -u "$source/po/zh_CN.po" "$scratch/merged.po" >&2 ||
	fail "po/zh_CN.po is not as msgmerge keeps it: run msgmerge --update --backup=off --no-location --no-wrap po/zh_CN.po po/roster.pot"
# The bare zh_CN locale's character set is GB2312.
msgconv --to-code=GB2312 "$source/po/zh_CN.po" >/dev/null ||
	fail "po/zh_CN.po has a character outside GB2312"
echo "catalog: $(grep -c '^msgid "..*"' "$scratch/roster.pot") messages, each translated"
