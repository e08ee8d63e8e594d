#!/bin/sh
# Reports what the tests under wine ran of the Windows-only sources, from
# the counts that the cross-built programs left beside their objects, and
# fails unless that is every line but those the sources mark with gcovr's
# GCOVR_EXCL_LINE, each with the reason no test under wine can reach it: a
# console read that Ctrl-C breaks off (wine's breaks off none, and Ctrl-C
# ends wine first).
#
# Usage: windows-coverage.sh gcovr gcov source-dir windows-build-dir source...
set -eu
gcovr=$1 gcov=$2 source_dir=$3 build_dir=$4
shift 4

filters=""
for source in "$@"; do
	filters="$filters --filter $source_dir/$source"
done
# shellcheck disable=SC2086 # one --filter per word
summary=$("$gcovr" --gcov-executable "$gcov" --root "$source_dir" $filters \
	--txt "$build_dir/windows-coverage.txt" \
	--html-details "$build_dir/windows-coverage.html" \
	--print-summary "$build_dir")
cat "$build_dir/windows-coverage.txt"
echo "$summary"
echo "windows coverage: the report by line is in $build_dir/windows-coverage.html"
if ! echo "$summary" | grep -q '^lines: 100.0% '; then
	echo "windows coverage: a line of the Windows-only sources that runs under wine was not run" >&2
	exit 1
fi
