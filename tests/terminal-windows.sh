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
# Usage: terminal-windows.sh SCENARIO wine.sh roster.exe [console_setup.exe]
#   dialogue  a class of two, a bad record, a line typed ahead, which is
#             named, and one half typed, which is not waited for and which
#             the question before the window closes disregards; an input
#             that cannot be read, and a full disk and a console as
#             outputs that cannot be written
#   cp936     the Chinese console (wine in a zh_CN.UTF-8 locale), where
#             the messages are Chinese
#   cp65001   a console switched to UTF-8 with chcp 65001, under cmd
#   cp437     the English console (wine in the C.UTF-8 locale), where
#             every byte is a character: a name is cut at the limit
#   language  in a Chinese locale, a bad mark's message and the question
#             before the window closes in Chinese at the console in 936,
#             and in GBK to a file; in English at one switched to 437
#   burst     fifty records with Chinese names, and a name longer than one
#             read of the console, typed in one burst at code page 65001
#   calls     what the program calls to read and write its console, from
#             wine's trace of calls between modules (WINEDEBUG=+relay)
#   cp936-file, cp65001-file  rosters saved in UTF-8 (with a byte order
#             mark and without) and in GBK, read from a file under cmd at
#             the Chinese console and at one switched to 65001
#   cp936-out65001  the Chinese console with its output code page alone
#             switched to 65001 (as PowerShell's profile line does), set by
#             console_setup.exe under cmd: what is typed shows as typed
#   line-input-off  a console with line input off, set by console_setup.exe:
#             each key is a read and Enter a CR alone, and the report shows
#             once the last record's Enter is read; a paste that fills one
#             read exactly is not waited past
#   rows      rows of a sheet, tabs between cells, pasted at cmd's prompt
#             and through type's pipe: an empty cell, a last row a cell
#             short, a count line left out, rows past the count
#   mistakes  at cmd's prompt: a roster pasted with a record past its
#             count, and one stopped by an error, whose rest the program
#             takes and names, so that cmd runs none of it, at code pages
#             437 and 936; Chinese typed at 437, a read error; a half mark
#             typed at 65001
# In each code page, one name that fits and one that is cut show on the
# screen as they were typed, and Ctrl-Z at the start of a line ends the
# input.  Exits 77, "skipped", without tmux or where the locale cannot be
# made (a failure in CI, which installs what makes it).
set -eu

scenario=$1 wine=$2 roster=$3 setup=${4:-}
. "$(dirname "$0")/tmux.sh"

# The width of a console, as Windows 10 opens one: some messages are
# longer than 100 columns.
columns=120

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
	t -f /dev/null new-session -d -s "$session" -x "$columns" -y 30 \
	    env LC_ALL="$locale" LOCPATH="${LOCPATH:-}" sh -c \
	    "$no_suspend"'; "$@"; echo "[exit $?]"; sleep 600' sh "$@"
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
# Wine's console redraws the terminal as it goes, so the screen is read
# until it settles on them, within the wait's bound.
holds_lines() { [ "$(words "$1")" = "$2" ]; }
expect_lines() {
	session=$1
	shift
	await "$session" "these lines on the screen:$(printf '\n  %s' "$@")" \
	    holds_lines "$session" "$(printf '%s\n' "$@")"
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

# Ctrl-Z is a Windows console's end of input; the terminal must pass it to
# wine's console rather than stop wine, as its job control would.
no_suspend='stty susp undef'

count_prompt='please enter the number of the student:'
record_prompt='please enter the information of the student:'
close_question='Press Enter to close this window.'
# Wine takes the user's language of Windows from LC_MESSAGES (LC_ALL
# here): in a Chinese locale the messages are Chinese, where the console
# can show them.
close_question_zh='按回车键关闭这个窗口。'
# At the keyboard, where the messages are Chinese, each prompt is followed
# by a line of what it asks.
count_asks_zh='请输入学生人数：'
record_asks_zh='请输入每个学生的信息：学号 姓名 计算机 数学 英语，一个学生一行'
chinese() { case $1 in zh_CN*) true ;; *) false ;; esac; }

# A locale for wine that the C library does not carry ready-made: the
# build's locales fixture made it in LOCPATH (locales.sh), or could not,
# and said why; then the test is skipped, or fails in CI.
need_locale() {
	[ -f "${LOCPATH:-}/$1/LC_CTYPE" ] && return
	echo "terminal: the locale $1 was not made in LOCPATH (${LOCPATH:-unset}); the locales fixture says why"
	[ -z "${CI:-}" ] || exit 1
	exit 77
}

# A class of three, at a console in a code page: a name that fits and one
# that must be cut, which show as typed in the report and the warning;
# then Ctrl-Z at the start of a line, which ends the input before the
# third student.
class_in() {
	session=$1 locale=$2 before=$3 fits=$4 long=$5 kept=$6
	warning="roster: student 2 (number 2), line 3: name \"$long\" is longer than 9 bytes; kept as \"$kept\""
	ended_early='roster: student 3: expected the student number, found end of input'
	count_asks='' record_asks=''
	if chinese "$locale"; then
		count_asks=$count_asks_zh record_asks=$record_asks_zh
		warning="roster: 第 2 个学生（学号 2），第 3 行：姓名 “$long” 太长（限 9 个字母或 3～4 个汉字），只留下 “$kept”"
		ended_early='roster: 第 3 个学生：缺少学号，名单已经结束；请检查第一行的人数'
		close_question=$close_question_zh
	fi
	start "$session" "$locale" "$before"
	type_after "$session" "$count_prompt" 3
	type_after "$session" "${record_asks:-$record_prompt}" "1 $fits 90 85 77"
	type_after "$session" "1 $fits 90 85 77" "2 $long 60 70 81"
	await "$session" "the warning" has "$session" "$warning"
	t send-keys -t "$session" C-z Enter
	set -- "$count_prompt" ${count_asks:+"$count_asks"} 3 \
	    "$record_prompt" ${record_asks:+"$record_asks"} "1 $fits 90 85 77" \
	    "2 $long 60 70 81" "$warning" '^Z' "$ended_early" \
	    "1 $fits 90 85 77 84.00" "2 $kept 60 70 81 70.33"
	if [ -z "$before" ]; then
		expect_question "$session" "$@"
		set -- "$@" "$close_question"
	fi
	expect_screen "$session" "$@" '[exit 1]'
	echo "terminal: names show as typed at a console in code page ${session#cp}, and Ctrl-Z ends the input"
}

# Runs a command line under cmd at a console, in a locale, and waits for
# it to end.  On a loaded machine wine has been seen to fail a command
# before it showed anything, the screen holding only "[exit 1]": such a
# run shows nothing of the program, so it is run once more.
cmd_in() {
	session=$1 locale=$2 line=$3
	for try in 1 2; do
		t -f /dev/null new-session -d -s "$session" -x "$columns" -y 30 \
		    env LC_ALL="$locale" LOCPATH="${LOCPATH:-}" sh -c \
		    '"$@"; echo "[exit $?]"; sleep 600' sh "$wine" run cmd /c "$line"
		await "$session" "the program to end" ended "$session"
		[ "$try" = 2 ] || [ "$(words "$session")" != '[exit 1]' ] && return
		printf 'terminal: wine ended "%s" with nothing shown; once more\n' "$line"
		t kill-session -t "$session"
	done
}

# cmd at a console, in a locale, in the program's folder, with "cmd>" for
# its prompt, after cmd's command before (if any): a teacher's prompt,
# where she runs the program by its name.
at_cmd() {
	session=$1 locale=$2 before=${3:-}
	line="cd /d $(windows_path "$(dirname "$roster")") & prompt cmd\$G"
	[ -z "$before" ] || line="$before & $line"
	t -f /dev/null new-session -d -s "$session" -x "$columns" -y 30 \
	    env LC_ALL="$locale" LOCPATH="${LOCPATH:-}" sh -c \
	    "$no_suspend"'; "$@"; echo "[exit $?]"; sleep 600' sh \
	    "$wine" run cmd /k "$line"
	await "$session" "cmd's prompt" last_line_is "$session" 'cmd>'
	# Typed before wine's console takes the terminal out of line mode,
	# Enter would reach cmd as a line feed, which ends no line there.
	tty=$(t display-message -p -t "$session" '#{pane_tty}')
	await "$session" "cmd to wait for a command" raw "$tty"
}

# Runs the program by its name at cmd's prompt and, once it asks for the
# count, types what is given in one burst, as a paste does.  Once cmd's
# prompt is back, asks cmd for the program's exit status: that is the
# next line cmd runs, unless the program left it lines typed ahead, which
# it would run first.
paste_at_cmd() {
	session=$1
	t send-keys -t "$session" -l "$program"
	t send-keys -t "$session" Enter
	await "$session" "the count prompt" has "$session" "$count_prompt"
	t send-keys -t "$session" -l "$2"
	await "$session" "cmd's prompt after the program" \
	    last_line_is "$session" 'cmd>'
	t send-keys -t "$session" -l 'echo exit %errorlevel%'
	t send-keys -t "$session" Enter
	await "$session" "the exit status" shows "$session" '^exit [0-9]*$'
	await "$session" "cmd's prompt after the exit status" \
	    last_line_is "$session" 'cmd>'
}

# From the program's command line on, the screen holds exactly these
# lines, then the exit status and cmd's prompt.
from_program() { words "$1" | sed -n "/^cmd>$program\$/,\$p"; }
holds_from_program() { [ "$(from_program "$1")" = "$2" ]; }
expect_at_cmd() {
	session=$1 status=$2
	shift 2
	set -- "cmd>$program" "$@" 'cmd>echo exit %errorlevel%' \
	    "exit $status" 'cmd>'
	await "$session" "these lines on the screen:$(printf '\n  %s' "$@")" \
	    holds_from_program "$session" "$(printf '%s\n' "$@")"
}

# Rosters as files: saved by Notepad as "UTF-8 with BOM", as UTF-8 (the
# default since Windows 10 1903) and as ANSI (GBK on Chinese Windows).
# The marked file's long name is cut between UTF-8 characters; in GBK,
# 司马相如 is 8 bytes and fits.
ou_yang='欧阳' si_ma='司马相如' zhang_san='张三' li_si='李四'
to_gbk() { iconv -f UTF-8 -t GBK; }
write_rosters() {
	printf '\357\273\2772\r\n1 欧阳 90 85 77\r\n2 欧阳修远山 60 70 81\r\n' >"$work/marked.txt"
	printf '3\r\n1 %s 90 85 77\r\n2 %s 60 70 81\r\n3 %s 70 80 90\r\n' \
	    "$ou_yang" "$si_ma" "$zhang_san" >"$work/utf8.txt"
	printf '1\r\n1 %s 90 85 77\r\n' "$ou_yang" >"$work/one.txt"
	to_gbk <"$work/utf8.txt" >"$work/gbk.txt"
	printf '1\r\n1 A\377%s 1 2 3\r\n' "$(printf '%s' "$zhang_san" | to_gbk)" >"$work/bad.txt"
	# GBK names, the second's bytes UTF-8 by chance (俰嘲执馩): the
	# roster is GBK, so that name is cut and shown by GBK's pairs.
	printf '3\r\n1 %s 90 80 70\r\n2 %s 90 80 70\r\n3 %s 90 80 70\r\n' \
	    "$(printf '%s' "$zhang_san" | to_gbk)" '俰嘲执馩' \
	    "$(printf '%s' "$li_si" | to_gbk)" >"$work/chance.txt"
}

# The warning of a long name, in Chinese: the rosters from files are read
# in a Chinese locale.  The words are in the console's code page, the
# names in the roster's, each shown as its own.
cut_said() {
	printf 'roster: 第 %d 个学生（学号 %d），第 %d 行：姓名 “%s” 太长（限 9 个字母或 3～4 个汉字），只留下 “%s”' "$@"
}

# The report of the three-name roster, as it shows.
three_lines() {
	echo "1 $ou_yang 90 85 77 84.00"
	echo "2 $1 60 70 81 70.33"
	echo "3 $zhang_san 70 80 90 80.00"
}

# The roster in $work/NAME.txt read from a file at the console of
# files_at: the screen holds the prompts, then these lines, and the program
# ends well.
roster_shows() {
	name=$1
	shift
	cmd_in "$where-$name" zh_CN.UTF-8 "$before & $exe < $(windows_path "$work/$name.txt")"
	expect_lines "$where-$name" "$count_prompt" "$record_prompt" "$@" '[exit 0]'
}

# Each roster read from a file at a console after cmd's command before:
# without a byte order mark, the names show in UTF-8 where every one of
# them is UTF-8, as Notepad shows the file, and otherwise in the system's
# ANSI code page, 936 here, whatever the console's; with one, in UTF-8.
# Through a pipe to a file, the report keeps the bytes read.
files_at() {
	where=$1 before=$2
	exe=$(windows_path "$roster")
	write_rosters
	cut_warning=$(cut_said 2 2 3 "$si_ma" 司马相)
	roster_shows marked "$(cut_said 2 2 3 欧阳修远山 欧阳修)" \
	    '1 欧阳 90 85 77 84.00' '2 欧阳修 60 70 81 70.33'
	roster_shows utf8 "$cut_warning" "$(three_lines 司马相)"
	roster_shows one "1 $ou_yang 90 85 77 84.00"
	# A byte that is no character of the code page shows as U+FFFD, and
	# spoils nothing after it.
	roster_shows bad "1 A�$zhang_san 1 2 3 2.00"
	roster_shows gbk "$(three_lines "$si_ma")"
	roster_shows chance "$(cut_said 2 2 3 淇板槻鎵чΙ 淇板槻鎵)" \
	    "1 $zhang_san 90 80 70 80.00" '2 淇板槻鎵 90 80 70 80.00' "3 $li_si 90 80 70 80.00"
	# From a pipe, the same.  (Wine's type turns a GBK file into the
	# console's code page on the way, so only the UTF-8 one goes through
	# it here.)
	cmd_in "$where-pipe" zh_CN.UTF-8 "$before & type $(windows_path "$work/utf8.txt") | $exe"
	expect_lines "$where-pipe" "$count_prompt" "$record_prompt" \
	    "$cut_warning" "$(three_lines 司马相)" '[exit 0]'
	# To a file, each roster's report keeps the bytes read.
	for roster_file in utf8 gbk; do
		report=$work/$where-$roster_file-report.txt
		cmd_in "$where-$roster_file-file" zh_CN.UTF-8 \
		    "$before & $exe < $(windows_path "$work/$roster_file.txt") > $(windows_path "$report")"
		if [ "$roster_file" = utf8 ]; then
			names=$(three_lines 司马相)
		else
			names=$(three_lines "$si_ma" | to_gbk)
		fi
		[ "$(tr -d '\r' <"$report" | tr '\t' ' ')" = "$(printf '%s\n%s\n%s' "$count_prompt" "$record_prompt" "$names")" ] ||
		    fail "$where-$roster_file-file" "the report of $roster_file.txt is not its bytes: $(od -c "$report" | head -5)"
	done
	# The roster's GBK decides the cut too: the report keeps 8 bytes.
	report=$work/$where-chance-report.txt
	cmd_in "$where-chance-file" zh_CN.UTF-8 \
	    "$before & $exe < $(windows_path "$work/chance.txt") > $(windows_path "$report")"
	printf '\344\277\260\345\230\262\346\211' >"$work/kept.txt"
	grep -q -F "2	$(cat "$work/kept.txt")	90" "$report" ||
	    fail "$where-chance-file" "the report of chance.txt does not keep 8 bytes: $(od -c "$report" | head -8)"
	echo "terminal: rosters from files show as Notepad shows them at a console ($where), and keep their bytes in a report file"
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

	# A bad record: its message, no report, and the exit status kept;
	# the rest of its line was typed with the error, not after it, and is
	# said nothing of.
	start bad C
	type_after bad "$count_prompt" 1
	type_after bad "$record_prompt" '7 Eve 90 x 70'
	set -- "$count_prompt" 1 "$record_prompt" '7 Eve 90 x 70' \
	    'roster: student 1 (number 7), line 2: expected the math mark, found "x"'
	expect_question bad "$@"
	expect_screen bad "$@" "$close_question" '[exit 1]'

	# Typed ahead of the reading, in one burst: a whole line past the
	# count, which the program takes and names (it shows as it is read),
	# and a line half typed, which it does not wait for and which is not
	# the answer to the question either: had it been read, it would show.
	start ahead C
	t send-keys -t ahead -l "$(printf '0\rtyped ahead\rhalf')"
	set -- "$count_prompt" 0 "$record_prompt" 'typed ahead' \
	    'roster: the count is 0; the input after it, from "typed" on line 2, was not read; check the count'
	expect_question ahead "$@"
	expect_screen ahead "$@" "$close_question" '[exit 0]'
	# A console that cannot be read: standard input is the console's
	# screen, which answers GetConsoleMode but not ReadConsoleW.
	cmd_in unreadable C "$(windows_path "$roster") < CONOUT\$"
	expect_lines unreadable "$count_prompt" \
	    'roster: read error: the disk or device failed' '[exit 1]'
	# A report to a full disk (/dev/full on wine's drive Z): the write
	# error names that cause, kept from the write that failed.
	printf '1\r\n7 Ann 90 80 70\r\n' >"$work/one-ascii.txt"
	cmd_in full C "$(windows_path "$roster") < $(windows_path "$work/one-ascii.txt") > $(windows_path /dev/full)"
	expect_lines full 'roster: write error: the disk is full' '[exit 1]'
	# A console that cannot be written: standard output is the console's
	# input (cmd's 1>&0), which answers GetConsoleMode but fails
	# WriteConsoleW with ERROR_INVALID_HANDLE, named as the C runtime
	# names EBADF.  No prompt shows; what is typed does, as it is read.
	t -f /dev/null new-session -d -s unwritable -x 100 -y 30 env LC_ALL=C \
	    sh -c "$no_suspend"'; "$@"; echo "[exit $?]"; sleep 600' sh \
	    "$wine" run cmd /c "$(windows_path "$roster") 1>&0"
	tty=$(t display-message -p -t unwritable '#{pane_tty}')
	await unwritable "the program to wait for the count" raw "$tty"
	t send-keys -t unwritable -l "$(printf '1\r7 Ann 90 80 70\r')"
	expect_screen unwritable 1 '7 Ann 90 80 70' \
	    'roster: write error: the input or output is closed' '[exit 1]'
	echo "terminal: the dialogue behaves at the Windows console under wine"
	;;
mistakes)
	program=$(basename "$roster")
	# A roster pasted whole, a record past its count: the program takes
	# the record, which shows as it is read, and names it; cmd never
	# gets it, so never runs "102".
	at_cmd pasted C.UTF-8
	paste_at_cmd pasted "$(printf '1\r101 Ann 90 85 77\r102 Ben 60 70 81\r')"
	expect_at_cmd pasted 0 "$count_prompt" 1 "$record_prompt" \
	    '101 Ann 90 85 77' '101 Ann 90 85 77 84.00' '102 Ben 60 70 81' \
	    'roster: the count is 1; the input after student 1, from "102" on line 3, was not read; check the count'
	# The same roster stopped by an error in its first record: the rest
	# of that line and the next are taken, and the next named.
	at_cmd stopped C.UTF-8
	paste_at_cmd stopped "$(printf '2\r101 Ann 90 x 77\r102 Ben 60 70 81\r')"
	expect_at_cmd stopped 1 "$count_prompt" 2 "$record_prompt" \
	    '101 Ann 90 x 77' \
	    'roster: student 1 (number 101), line 2: expected the math mark, found "x"' \
	    '102 Ben 60 70 81' \
	    'roster: the input typed after the error, from "102" on line 3, was not read; correct the roster and run it again'
	# Chinese typed at an English console, code page 437, which has no
	# byte for it: a read error that says so (EILSEQ, in the program's
	# own words, which say what to do), where bytes of "?" were once read
	# as the name "??".
	at_cmd lost C.UTF-8
	paste_at_cmd lost "$(printf '1\r7 张三 90 80 70\r')"
	expect_at_cmd lost 1 "$count_prompt" 1 "$record_prompt" \
	    '7 张三 90 80 70' \
	    "roster: read error: the console's code page lacks a character typed; run chcp 936 first"
	# A half mark typed at a console in UTF-8: not a whole number, said
	# of the field and the whole token, where its digits were once the
	# mark.
	at_cmd half C.UTF-8 'chcp 65001 >nul'
	paste_at_cmd half "$(printf '1\r7 欧阳 90 80 77.5\r')"
	expect_at_cmd half 1 "$count_prompt" 1 "$record_prompt" \
	    '7 欧阳 90 80 77.5' \
	    'roster: student 1 (number 7), line 2: the English mark is not a whole number: "77.5"; write a whole number'
	# A Chinese roster pasted at the Chinese console, 936, stopped by a
	# full-width comma after a mark, as an input method types it.
	need_locale zh_CN.UTF-8
	at_cmd chinese zh_CN.UTF-8
	paste_at_cmd chinese "$(printf '2\r101 张三 90 85 77，\r102 李四 60 70 81\r')"
	expect_at_cmd chinese 1 "$count_prompt" "$count_asks_zh" 2 \
	    "$record_prompt" "$record_asks_zh" \
	    '101 张三 90 85 77，' \
	    'roster: 第 1 个学生（学号 101），第 2 行：英语成绩应是整数，读到的是 “77，”；请只写整数' \
	    '102 李四 60 70 81' \
	    'roster: 出错后输入或粘贴的 “102”（第 3 行）等没算进成绩表；请改好名单再算'
	# A character that GBK lacks (Hangul) typed at the Chinese console, 936 (wine
	# has no 54936 to take it as): the read error in Chinese alone.
	at_cmd lost-zh zh_CN.UTF-8
	paste_at_cmd lost-zh "$(printf '1\r7 王한 90 80 70\r')"
	expect_at_cmd lost-zh 1 "$count_prompt" "$count_asks_zh" 1 \
	    "$record_prompt" "$record_asks_zh" '7 王한 90 80 70' \
	    'roster: 读取名单时出错：窗口不支持输入的某个字；请先输入 chcp 936 并回车，再运行 roster.exe'
	echo "terminal: at cmd, a roster pasted past its count or stopped by an error leaves cmd nothing to run, a character the code page lacks is a read error, in Chinese at the Chinese console, and a half mark is named"
	;;
rows)
	program=$(basename "$roster")
	exe=$(windows_path "$roster")
	columns=160
	# Rows of a sheet pasted at cmd's prompt, a tab between cells (wine's
	# console echoes a tab typed as ^I; the report's show as blanks): an
	# empty cell; the last row a cell short, with a student past the count
	# after it, never printed shifted; a count line left out.
	at_cmd empty C.UTF-8
	paste_at_cmd empty "$(printf '2\r101\tAnn\t90\t\t77\r102\tBen\t60\t70\t81\r')"
	expect_at_cmd empty 1 "$count_prompt" 2 "$record_prompt" \
	    '101^IAnn^I90^I^I77' \
	    'roster: student 1 (number 101), line 2: an empty cell after the computer mark; fill it in (0 if absent)' \
	    '102^IBen^I60^I70^I81' \
	    'roster: the input typed after the error, from "102" on line 3, was not read; correct the roster and run it again'
	at_cmd short C.UTF-8
	paste_at_cmd short "$(printf '2\r101\tAnn\t90\t85\t77\r102\tBen\t\t70\t81\r103\tEve\t59\t60\t60\r')"
	expect_at_cmd short 1 "$count_prompt" 2 "$record_prompt" \
	    '101^IAnn^I90^I85^I77' '102^IBen^I^I70^I81' '103^IEve^I59^I60^I60' \
	    'roster: student 2 (number 102), line 3: a cell is missing, so the first cell of line 4 was read as a mark; this student and those after are not reported' \
	    '101 Ann 90 85 77 84.00'
	at_cmd nocount C.UTF-8
	paste_at_cmd nocount "$(printf '101\tAnn\t90\t85\t77\r102\tBen\t60\t70\t81\r')"
	expect_at_cmd nocount 1 "$count_prompt" '101^IAnn^I90^I85^I77' \
	    'roster: line 1: too many students: 101 (at most 50)' \
	    'roster: line 1: if 101 is a student number, put the count on a line above' \
	    '102^IBen^I60^I70^I81' \
	    'roster: the input typed after the error, from "102" on line 2, was not read; correct the roster and run it again'
	# The same sheets saved as files (CR LF), through a pipe: the short
	# row as at the console, and five rows with a count of 3 named past
	# the count, as from a file.
	printf '2\r\n101\tAnn\t90\t85\t77\r\n102\tBen\t\t70\t81\r\n103\tEve\t59\t60\t60\r\n' >"$work/short.txt"
	cmd_in short-pipe C.UTF-8 "type $(windows_path "$work/short.txt") | $exe"
	expect_lines short-pipe "$count_prompt" "$record_prompt" \
	    'roster: student 2 (number 102), line 3: a cell is missing, so the first cell of line 4 was read as a mark; this student and those after are not reported' \
	    '101 Ann 90 85 77 84.00' '[exit 1]'
	printf '3\r\n' >"$work/five.txt"
	for number in 101 102 103 104 105; do
		printf '%s\tAnn\t90\t85\t77\r\n' "$number" >>"$work/five.txt"
	done
	cmd_in five-pipe C.UTF-8 "type $(windows_path "$work/five.txt") | $exe"
	expect_lines five-pipe "$count_prompt" "$record_prompt" \
	    '101 Ann 90 85 77 84.00' '102 Ann 90 85 77 84.00' \
	    '103 Ann 90 85 77 84.00' \
	    'roster: the count is 3; the input after student 3, from "104" on line 5, was not read; check the count' \
	    '[exit 0]'
	echo "terminal: rows of a sheet pasted at cmd and piped with type are named by their line, and no shifted row is printed"
	;;
cp936)
	need_locale zh_CN.UTF-8
	class_in cp936 zh_CN.UTF-8 '' '欧阳' '欧阳修远山' '欧阳修远'
	;;
language)
	need_locale zh_CN.UTF-8
	half='101 Ann 90 85.5 77'
	half_zh='roster: 第 1 个学生（学号 101），第 2 行：数学成绩应是整数，读到的是 “85.5”；请只写整数'
	half_en='roster: student 1 (number 101), line 2: the math mark is not a whole number: "85.5"; write a whole number'
	# Alone at the Chinese console, as from a double click: the message
	# and the question are Chinese.
	close_question=$close_question_zh
	start zh zh_CN.UTF-8
	type_after zh "$count_asks_zh" 1
	type_after zh "$record_asks_zh" "$half"
	set -- "$count_prompt" "$count_asks_zh" 1 "$record_prompt" \
	    "$record_asks_zh" "$half" "$half_zh"
	expect_question zh "$@"
	expect_screen zh "$@" "$close_question" '[exit 1]'
	# At a console switched to 437, whose font has no Chinese: English.
	start en zh_CN.UTF-8 'chcp 437 >nul'
	type_after en "$count_prompt" 1
	type_after en "$record_prompt" "$half"
	expect_screen en "$count_prompt" 1 "$record_prompt" "$half" "$half_en" '[exit 1]'
	# Standard error to a file: the words in the console's code page,
	# GBK at 936 and English at 437.
	printf '1\r\n%s\r\n' "$half" >"$work/half.txt"
	for cp in 936 437; do
		cmd_in "file$cp" zh_CN.UTF-8 "chcp $cp >nul & $(windows_path "$roster") < $(windows_path "$work/half.txt") > $(windows_path "$work/out$cp.txt") 2> $(windows_path "$work/err$cp.txt")"
		expect_lines "file$cp" '[exit 1]'
		if [ "$cp" = 936 ]; then
			printf '%s\r\n' "$half_zh" | to_gbk >"$work/said$cp.txt"
		else
			printf '%s\r\n' "$half_en" >"$work/said$cp.txt"
		fi
		cmp -s "$work/err$cp.txt" "$work/said$cp.txt" ||
		    fail "file$cp" "standard error to a file at $cp holds $(od -c "$work/err$cp.txt" | head -8)"
	done
	echo "terminal: in a Chinese locale a message and the question are Chinese at the console in 936 and GBK in a file there, English at 437"
	;;
cp65001)
	class_in cp65001 C.UTF-8 'chcp 65001 >nul' '欧阳' '欧阳修远' '欧阳修'
	;;
cp437)
	# é is one byte, 0x82, which GB18030's rule would pair with z.
	class_in cp437 C.UTF-8 '' 'Renée' 'Abcdefghéz' 'Abcdefghé'
	;;
cp936-out65001)
	need_locale zh_CN.UTF-8
	class_in cp936-out65001 zh_CN.UTF-8 "$(windows_path "$setup") output 65001" \
	    '欧阳' '欧阳修远山' '欧阳修远'
	;;
line-input-off)
	# Nothing typed shows: the echo goes with line input.  With the CR
	# of the last Enter held back for an LF that never comes, the
	# program would wait for one more key.
	start raw C "$(windows_path "$setup") raw"
	t send-keys -t raw -l 1
	t send-keys -t raw Enter
	await raw "the record prompt" has raw "$record_prompt"
	t send-keys -t raw -l '7 Ann 90 80 70'
	t send-keys -t raw Enter
	expect_screen raw "$count_prompt" "$record_prompt" '7 Ann 90 80 70 80.00' '[exit 0]'
	# A roster pasted whole that fills one read, 256 units, exactly: a
	# full read says that a line goes on in the console only where it
	# gives a line at a time; here nothing is left, and a read for the
	# rest would wait for the next key.
	start full C "$(windows_path "$setup") raw"
	t send-keys -t full -l "$(printf '1\r7 Ann 90 80 70%239s\r' '')"
	expect_screen full "$count_prompt" "$record_prompt" '7 Ann 90 80 70 80.00' '[exit 0]'
	echo "terminal: with line input off, the report shows at the last Enter, and a paste that fills a read is not waited past"
	;;
burst)
	# Fifty records pasted at once, the last with a name of 300
	# characters, longer than one read of the console.  The report goes
	# to a file, where it keeps the bytes typed: UTF-8, at 65001.  The
	# window is wide enough for the long name's warning on one line.
	report=$work/burst.txt
	t -f /dev/null new-session -d -s burst -x 120 -y 30 env LC_ALL=C.UTF-8 sh -c \
	    "$no_suspend"'; "$@"; echo "[exit $?]"; sleep 600' sh "$wine" run \
	    cmd /c "chcp 65001 >nul & $(windows_path "$roster") > $(windows_path "$report")"
	tty=$(t display-message -p -t burst '#{pane_tty}')
	await burst "the program to wait for the count" raw "$tty"
	set -- 欧阳 张三 李四 王五 赵六 诸葛亮 孙权 周瑜 黄月英 曹操
	long=$(printf '阳%.0s' $(seq 300))
	typed=50$(printf '\r')
	expected=$(printf '%s\n%s' "$count_prompt" "$record_prompt")
	for i in $(seq 49); do
		eval "name=\${$(((i - 1) % 10 + 1))}"
		typed="$typed$i $name 90 85 77$(printf '\r')"
		expected="$expected$(printf '\n%d\t%s\t90\t85\t77\t84.00' "$i" "$name")"
	done
	typed="${typed}50 $long 60 70 81$(printf '\r')"
	expected="$expected$(printf '\n50\t阳阳阳\t60\t70\t81\t70.33')"
	t send-keys -t burst -l "$typed"
	await burst "the program to end" ended burst
	last_line_is burst '[exit 0]' || fail burst "the program failed"
	shows burst "^roster: student 50 (number 50), line 51: name \"$(printf '阳%.0s' $(seq 10))\"\.\.\. is longer than 9 bytes; kept as \"阳阳阳\"$" ||
	    fail burst "no warning for the long name"
	[ "$(tr -d '\r' <"$report")" = "$expected" ] ||
	    fail burst "the report is not the fifty records typed: $(head -c 600 "$report")"
	echo "terminal: fifty records typed in one burst, one longer than a read, are all reported"
	;;
calls)
	# Which calls read and write the console: wine's trace of the calls
	# between modules, of the program's process, which is the first to
	# name it.
	relay=$work/relay.log
	t -f /dev/null new-session -d -s calls -x 100 -y 30 \
	    env ROSTER_WINEDEBUG=+pid,+relay RELAY="$relay" sh -c \
	    "$no_suspend"'; "$@" 2>"$RELAY"; echo "[exit $?]"; sleep 600' sh "$wine" run "$roster"
	await calls "the count prompt" has calls "$count_prompt"
	type_after calls "$count_prompt" 1
	type_after calls "$record_prompt" '7 Ann 90 80 70'
	# The question before the window closes goes to the trace's file,
	# with the rest of standard error.
	await calls "the report" last_line_is calls '7 Ann 90 80 70 80.00'
	t send-keys -t calls Enter
	await calls "the program to end" ended calls
	name=$(basename "$roster")
	pid=$(grep -m 1 -F "$name" "$relay" | cut -d : -f 1)
	# A standard handle, as GetStdHandle gives it first in the process:
	# fffffff6 is STD_INPUT_HANDLE, fffffff5 STD_OUTPUT_HANDLE.
	std_handle() {
		awk -F : -v pid="$pid" -v which="$1" '
		    $1 == pid && index($0, "Call KERNEL32.GetStdHandle(" which ")") { asked = 1; next }
		    asked && $1 == pid && /Ret  KERNEL32\.GetStdHandle\(\)/ {
			sub(/.*retval=/, ""); sub(/ .*/, ""); print; exit }' "$relay"
	}
	# The calls of the process on handle with either function; fails
	# unless it calls the first, or if it calls the second.
	uses() {
		handle=$1 stream=$2 wanted=$3 unwanted=$4
		[ -n "$handle" ] || { echo "terminal: no GetStdHandle for $stream in the trace of process $pid" >&2; exit 1; }
		grep -E "^$pid:[0-9a-f]+:Call [A-Za-z0-9]+\.($unwanted|$wanted)\($handle," "$relay" >"$work/calls.txt" || true
		echo "terminal: the calls on $stream ($handle) in process $pid:"
		sed 's/^/  /' "$work/calls.txt"
		grep -q "$wanted($handle," "$work/calls.txt" ||
		    { echo "terminal: the program never called $wanted on $stream" >&2; exit 1; }
		if grep -q "$unwanted($handle," "$work/calls.txt"; then
			echo "terminal: the program called $unwanted on $stream, which loses characters at a console" >&2
			exit 1
		fi
	}
	uses "$(std_handle fffffff6)" 'standard input' ReadConsoleW ReadFile
	uses "$(std_handle fffffff5)" 'standard output' WriteConsoleW WriteFile
	echo "terminal: the console is read and written as characters (ReadConsoleW, WriteConsoleW), never with ReadFile or WriteFile"
	;;
cp936-file)
	need_locale zh_CN.UTF-8
	files_at cp936 'chcp 936 >nul'
	;;
cp65001-file)
	need_locale zh_CN.UTF-8
	files_at cp65001 'chcp 65001 >nul'
	;;
*)
	echo "usage: terminal-windows.sh dialogue|cp936|language|cp65001|cp437|burst|calls|cp936-file|cp65001-file|cp936-out65001|line-input-off|mistakes|rows wine.sh roster.exe [console_setup.exe]" >&2
	exit 2
	;;
esac
