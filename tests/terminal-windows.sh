#!/bin/sh
# Drives roster.exe under wine at a real terminal through tmux, where wine
# backs the Windows console with the terminal, and reads the screen.
#
# Wine's console takes the terminal out of line mode when the program
# first reads, and from then on echoes what is typed only while the
# program waits for it.  So once the terminal is in raw mode, each line is
# typed as soon as the one before it shows, and the order of the lines on
# the screen tells whether each prompt came before the program waited for
# its answer and whether any report line came before the last record.
#
# Started straight from the terminal, the program is alone at its console,
# as in a window opened from Explorer: it asks for Enter before it ends.
# Started from cmd, it is not, and it does not.
#
# Usage: terminal-windows.sh SCENARIO wine.sh roster.exe
#   dialogue  a class of two, a bad record, and the question before the
#             window closes, which disregards what was typed before it
#   cp936     the Chinese console (wine in a zh_CN.UTF-8 locale)
#   cp65001   a console switched to UTF-8 with chcp 65001, under cmd
#   cp437     the English console (wine in the C.UTF-8 locale)
#   cp936-file  a roster saved in UTF-8, read from a file under cmd at the
#             Chinese console: with a byte order mark, and without one
# In each code page, one name that fits and one that is cut show on the
# screen as they were typed.  Exits 77, "skipped", without tmux or where
# the locale cannot be made.
set -eu

scenario=$1 wine=$2 roster=$3
. "$(dirname "$0")/tmux.sh"

# A path as cmd takes it, on wine's drive Z.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# Starts the program in a session, in a locale, straight from the
# terminal or, given a command for cmd before it, under cmd.
start() {
	session=$1 locale=$2 before=${3:-}
	if [ -n "$before" ]; then
		set -- "$wine" run cmd /c "$before & $(windows_path "$roster")"
	else
		set -- "$wine" run "$roster"
	fi
	t -f /dev/null new-session -d -s "$session" -x 100 -y 30 \
	    env LC_ALL="$locale" LOCPATH="$work/locales" sh -c \
	    '"$@"; echo "[exit $?]"; sleep 600' sh "$@"
	await "$session" "the count prompt" has "$session" "$count_prompt"
	tty=$(t display-message -p -t "$session" '#{pane_tty}')
	await "$session" "the program to wait for the count" raw "$tty"
}
raw() { stty -F "$1" -a | grep -q -e '-icanon'; }
has() { screen "$1" | grep -q -x -F -e "$2"; }

# Types a line once the line before it shows.
type_after() {
	await "$1" "\"$2\"" has "$1" "$2"
	t send-keys -t "$1" -l "$3"
	t send-keys -t "$1" Enter
}

# The screen as lines of words: a tab shows as blanks up to a tab stop.
words() { screen "$1" | sed -e 's/[[:space:]][[:space:]]*/ /g' -e 's/ $//' -e '/^$/d'; }
last_word_line() { words "$1" | tail -n 1; }
last_line_is() { [ "$(last_word_line "$1")" = "$2" ]; }

# The screen must hold exactly these lines.
expect_lines() {
	session=$1
	shift
	[ "$(words "$session")" = "$(printf '%s\n' "$@")" ] ||
	    fail "$session" "expected these lines on the screen:$(printf '\n  %s' "$@")"
}

# The program has ended with exactly these lines on the screen.
expect_screen() {
	session=$1
	shift
	await "$session" "the program to end" ended "$session"
	expect_lines "$session" "$@"
}
# Alone at its console, the program asks for Enter and waits: the screen
# holds these lines and the question, and the program has not ended.
# Then Enter is pressed.
expect_question() {
	session=$1
	shift
	await "$session" "the question" last_line_is "$session" "$close_question"
	ended "$session" && fail "$session" "the program ended without waiting for Enter"
	expect_lines "$session" "$@" "$close_question"
	t send-keys -t "$session" Enter
}

count_prompt='please enter the number of the student:'
record_prompt='please enter the information of the student:'
close_question='Press Enter to close this window.'

# A locale for wine that the C library does not carry ready-made, made
# here as a user without root can; its sources come with Debian's locales
# package.
make_locale() {
	mkdir -p "$work/locales"
	localedef -i "$1" -f "$2" "$work/locales/$1.$2" >/dev/null 2>&1 || true
	[ -f "$work/locales/$1.$2/LC_CTYPE" ] ||
	    { echo "terminal: localedef cannot make $1.$2 (Debian's locales package holds its sources); skipped"; exit 77; }
}

# A class of two, at a console in a code page: a name that fits and one
# that must be cut, which show as typed in the report and the warning.
class_in() {
	session=$1 locale=$2 before=$3 fits=$4 long=$5 kept=$6
	start "$session" "$locale" "$before"
	type_after "$session" "$count_prompt" 2
	type_after "$session" "$record_prompt" "1 $fits 90 85 77"
	type_after "$session" "1 $fits 90 85 77" "2 $long 60 70 81"
	set -- "$count_prompt" 2 "$record_prompt" "1 $fits 90 85 77" \
	    "2 $long 60 70 81" \
	    "roster: student 2: name \"$long\" is longer than 9 bytes; kept as \"$kept\"" \
	    "1 $fits 90 85 77 84.00" "2 $kept 60 70 81 70.33"
	if [ -z "$before" ]; then
		expect_question "$session" "$@"
		set -- "$@" "$close_question"
	fi
	expect_screen "$session" "$@" '[exit 0]'
	echo "terminal: names show as typed at a console in code page ${session#cp}"
}

# Runs a command line under cmd at a console, in a locale, and waits for
# it to end.
cmd_in() {
	session=$1 locale=$2 line=$3
	t -f /dev/null new-session -d -s "$session" -x 100 -y 30 \
	    env LC_ALL="$locale" LOCPATH="$work/locales" sh -c \
	    '"$@"; echo "[exit $?]"; sleep 600' sh "$wine" run cmd /c "$line"
	await "$session" "the program to end" ended "$session"
}

case $scenario in
dialogue)
	# A class of two, typed a line at a time.
	start class C
	type_after class "$count_prompt" 2
	type_after class "$record_prompt" '101 Ann 90 85 77'
	type_after class '101 Ann 90 85 77' '102 Ben 60 70 81'
	set -- "$count_prompt" 2 "$record_prompt" '101 Ann 90 85 77' \
	    '102 Ben 60 70 81' '101 Ann 90 85 77 84.00' '102 Ben 60 70 81 70.33'
	expect_question class "$@"
	expect_screen class "$@" "$close_question" '[exit 0]'

	# A bad record: its message, no report, and the exit status kept.
	start bad C
	type_after bad "$count_prompt" 1
	type_after bad "$record_prompt" '7 Eve 90 x 70'
	set -- "$count_prompt" 1 "$record_prompt" '7 Eve 90 x 70' \
	    'roster: student 1: expected the math mark, found "x"'
	expect_question bad "$@"
	expect_screen bad "$@" "$close_question" '[exit 1]'

	# A line typed ahead, before the question: not its answer.  Had it
	# been read, it would show, and the program would end at once.  Both
	# lines go in one burst, so that the second is there before the
	# program asks.
	start ahead C
	t send-keys -t ahead -l "$(printf '0\rtyped ahead\r')"
	set -- "$count_prompt" 0 "$record_prompt"
	expect_question ahead "$@"
	expect_screen ahead "$@" "$close_question" '[exit 0]'
	echo "terminal: the dialogue behaves at the Windows console under wine"
	;;
cp936)
	make_locale zh_CN UTF-8
	class_in cp936 zh_CN.UTF-8 '' '欧阳' '欧阳修远山' '欧阳修远'
	;;
cp65001)
	class_in cp65001 C.UTF-8 'chcp 65001 >nul' '欧阳' '欧阳修远' '欧阳修'
	;;
cp437)
	class_in cp437 C.UTF-8 '' 'Renée' 'Marie-Hélène' 'Marie-Hél'
	;;
cp936-file)
	make_locale zh_CN UTF-8
	exe=$(windows_path "$roster")
	# Saved as Notepad's "UTF-8 with BOM" does: every line shows as
	# UTF-8, and the long name keeps whole UTF-8 characters.
	printf '\357\273\2772\r\n1 欧阳 90 85 77\r\n2 欧阳修远山 60 70 81\r\n' >"$work/marked.txt"
	cmd_in marked zh_CN.UTF-8 "$exe < $(windows_path "$work/marked.txt")"
	expect_lines marked "$count_prompt" "$record_prompt" \
	    'roster: student 2: name "欧阳修远山" is longer than 9 bytes; kept as "欧阳修"' \
	    '1 欧阳 90 85 77 84.00' '2 欧阳修 60 70 81 70.33' '[exit 0]'
	# Without the mark the console takes the bytes in its own code page,
	# as type shows the same file: the report line is the file's line
	# with the average after it.
	printf '1\r\n1 欧阳 90 85 77\r\n' >"$work/plain.txt"
	file=$(windows_path "$work/plain.txt")
	cmd_in plain zh_CN.UTF-8 "type $file & $exe < $file"
	typed=$(words plain | sed -n 2p)
	case $typed in
	'1 欧阳 90 85 77' | '1 ?'*) fail plain "type showed \"$typed\", not the UTF-8 bytes in code page 936" ;;
	esac
	expect_lines plain 1 "$typed" "$count_prompt" "$record_prompt" \
	    "$typed 84.00" '[exit 0]'
	echo "terminal: a UTF-8 file shows as UTF-8 with a byte order mark, and in code page 936 without"
	;;
*)
	echo "usage: terminal-windows.sh dialogue|cp936|cp65001|cp437|cp936-file wine.sh roster.exe" >&2
	exit 2
	;;
esac
