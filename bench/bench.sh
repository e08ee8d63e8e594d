#!/usr/bin/env bash
# Measures one whole run of roster on a 50-student roster: the instructions
# it executes (valgrind's callgrind, which counts instructions, so the
# figure repeats on a busy machine), as a ratio of those of the same job
# done with scanf and printf (bench/scanf_printf.c, built here with cc
# -O2), whether it read the locale (it must not: no name is cut), and its
# peak resident memory (/usr/bin/time).
# Then the instructions when one name must be cut in a UTF-8 locale, and
# the peak memory with a name of 200 MB, which is streamed past and must
# not raise it.
#
# Usage: bench/bench.sh [path/to/roster]   (default: a fresh release build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
roster=${1:-}
if [ -z "$roster" ]; then
	cmake --preset release -S "$here" >/dev/null
	cmake --build --preset release >/dev/null
	roster=$here/build/release/roster
fi
for tool in valgrind /usr/bin/time cc; do
	command -v "$tool" >/dev/null || { echo "bench: $tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/scanf_printf" "$here/bench/scanf_printf.c"

# Fifty students with numbers, names of 3 to 9 bytes and marks 0 to 100.
awk 'BEGIN {
	print 50
	split("Ann Benedict Chen Dorothea Eve Fatima Giovanni Hiroshi Ines Jaroslav", names, " ")
	for (i = 1; i <= 50; i++)
		printf "%d %s %d %d %d\n", 2026000 + i, names[(i - 1) % 10 + 1],
		    (i * 37) % 101, (i * 53 + 11) % 101, (i * 71 + 29) % 101
}' >"$work/class.txt"

# The same class with one name of 12 bytes in UTF-8, which must be cut.
sed '2s/ Ann / \xe6\xac\xa7\xe9\x98\xb3\xe4\xbf\xae\xe8\xbf\x9c /' "$work/class.txt" >"$work/long-name.txt"

# The dynamic loader's start-up work grows with the environment, so the
# count is taken in an empty one as well as in this one.
run() { env -i "$@"; }
count() {
	count_of "$roster" "$@"
}
count_of() {
	program=$1 input=$2
	shift 2
	"$@" valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
		"$program" <"$work/$input" >"$work/report.txt" 2>"$work/valgrind.txt"
	sed -n 's/^summary: //p' "$work/callgrind.out"
}
# Whether the last run read the locale (called setlocale).
read_locale() {
	if grep -q '^c\{0,1\}fn=([0-9]*) setlocale$' "$work/callgrind.out"; then
		echo yes
	else
		echo no
	fi
}
instructions_cut=$(count long-name.txt env -i LC_ALL=C.UTF-8)
locale_cut=$(read_locale)
instructions_here=$(count class.txt env)
c_instructions=$(count_of "$work/scanf_printf" class.txt env -i)
c_peak=$(run /usr/bin/time -o /dev/stdout -f %M "$work/scanf_printf" <"$work/class.txt" | tail -n 1)
instructions=$(count class.txt env -i)
locale_read=$(read_locale)
run /usr/bin/time -o "$work/time.txt" -f %M "$roster" <"$work/class.txt" >/dev/null
peak=$(tail -n 1 "$work/time.txt")
{
	echo 1
	printf '1 '
	head -c 200000000 /dev/zero | tr '\0' n
	echo ' 1 2 3'
} | run /usr/bin/time -o "$work/time-name.txt" -f %M "$roster" >/dev/null 2>&1
peak_name=$(tail -n 1 "$work/time-name.txt")

lines=$(($(wc -l <"$work/report.txt") - 2))
verdict() { if [ "$1" -le "$2" ]; then echo "within"; else echo "OVER"; fi; }
printf 'report lines:                %d\n' "$lines"
printf 'instructions, one run:       %d  (target at most 370000: %s)\n' \
	"$instructions" "$(verdict "$instructions" 370000)"
ratio=$(awk -v a="$instructions" -v b="$c_instructions" 'BEGIN { printf "%.3f", a / b }')
printf '  scanf and printf in C:     %d  (roster takes %s times as many: target at most 0.50, %s)\n' \
	"$c_instructions" "$ratio" \
	"$(awk -v r="$ratio" 'BEGIN { print (r <= 0.50) ? "within" : "OVER" }')"
printf '  with this environment:     %d  (%s)\n' \
	"$instructions_here" "$(verdict "$instructions_here" 370000)"
printf '  locale read:               %s\n' "$locale_read"
printf 'instructions, one name cut in a UTF-8 locale: %d  (locale read: %s)\n' \
	"$instructions_cut" "$locale_cut"
printf 'peak memory:                 %d KiB  (target at most 1638 KiB: %s)\n' \
	"$peak" "$(verdict "$peak" 1638)"
printf 'peak memory, 200 MB name:    %d KiB\n' "$peak_name"
printf 'peak memory, scanf and printf in C: %d KiB\n' "$c_peak"
