#!/bin/sh
# Checks the release files in dist/ as a user gets them: unpacked, their
# layout, the package installed with dpkg, and the source archive built
# and tested with the README's commands.
#
# Usage: dist.sh unpack|checksums|lintian|layout|glibc|texts|arch|dpkg|source
#                dist-dir unpacked-dir version
set -eu

what=$1 dist=$2 unpacked=$3 version=$4
LC_ALL=C
export LC_ALL
# The packages: this machine's, which dpkg installs here, and the ARM ones.
native=$(dpkg --print-architecture)
architectures="$native arm64 armhf"
deb_of() { echo "$dist/roster_${version}_$1.deb"; }
deb=$(deb_of "$native")
# The Windows zips, by the folder each holds.
tops="roster-$version-win32 roster-$version-win64"

fail() { echo "dist: $*" >&2; exit 1; }

# A program given one student prints both prompts and the report line.
one_student() { printf '1\n101 Ann 90 85 77\n' | "$@"; }
one_student_output=$(printf 'please enter the number of the student:\nplease enter the information of the student:\n101\tAnn\t90\t85\t77\t84.00')
skip() { echo "dist: $*; skipped"; exit 77; }

# The files under a folder, one path a line, sorted.
files() { (cd "$1" && find . -mindepth 1 | sort); }
# Fails unless the lines are the ones expected.
expect_list() {
	got=$1 what=$2
	shift 2
	[ "$got" = "$(printf '%s\n' "$@")" ] ||
	    fail "$what holds, where it should hold $*:
$got"
}

case $what in
unpack)
	rm -rf "$unpacked"
	mkdir -p "$unpacked/zip" "$unpacked/source"
	for arch in $architectures; do
		dpkg-deb -x "$(deb_of "$arch")" "$unpacked/deb-$arch"
	done
	for top in $tops; do
		unzip -q "$dist/$top.zip" -d "$unpacked/zip"
	done
	tar -xzf "$dist/roster-$version.tar.gz" -C "$unpacked/source"
	echo "dist: unpacked into $unpacked"
	;;
checksums)
	cd "$dist"
	sha256sum -c SHA256SUMS
	listed=$(for arch in $architectures; do basename "$(deb_of "$arch")"; done
	    printf '%s\n' roster-$version-win64.zip roster-$version-win32.zip \
		"roster-$version.tar.gz")
	[ "$(sed 's/^[0-9a-f]*  //' SHA256SUMS)" = "$listed" ] ||
	    fail "SHA256SUMS does not list the six release files"
	;;
lintian)
	command -v lintian >/dev/null 2>&1 || skip "lintian is not installed"
	for arch in $architectures; do
		lintian --fail-on error,warning "$(deb_of "$arch")"
	done
	echo "dist: lintian finds no error and no warning in the packages"
	;;
layout)
	# Every package holds the same files and fields but its architecture,
	# the catalog of the Chinese messages among them, and depends on the C
	# library as Debian's own packages do.
	for arch in $architectures; do
		package=$(deb_of "$arch") tree=$unpacked/deb-$arch
		expect_list "$(files "$tree")" "the $arch package" \
		    ./usr ./usr/bin ./usr/bin/roster ./usr/share ./usr/share/doc \
		    ./usr/share/doc/roster ./usr/share/doc/roster/changelog.gz \
		    ./usr/share/doc/roster/copyright ./usr/share/locale \
		    ./usr/share/locale/zh_CN ./usr/share/locale/zh_CN/LC_MESSAGES \
		    ./usr/share/locale/zh_CN/LC_MESSAGES/roster.mo \
		    ./usr/share/locale/zh_SG ./usr/share/locale/zh_SG/LC_MESSAGES \
		    ./usr/share/locale/zh_SG/LC_MESSAGES/roster.mo ./usr/share/man \
		    ./usr/share/man/man1 ./usr/share/man/man1/roster.1.gz \
		    ./usr/share/man/zh_CN ./usr/share/man/zh_CN/man1 \
		    ./usr/share/man/zh_CN/man1/roster.1.gz
		for field in "Package: roster" "Version: $version" \
		    "Architecture: $arch" "Section: utils" \
		    "Maintainer: the roster authors <roster@example.org>"; do
			dpkg-deb -f "$package" | grep -q -x -F "$field" ||
			    fail "the $arch package's control file lacks \"$field\""
		done
		dpkg-deb -f "$package" Depends | grep -q -x -E 'libc6 \(>= 2\.[0-9]+\)' ||
		    fail "the $arch package depends on \"$(dpkg-deb -f "$package" Depends)\", not on libc6 (>= 2.N)"
		readelf -S "$tree/usr/bin/roster" | grep -q -F -e .symtab -e .comment &&
		    fail "the $arch package's program is not stripped of its symbols and .comment"
		grep -q -x 'License: ISC' "$tree/usr/share/doc/roster/copyright" ||
		    fail "the $arch package's copyright file does not name the ISC license"
	done

	set --
	for top in $tops; do
		set -- "$@" ./$top ./$top/LICENSE.txt ./$top/MANUAL.txt \
		    ./$top/MANUAL.zh-CN.txt ./$top/README.txt \
		    ./$top/README.zh-CN.txt ./$top/roster.exe
	done
	expect_list "$(files "$unpacked/zip")" "the zips" "$@"

	source=$unpacked/source
	[ "$(ls -A "$source")" = "roster-$version" ] ||
	    fail "the source archive's top folder is not roster-$version"
	for unwanted in .git build dist; do
		[ ! -e "$source/roster-$version/$unwanted" ] ||
		    fail "the source archive holds $unwanted"
	done
	echo "dist: the packages, the zips and the source archive hold what they should"
	;;
glibc)
	# Each package installs and runs where glibc 2.28 is, the oldest of
	# the systems it is for (UOS 20): its program asks for no newer
	# symbol version, and its Depends for no newer libc6.
	oldest=2.28
	for arch in $architectures; do
		program=$unpacked/deb-$arch/usr/bin/roster
		symbols=$(readelf --dyn-syms -W "$program") ||
		    fail "readelf cannot read the $arch program"
		newest=$(echo "$symbols" | grep -o '@GLIBC_[0-9][0-9.]*' |
		    sed 's/^@GLIBC_//' | sort -u -V | tail -n 1)
		[ -n "$newest" ] ||
		    fail "the $arch program asks for no version of the C library, as readelf reads it:
$symbols"
		dpkg --compare-versions "$newest" le "$oldest" ||
		    fail "the $arch program asks for GLIBC_$newest, newer than $oldest:
$(echo "$symbols" | grep -F "@GLIBC_$newest")"
		depends=$(dpkg-deb -f "$(deb_of "$arch")" Depends)
		needs=$(echo "$depends" | sed -n 's/^libc6 (>= \([0-9][0-9.]*\))$/\1/p')
		[ -n "$needs" ] ||
		    fail "the $arch package depends on \"$depends\", not on libc6 (>= version)"
		dpkg --compare-versions "$needs" le "$oldest" ||
		    fail "the $arch package depends on \"$depends\", newer than $oldest"
		echo "dist: the $arch program asks for GLIBC_$newest at most; its package depends on $depends"
	done
	;;
texts)
	# The zips' texts as Notepad shows them: UTF-8 with a byte order mark
	# (Windows 7's Notepad takes a text for UTF-8 only by it), CR LF, no
	# Markdown or roff left, and no file named that the zip does not
	# hold; and as guides.sh holds the guides and manual pages made from
	# doc/: wrapped as Chinese text is, within 80 columns, and every
	# message the program's sources print quoted in both guides.
	for top in $tops; do
		folder=$unpacked/zip/$top
		for file in "$folder"/*.txt; do
			text=$top/$(basename "$file")
			[ "$(head -c 3 "$file" | od -An -tx1)" = ' ef bb bf' ] ||
			    fail "$text does not start with a UTF-8 byte order mark"
			lf=$(grep -c '' "$file")
			crlf=$(grep -c "$(printf '\r')\$" "$file")
			[ "$lf" -gt 0 ] && [ "$lf" = "$crlf" ] ||
			    fail "$text does not end every line with CR LF"
			if grep -n -E '\*\*|`|^ *\|.*\| *.?$|\]\(|\.md\b|^\.[A-Za-z]{1,2}( |$)|\\f[BIRP]' "$file"; then
				fail "$text holds Markdown or roff (above)"
			fi
			for named in $(grep -o -E '\b(README|MANUAL|LICENSE)[A-Za-z.-]*\.txt\b' "$file" | sort -u); do
				[ -f "$folder/$named" ] || fail "$text names $named, which the zip does not hold"
			done
		done
		sh "$(dirname "$0")/guides.sh" "$unpacked/source/roster-$version" "$folder"
	done
	echo "dist: the zips' texts are plain text that Notepad shows well, and both guides quote every message"
	;;
arch)
	# The ARM packages' programs are built for the machines they name, as
	# their own binutils read them.
	for arch in arm64 armhf; do
		case $arch in
		arm64) triplet=aarch64-linux-gnu class=ELF64 machine=AArch64 ;;
		armhf) triplet=arm-linux-gnueabihf class=ELF32 machine=ARM ;;
		esac
		command -v "$triplet-readelf" >/dev/null 2>&1 ||
		    skip "$triplet-readelf is not installed (Debian package binutils-$triplet)"
		header=$("$triplet-readelf" -h "$unpacked/deb-$arch/usr/bin/roster")
		echo "$header" | grep -q -E "Class: +$class\$" ||
		    fail "the $arch program is not $class"
		echo "$header" | grep -q -E "Machine: +$machine\$" ||
		    fail "the $arch program is not for $machine"
		if [ "$arch" = armhf ]; then
			echo "$header" | grep -q -F 'hard-float ABI' ||
			    fail "the armhf program does not use the hard-float ABI"
		fi
	done
	echo "dist: the ARM programs are built for 64-bit ARM and for 32-bit ARM with hard floats"
	;;
dpkg)
	[ "$(id -u)" = 0 ] || skip "installing a package needs root"
	! dpkg-query -W roster >/dev/null 2>&1 ||
	    skip "roster is installed already, and is left alone"
	dpkg -i "$deb" >/dev/null
	trap 'dpkg -r roster >/dev/null 2>&1 || true' EXIT
	[ "$(command -v roster)" = /usr/bin/roster ] || fail "no roster in PATH"
	report=$(one_student roster)
	[ "$report" = "$one_student_output" ] ||
	    fail "the installed roster printed: $report"
	[ -f /usr/share/man/man1/roster.1.gz ] || fail "no manual page"
	dpkg -r roster >/dev/null
	[ ! -e /usr/bin/roster ] || fail "dpkg -r left /usr/bin/roster"
	echo "dist: dpkg installs roster, which runs, and removes it"
	;;
source)
	# The README's two commands, in a tree of its own, so that the checks
	# of the unpacked one never see what they build; they must still be
	# the README's.
	rm -rf "$unpacked/built"
	mkdir -p "$unpacked/built"
	tar -xzf "$dist/roster-$version.tar.gz" -C "$unpacked/built"
	cd "$unpacked/built/roster-$version"
	run='cmake --preset release && cmake --build --preset release && build/release/roster'
	test='cmake --workflow --preset dev'
	for command in "$run" "$test"; do
		grep -q -x -F "$command" README.md ||
		    fail "the README no longer gives \"$command\""
	done
	# The build's own output comes first.
	report=$(one_student sh -c "$run" | tail -n 3)
	[ "$report" = "$one_student_output" ] ||
	    fail "the program built from the source archive printed: $report"
	sh -c "$test"
	echo "dist: the source archive builds, runs and passes its tests"
	;;
*)
	fail "usage: dist.sh unpack|checksums|lintian|layout|glibc|texts|arch|dpkg|source dist-dir unpacked-dir version"
	;;
esac
