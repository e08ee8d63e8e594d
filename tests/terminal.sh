#!/bin/sh
# Drives roster at a real terminal through tmux and reads the screen: the
# count prompt shows before anything is typed, the record prompt only after
# the count, no report line before the last record, a count above 50
# is refused at once, in a UTF-8 locale a long name's warning shows right
# after its record, and lines pasted past the count or past an error are
# the program's, named, and never run by the shell.
#
# In zh_CN.UTF-8, each prompt is followed by one line of what it asks, in
# Chinese, once.
#
# Usage: terminal.sh path/to/roster [installed/roster]
#   (exits 77, "skipped", without tmux).  The second program, installed
#   with its catalog, runs the Chinese dialogue, in a zh_CN.UTF-8 made in
#   LOCPATH; without it, or without the locale, that part is skipped.
# ROSTER_RUNNER, if set, is a command put before the program (an emulator
# and its options), split at blanks.
set -eu

roster=$1
. "$(dirname "$0")/tmux.sh"

# The program has read at least n bytes since start_reading and waits for
# more: every byte typed so far has been dealt with, output included.
reads_since() { sed -n 's/^rchar: //p' "/proc/$1/io"; }
idle_after() {
	pid=$1 n=$2
	[ "$(reads_since "$pid")" -ge $((start_reading + n)) ] &&
	    [ "$(cut -d ' ' -f 3 "/proc/$pid/stat")" = S ]
}

# The program runs under a shell that saves its pid and then shows its
# exit status on the screen: tmux itself may miss the exit of a slow one
# (a sanitized build).  The terminal is passed on as fd 3, since a
# background job's standard input would otherwise be /dev/null.
# A second argument is the locale to run in (LC_ALL), C by default.
# A third argument is the program to run, $roster by default.
start() {
	t -f /dev/null new-session -d -s "$1" -x 100 -y 30 \
	    env LC_ALL="${2:-C}" LOCPATH="${LOCPATH:-}" sh -c \
	    'exec 3<&0; $2 "$0" <&3 3<&- & echo $! >"$1"; wait $!; echo "[exit $?]"; sleep 600' \
	    "${3:-$roster}" "$work/$1.pid" "${ROSTER_RUNNER:-}"
	await "$1" "the count prompt" shows "$1" '^please enter the number of the student:$'
	await "$1" "the program's pid" test -s "$work/$1.pid"
	pid=$(cat "$work/$1.pid")
	start_reading=$(reads_since "$pid")
}

# A class of two, typed a line at a time.
start class
await class "the program to wait for the count" idle_after "$pid" 0
shows class 'information' && fail class "the record prompt came before the count"
t send-keys -t class '2' Enter
await class "the record prompt" shows class '^please enter the information of the student:$'
t send-keys -t class '101 Ann 90 85 77' Enter
await class "the first record to be read" idle_after "$pid" 19
shows class '^101  *Ann  *90  *85  *77  *[^ ]' && fail class "a report line came before the last record"
t send-keys -t class '102 Ben 60 70 81' Enter
await class "the program to end" ended class
shows class '^\[exit 0\]$' || fail class "the exit status is not 0"
shows class '^101  *Ann  *90  *85  *77  *84\.00$' || fail class "no report line for Ann"
shows class '^102  *Ben  *60  *70  *81  *70\.33$' || fail class "no report line for Ben"

# Too many students: refused as soon as the count is typed.
start crowd
t send-keys -t crowd '51' Enter
await crowd "the program to end after the count alone" ended crowd
shows crowd '^\[exit 1\]$' || fail crowd "the exit status is not 1"
shows crowd '^roster: line 1: too many students: 51 (at most 50)$' || fail crowd "no message"
shows crowd 'information' && fail crowd "the record prompt came after a refused count"

# At a terminal in a UTF-8 locale, what is typed is UTF-8: a long name is
# cut at once, and its warning shows before the next record is typed.
start utf8 C.UTF-8
await utf8 "the program to wait for the count" idle_after "$pid" 0
t send-keys -t utf8 '2' Enter
await utf8 "the record prompt" shows utf8 '^please enter the information of the student:$'
t send-keys -t utf8 -l '1 欧阳修远山 90 85 77'
t send-keys -t utf8 Enter
await utf8 "the warning after the first record" shows utf8 \
    '^roster: student 1 (number 1), line 2: name "欧阳修远山" is longer than 9 bytes; kept as "欧阳修"$'
t send-keys -t utf8 '2 Ben 60 70 81' Enter
await utf8 "the program to end" ended utf8
shows utf8 '^\[exit 0\]$' || fail utf8 "the exit status is not 0"
shows utf8 '^1  *欧阳修  *90  *85  *77  *84\.00$' || fail utf8 "no report line for 欧阳修"
# In Chinese, each prompt with its line of what it asks right after it,
# once: the screen's lines from the first prompt on, as typed.
installed=${2:-}
if [ -n "$installed" ] && [ -f "${LOCPATH:-}/zh_CN.UTF-8/LC_CTYPE" ]; then
	start chinese zh_CN.UTF-8 "$installed"
	await chinese "the program to wait for the count" idle_after "$pid" 0
	t send-keys -t chinese '1' Enter
	await chinese "the record prompt" shows chinese '^please enter the information of the student:$'
	t send-keys -t chinese '101 Ann 90 85 77' Enter
	await chinese "the program to end" ended chinese
	expected='please enter the number of the student:
请输入学生人数：
1
please enter the information of the student:
请输入每个学生的信息：学号 姓名 计算机 数学 英语，一个学生一行
101 Ann 90 85 77
101     Ann     90      85      77      84.00
[exit 0]'
	[ "$(screen chinese | sed '/^$/d' | head -n 8)" = "$expected" ] ||
	    fail chinese "the prompts and their Chinese lines are not as expected"
elif [ -n "$installed" ] && [ -n "${CI:-}" ]; then
	# CI installs what makes the locale (.ci/run): there it must be tried.
	echo "terminal: no zh_CN.UTF-8 in LOCPATH, which CI must have" >&2
	exit 1
else
	echo "terminal: no installed program or no zh_CN.UTF-8 in LOCPATH; the Chinese dialogue is not tried"
fi

# A roster pasted at a shell's prompt, one with a record past its count
# and one stopped by an error in its first record: what the program did
# not read is named, and the shell runs none of it once the program ends.
# The terminal is 120 columns wide, as some messages are longer than 100.
t -f /dev/null new-session -d -s shell -x 120 -y 30 \
    env LC_ALL=C PS1='$ ' bash --norc --noprofile
await shell "the shell's prompt" shows shell '^\$ *$'
# Runs the program from the shell and pastes a roster at its count prompt;
# then the shell says it is back.
paste_roster() {
	t send-keys -t shell "clear; ${ROSTER_RUNNER:-} $roster" Enter
	await shell "the count prompt" shows shell '^please enter the number of the student:$'
	t set-buffer "$1"
	t paste-buffer -t shell
	await shell "the program to end" shows shell '^\$ *$'
	t send-keys -t shell 'echo "[back $?]"' Enter
	await shell "the shell to answer" shows shell '^\[back [0-9]*\]$'
	shows shell 'command not found' && fail shell "the shell ran what was pasted"
	return 0
}
paste_roster '1
101 Ann 90 85 77
102 Ben 60 70 81
'
shows shell '^\[back 0\]$' || fail shell "the exit status is not 0"
shows shell '^roster: the count is 1; the input after student 1, from "102" on line 3, was not read; check the count$' ||
    fail shell "no word of the record past the count"
paste_roster '2
101 Ann x 85 77
102 Ben 60 70 81
'
shows shell '^\[back 1\]$' || fail shell "the exit status is not 1"
shows shell '^roster: student 1 (number 101), line 2: expected the computer mark, found "x"$' ||
    fail shell "no message for the bad mark"
shows shell '^roster: the input typed after the error, from "102" on line 3, was not read; correct the roster and run it again$' ||
    fail shell "no word of the lines after the error"
echo "terminal: the dialogue behaves at a terminal"
