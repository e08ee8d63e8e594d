#!/bin/sh
# Checks that a manual page renders without a single warning and as a
# manual page does: the ROSTER(1) header, a footer with the date, and the
# sections a user looks for, in English or, for a page in a zh_CN folder,
# in Chinese, with no blank after a Chinese full stop or comma or inside
# Chinese brackets, where groff would leave one at a line's end.  The page
# is read as UTF-8 (groff -K) and rendered as man renders it in a UTF-8
# locale, with whichever macros it is written in.
#
# Usage: manual.sh path/to/roster.1   (exits 77, "skipped", without groff)
set -eu

page=$1
# grotty lays out Chinese by the locale's character widths.
LC_ALL=C.UTF-8
export LC_ALL
if ! command -v groff >/dev/null 2>&1; then
	echo "manual: groff is not installed; skipped"
	exit 77
fi
fail() { echo "manual: $page $*" >&2; exit 1; }

warnings=$(groff -K utf-8 -ww -mandoc -Tutf8 -z "$page" 2>&1)
[ -z "$warnings" ] || fail "does not render cleanly:
$warnings"
rendered=$(groff -K utf-8 -mandoc -Tutf8 -P-cbou -rLL=78n "$page" | sed '/^[[:space:]]*$/d')
case $(echo "$rendered" | head -n 1) in
'ROSTER(1) '*' ROSTER(1)') ;;
*) fail "renders without its ROSTER(1) header" ;;
esac
echo "$rendered" | tail -n 1 | grep -q '20[0-9][0-9]' ||
    fail "renders without a footer that dates it"
case $page in
*/zh_CN/*) set -- 名称 概要 描述 退出状态 示例 诊断 ;;
*) set -- NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES DIAGNOSTICS ;;
esac
for section in "$@"; do
	grep -q -E "^\.(Sh|SH) \"?$section\"?\$" "$page" || fail "has no $section section"
done
blanks=$(echo "$rendered" | grep -n -F -e '。 ' -e '， ' -e '； ' -e '： ' \
    -e '、 ' -e '（ ' -e ' ）' || true)
[ -z "$blanks" ] || fail "renders a blank beside Chinese punctuation:
$blanks"
echo "manual: $page renders cleanly"
