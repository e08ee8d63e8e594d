#!/bin/sh
# Writes the messages the code marks with words() (src/said.h) as a
# template for translators, to the file given (po/roster.pot in the
# sources).  Run from anywhere; the template's header carries no date, so
# that it changes only when the messages do.
#
# Usage: po/extract.sh output.pot
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=words \
	--flag=words:1:c-format --add-comments=TRANSLATORS: \
	--package-name=roster --package-version=1.0 \
	--msgid-bugs-address=roster@example.org \
	--add-location=file --no-wrap --omit-header -o - src/said.h |
	{
		cat <<'HEADER'
# The messages of roster, for translators.
# This file is distributed under the same license as the roster package.
#
#, fuzzy
msgid ""
msgstr ""
"Project-Id-Version: roster 1.0\n"
"Report-Msgid-Bugs-To: roster@example.org\n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"

HEADER
		cat
	} >"$1"
