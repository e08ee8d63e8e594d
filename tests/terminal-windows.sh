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
# Usage: terminal-windows.sh path/to/wine.sh path/to/roster.exe
#        (exits 77, "skipped", without tmux)
set -eu

wine=$1 roster=$2
. "$(dirname "$0")/tmux.sh"

start() {
	t -f /dev/null new-session -d -s "$1" -x 100 -y 30 sh -c \
	    '"$0" run "$1"; echo "[exit $?]"; sleep 600' "$wine" "$roster"
	await "$1" "the count prompt" has "$1" 'please enter the number of the student:'
	tty=$(t display-message -p -t "$1" '#{pane_tty}')
	await "$1" "the program to wait for the count" raw "$tty"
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

expect_screen() {
	session=$1
	shift
	await "$session" "the program to end" ended "$session"
	expected=$(printf '%s\n' "$@")
	[ "$(words "$session")" = "$expected" ] ||
	    fail "$session" "expected these lines on the screen:$(printf '\n  %s' "$@")"
}

count_prompt='please enter the number of the student:'
record_prompt='please enter the information of the student:'

# A class of two, typed a line at a time.
start class
type_after class "$count_prompt" 2
type_after class "$record_prompt" '101 Ann 90 85 77'
type_after class '101 Ann 90 85 77' '102 Ben 60 70 81'
expect_screen class "$count_prompt" 2 "$record_prompt" \
    '101 Ann 90 85 77' '102 Ben 60 70 81' \
    '101 Ann 90 85 77 84.00' '102 Ben 60 70 81 70.33' '[exit 0]'

# A bad record: its message, and no report.
start bad
type_after bad "$count_prompt" 1
type_after bad "$record_prompt" '7 Eve 90 x 70'
expect_screen bad "$count_prompt" 1 "$record_prompt" '7 Eve 90 x 70' \
    'roster: student 1: expected the math mark, found "x"' '[exit 1]'
echo "terminal: the dialogue behaves at the Windows console under wine"
