#!/bin/sh
# Checks the guides for Windows users and the manual pages as the zips
# carry them, as Notepad shows them in a Chinese font: no line starts with
# a closing mark or ends with an opening one, no "..." is split, no
# message of the program or piece of one is wrapped, no number is split
# from its Chinese unit nor a Chinese term from its English, no line is
# over 80 columns (a Chinese character, and any of ambiguous width, takes
# two) but a guide's line that quotes a message whole, which nothing may
# break, a guide quotes each message as an indented block of its own
# between blank lines, never inside a paragraph or a list, and both guides
# quote every message the program prints: the English guide in English,
# the Chinese guide in Chinese (po/zh_CN.po) and in English.
#
# Usage: guides.sh source-dir [texts-dir]
# With texts-dir (a zip's folder), checks the texts in it; otherwise makes
# them from source-dir's doc/ as tools/release does (tools/zip-texts), the
# manual pages only where groff is installed.  The messages are read from
# source-dir's src/ and po/.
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


def split(text):
    """The pieces of a message between its conversions (%d, %s) and line
    ends, without the marks that join them to what the conversions print:
    "the input after student"."""
    return [piece.strip(" ;,") for piece in
            re.split(r"%[-+ #0-9.]*[a-z]|\n", text)]


def catalog(keyword):
    """The catalog's messages (msgid) or their Chinese (msgstr)."""
    path = os.path.join(source, "po", "zh_CN.po")
    if not os.path.exists(path):
        return []
    text = open(path, encoding="utf-8").read()
    found = []
    for m in re.finditer(r'^%s ((?:"(?:\\.|[^"\\])*"\s*)+)' % keyword,
                         text, re.M):
        words = "".join(re.findall(r'"((?:\\.|[^"\\])*)"', m.group(1)))
        found.append(re.sub(r'\\(["\\])', r"\1",
                            re.sub(r"\\n", "\n", words)))
    return found


def chinese():
    """The Chinese the program prints, as the catalog translates its
    messages: each piece with two Chinese characters or more."""
    return sorted({piece for words in catalog("msgstr")
                   for piece in split(words)
                   if sum(plain_text.is_wide(c) for c in piece) >= 2})


def messages():
    """The texts the program prints in English: each piece of a message
    of the catalog, and of a string literal of the sources (a prompt),
    between its conversions (%d, %s) and line ends, adjacent literals
    joined, that has words in it."""
    pieces = {piece for words in catalog("msgid") for piece in split(words)
              if re.search("[a-z]{3}", piece)}
    for path in sorted(glob.glob(os.path.join(source, "src", "*.cpp"))):
        code = "".join(l for l in open(path, encoding="utf-8")
                       if not l.startswith("#include"))
        literals = []
        last = None
        for m in re.finditer(r'"(?:\\.|[^"\\\n])*"|'
                             r"'(?:\\.|[^'\\\n])*'|//[^\n]*|/\*.*?\*/",
                             code, re.S):
            if not m.group().startswith('"'):
                last = None
                continue
            text = m.group()[1:-1]
            if last is not None and code[last:m.start()].strip() == "":
                literals[-1] += text
            else:
                literals.append(text)
            last = m.end()
        for text in literals:
            text = re.sub(r"\\[nt]", "\n", text)
            text = re.sub(r'\\(["\\])', r"\1", text)
            for piece in split(text):
                if re.search("[a-z]{3} ", piece) and "\\x" not in piece:
                    pieces.add(piece)
    if len(pieces) < 15:
        sys.exit("guides: found only these messages in the sources: %s"
                 % sorted(pieces))
    return sorted(pieces)


def check(path, english, chinese):
    name = os.path.basename(path)
    guide = name.startswith("README")
    # The English guide quotes every message in English, the Chinese one
    # in Chinese too, each beside its English.
    quoted = english + chinese if name == "README.zh-CN.txt" else english
    text = open(path, "rb").read().decode("utf-8")
    lines = text.lstrip("\ufeff").replace("\r\n", "\n").split("\n")

    def fault(number, what):
        faults.append("%s line %d %s:\n  %s" % (name, number, what,
                                                lines[number - 1]))

    def quotes(line):
        """Whether the line is a message or a prompt, quoted whole."""
        return plain_text.is_message(line) or line.strip() in prompts

    def in_list(line):
        """Whether the line is a list's item or goes on with one."""
        return re.match(r" *(- |\d+\. )", line) is not None or \
            (line.startswith("   ") and not quotes(line))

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
        if re.search(r"(^|[^A-Za-z])([0-9]+|[A-Z])$", body) and \
                after[:1] in plain_text.UNITS or \
                body.endswith("第") and after[:1].isdigit():
            fault(number, "splits a number from its unit")
        if body and plain_text.is_wide(body[-1]) and \
                plain_text.is_gloss(after):
            fault(number, "splits a term from its English")
        # A message quoted in a guide is an indented block of its own,
        # with a blank line, or another message, before and after it.
        if not (guide and quotes(line)):
            continue
        before = lines[number - 2] if number > 1 else ""
        if not line.startswith(" "):
            fault(number, "quotes a message without an indent")
        for near in (before, lines[number] if number < len(lines) else ""):
            if near.strip() and not quotes(near):
                fault(number, "quotes a message inside a paragraph")
        # Nor is a block of messages between two items of a list.
        above = [l for l in lines[:number - 1] if l.strip()]
        below = [l for l in lines[number:] if l.strip() and not quotes(l)]
        if above and below and not quotes(above[-1]) and \
                in_list(above[-1]) and re.match(r" *(- |\d+\. )", below[0]):
            fault(number, "quotes a message inside a list")

    # A message, or a piece of one, never runs on from one line to the
    # next: the lines joined (with a blank, but between two Chinese
    # characters), no piece may span a join.
    joined, starts = "", []
    for line in lines:
        body = line.strip()
        if joined[-1:] == " " and joined[-2:-1] and body and \
                plain_text.is_wide(joined[-2]) and plain_text.is_wide(body[0]):
            joined = joined[:-1]
        starts.append(len(joined))
        joined += body + " "
    for piece in english + chinese:
        if guide and piece in quoted and \
                not any(piece in line for line in lines):
            faults.append('%s does not quote "%s", which the program prints,'
                          " on a line" % (name, piece))
        if " " not in piece and piece not in chinese:
            continue
        for m in re.finditer(re.escape(piece), joined):
            for number, start in enumerate(starts[1:], 1):
                if m.start() < start < m.end():
                    fault(number, 'wraps "%s" onto the next line' % piece)


pieces = messages()
in_chinese = chinese()
# The prompts, which a guide quotes on lines of their own too.
prompts = [p for p in pieces if p[-1] in ":." and p[0].islower() or
           p.startswith("Press ")] + [p for p in in_chinese if p[-1] == "。"]
names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(texts, "*.txt")))
for name in ("README.txt", "README.zh-CN.txt"):
    if name not in names:
        faults.append("no %s among the texts" % name)
for name in names:
    check(os.path.join(texts, name), pieces, in_chinese)
if faults:
    sys.exit("guides: " + "\nguides: ".join(faults))
print("guides: %s are wrapped as Chinese text is, and both guides quote"
      " every message" % ", ".join(names))
EOF
