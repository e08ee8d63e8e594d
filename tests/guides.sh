#!/bin/sh
# Checks the guides for Windows users and the manual pages as the zips
# carry them, as Notepad shows them in a Chinese font: no line starts with
# a closing mark or ends with an opening one, no "..." is split, no
# message of the program is wrapped, no line is over 80 columns (a Chinese
# character, and any of ambiguous width, takes two) but a guide's line
# that quotes a message whole; and that they follow the catalog of
# messages, po/zh_CN.po: each text quotes the words of every message in
# its language (English in README.txt and MANUAL.txt, Chinese in the
# zh-CN ones), and every message it quotes (a line, or a quote, that
# starts "roster: ") is one of the catalog's as the program prints it, in
# its language or, in a Chinese text, in English, so that a message
# changed in one place and not the other fails.  So is every message that
# README.md, README.zh-CN.md and CONTRIBUTING.md quote (a code span, or a
# line of a code block, that starts "roster: "), in either language.
#
# Usage: guides.sh source-dir [texts-dir]
# With texts-dir (a zip's folder), checks the texts in it; otherwise makes
# them from source-dir's doc/ as tools/release does (tools/zip-texts), the
# manual pages only where groff is installed.  The messages are read from
# source-dir's po/zh_CN.po.
# Exits 77, "skipped", without python3 or groff, unless CI is set.
set -eu

source=$1 texts=${2:-}
skip() {
	if [ -n "${CI:-}" ]; then
		echo "guides: $*, which CI must have" >&2
		exit 1
	fi
	echo "guides: $*; skipped"
	exit 77
}
command -v python3 >/dev/null 2>&1 || skip "python3 is not installed"

if [ -z "$texts" ]; then
	texts=$(mktemp -d)
	trap 'rm -rf "$texts"' EXIT
	if command -v groff >/dev/null 2>&1; then
		"$source/tools/zip-texts" "$texts"
	elif [ -n "${CI:-}" ]; then
		echo "guides: groff is not installed, which CI must have" >&2
		exit 1
	else
		"$source/tools/zip-texts" "$texts" --no-manuals
		echo "guides: groff is not installed; the manual pages are not checked"
	fi
fi

python3 - "$source" "$texts" <<'EOF'
import glob
import os
import re
import runpy
import sys
import types

source, texts = sys.argv[1:]
# The marks and the widths are those tools/plain-text wraps by.
plain_text = types.SimpleNamespace(
    **runpy.run_path(os.path.join(source, "tools", "plain-text")))
faults = []
PREFIX = plain_text.MESSAGE
CONVERSION = r"%[-+ #0-9.]*[a-z]"


def po_string(text):
    """A PO file's quoted string, its C escapes undone."""
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(
        m.group(1), m.group(1)), text)


def catalog():
    """The messages, as (English, Chinese) pairs of formats, from the
    catalog's msgid and msgstr; the header (an empty msgid) left out."""
    path = os.path.join(source, "po", "zh_CN.po")
    entries, entry, key = [], {}, None
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        m = re.match(r'(msgid|msgstr)\s+"(.*)"$', line)
        if m:
            if m.group(1) == "msgid" and entry:
                entries.append(entry)
                entry = {}
            key = m.group(1)
            entry[key] = po_string(m.group(2))
        elif line.startswith('"') and key:
            entry[key] += po_string(line[1:-1])
        elif not line or line.startswith("#"):
            key = None if not line else key
    if entry:
        entries.append(entry)
    pairs = [(e["msgid"], e.get("msgstr", "")) for e in entries if e["msgid"]]
    for english, chinese in pairs:
        if not chinese:
            faults.append('%s: "%s" has no translation' % (path, english))
    if len(pairs) < 15:
        sys.exit("guides: found only these messages in %s: %s"
                 % (path, [english for english, _ in pairs]))
    return pairs


def has_words(piece):
    return re.search(r"[A-Za-z]{3}|[\u4e00-\u9fff]{2}", piece)


def pieces(message, joins=" :;,()：；，（）"):
    """The words of a message that a text quotes it by: each piece between
    its conversions (%d, %s), without the blanks and the marks that join it
    to a number or a token, that has a word in it; with joins=" ", the
    pieces with those marks, as the program prints them."""
    out = set()
    for piece in re.split(CONVERSION, message):
        piece = piece.strip(joins)
        if has_words(piece):
            out.add(piece)
    return out


def token(marks):
    """A token as the program quotes it, between the marks of a language
    ("%s" in English, “%s” in Chinese), with " and \\ escaped."""
    open_mark, close_mark = marks.split("%s")
    return (re.escape(open_mark) + r"(?:[^%s\\]|\\.)*" % re.escape(close_mark)
            + re.escape(close_mark))


def pattern(english, message, marks):
    """What a message looks like as the program prints it: a %d a number,
    a %s a quoted token, but for the error that ends in the system's own
    words for it (read error: %s), where the last %s is any text."""
    parts = re.split("(%s)" % CONVERSION, message)
    system = re.search(r"error: %s$", english) is not None
    out = []
    for i, part in enumerate(parts):
        if i % 2 == 0:
            out.append(re.escape(part))
        elif part == "%d":
            out.append(r"-?[0-9]+")
        elif system and i == len(parts) - 2:
            out.append(r".+")
        else:
            out.append(token(marks))
    return re.compile(re.escape(PREFIX) + "".join(out))


def quoted_messages(line):
    """What a line quotes as a message: the line itself, if it starts with
    "roster: ", else each quote ("...", “...”, ‘...’, 「...」) that does,
    with the ends a plain " may have (a message holds " of its own)."""
    body = line.strip()
    if body.startswith(PREFIX):
        return [[body]]
    out = []
    for m in re.finditer(r'(["“‘「])' + re.escape(PREFIX), body):
        start = m.start() + 1
        close = {'"': '"', "“": "”", "‘": "’", "「": "」"}[m.group(1)]
        ends = [i for i in range(start + len(PREFIX), len(body))
                if body[i] == close]
        if close != '"':
            ends = ends[:1]
        out.append([body[start:i] for i in ends] or [body[start:]])
    return out


def check(path, messages):
    name = os.path.basename(path)
    guide = name.startswith("README")
    documents = guide or name.startswith("MANUAL")
    chinese = "zh-CN" in name
    text = open(path, "rb").read().decode("utf-8")
    lines = text.lstrip("\ufeff").replace("\r\n", "\n").split("\n")

    def fault(number, what):
        faults.append("%s line %d %s:\n  %s" % (name, number, what,
                                                lines[number - 1]))

    for number, line in enumerate(lines, 1):
        body = line.strip()
        columns = plain_text.width(line)
        if columns > 80 and not (guide and plain_text.is_message(line)):
            fault(number, "is %d columns wide" % columns)
        if body[:1] in plain_text.NO_START:
            fault(number, "starts with a closing mark")
        if body[-1:] in plain_text.NO_END:
            fault(number, "ends with an opening mark")
        after = lines[number].lstrip() if number < len(lines) else ""
        if body.endswith(".") and after.startswith("."):
            fault(number, 'splits "..." with the next line')
        # A guide's line that cuts a run of Chinese in two ends after a
        # punctuation mark instead, where one stands a few words back.
        cut = guide and body and after and plain_text.is_wide(body[-1]) \
            and plain_text.is_wide(after[0]) \
            and body[-1] not in plain_text.BREAK_AFTER \
            and after[0] not in plain_text.NO_START
        tail = body[-plain_text.BACK // 2:]
        if cut and not plain_text.is_message(line) and \
                any(c in plain_text.BREAK_AFTER for c in tail[:-1]) and \
                plain_text.width(tail) <= plain_text.BACK:
            fault(number, "cuts a Chinese word where a mark before it"
                  " could end the line")
        # A message quoted on a line of its own has what follows it
        # indented further, a blank line, or another message (the
        # English of a Chinese one).
        if plain_text.is_message(line) and after and \
                not plain_text.is_message(lines[number]) and \
                len(lines[number]) - len(after) <= len(line) - len(line.lstrip()):
            fault(number, "goes on with its message on the next line")

    # Every message quoted is one the program prints, in the text's
    # language or in English.
    patterns = [pattern(english, english, MARKS[0]) for english, _ in messages]
    if chinese:
        patterns += [pattern(english, translated, MARKS[1])
                     for english, translated in messages]
    for number, line in enumerate(lines, 1):
        for candidates in quoted_messages(line):
            if not any(p.fullmatch(c) for c in candidates for p in patterns):
                fault(number, "quotes a message the program does not print"
                      " (po/zh_CN.po)")

    # The words of every message, in the text's language, are quoted on a
    # line of each guide and manual page; and no piece of any, in either
    # language, runs on from one line to the next: the lines joined, no
    # piece may span a join.  English breaks at a blank, so its pieces are
    # looked for in the lines joined by one: as the program prints them,
    # and their words alone where they are four or more, which prose does
    # not use; Chinese breaks anywhere, so its words are looked for in the
    # lines joined by nothing, those of five characters or more.
    own = set()
    english_pieces = set()
    chinese_pieces = set()
    for english, translated in messages:
        own |= pieces(translated if chinese else english)
        english_pieces |= {p for p in pieces(english, " ") if " " in p}
        english_pieces |= {p for p in pieces(english) if len(p.split()) >= 4}
        chinese_pieces |= {p for p in pieces(translated) if
                           sum(plain_text.is_wide(c) for c in p) >= 5}
    for piece in sorted(own if documents else ()):
        if not any(piece in line for line in lines):
            faults.append('%s does not quote "%s", which the program prints,'
                          " on a line" % (name, piece))
    for separator, wrapped in ((" ", english_pieces), ("", chinese_pieces)):
        joined, starts = "", []
        for line in lines:
            starts.append(len(joined))
            joined += line.strip() + separator
        for piece in sorted(wrapped):
            for m in re.finditer(re.escape(piece), joined):
                for number, start in enumerate(starts[1:], 1):
                    if m.start() < start < m.end():
                        fault(number, 'wraps "%s" onto the next line' % piece)


def check_markdown(path, messages):
    """A README or the developer's guide, as written: every message it
    quotes (a code span, or a line of a code block, that starts "roster: ")
    is one the program prints, in English or in Chinese."""
    name = os.path.basename(path)
    text = open(path, encoding="utf-8").read()
    patterns = [pattern(english, english, MARKS[0]) for english, _ in messages]
    patterns += [pattern(english, translated, MARKS[1])
                 for english, translated in messages]
    # The prose joined by blanks, where a code span may run on from one
    # line to the next, and where each line starts in it.
    quotes, fenced, prose, starts = [], False, "", []
    for number, line in enumerate(text.split("\n"), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
        elif fenced and line.strip().startswith(PREFIX):
            quotes.append((number, line.strip()))
        elif not fenced:
            starts.append((len(prose), number))
            prose += line.strip() + " "
    for m in re.finditer(r"`([^`]+)`", prose):
        # The prefix alone names it; a message follows it.
        if m.group(1).startswith(PREFIX) and m.group(1) != PREFIX:
            number = max(n for start, n in starts if start <= m.start())
            quotes.append((number, m.group(1)))
    for number, quote in quotes:
        if not any(p.fullmatch(quote) for p in patterns):
            faults.append("%s line %d quotes a message the program does not"
                          " print (po/zh_CN.po):\n  %s" % (name, number, quote))
    return len(quotes)


messages = catalog()
# The quote marks, English and Chinese, which are no message.
MARKS = next(pair for pair in messages if pair[0] == '"%s"')
messages.remove(MARKS)
markdown = ("README.md", "README.zh-CN.md", "CONTRIBUTING.md")
quoted = sum(check_markdown(os.path.join(source, name), messages)
             for name in markdown)
names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(texts, "*.txt")))
for name in ("README.txt", "README.zh-CN.txt"):
    if name not in names:
        faults.append("no %s among the texts" % name)
for name in names:
    check(os.path.join(texts, name), messages)
if faults:
    sys.exit("guides: " + "\nguides: ".join(faults))
print("guides: %s are wrapped as Chinese text is; the guides and manual"
      " pages quote every message of po/zh_CN.po, and only those, in their"
      " language; the %d messages quoted in %s are all the program's"
      % (", ".join(names), quoted, ", ".join(markdown)))
EOF
