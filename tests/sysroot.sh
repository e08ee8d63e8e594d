#!/bin/sh
# Checks how tools/sysroot gets Debian 11's packages, without the network:
# three tiny packages made here with dpkg-deb, pinned by a list of the
# test's own (ROSTER_SYSROOT_PINS), and folders as the mirrors (curl reads
# file:// URLs).  A mirror that lacks a file passes it to the next one, a
# file whose SHA-256 is not the pinned one is refused whatever mirror gave
# it, a full cache downloads nothing, and the cache is the folder the
# environment names, never the build folder.
#
# Usage: sysroot.sh source-dir
# Exits 77, "skipped", without curl, unless CI is set.
set -eu

source=$(cd "$1" && pwd)
fail() { echo "sysroot: $*" >&2; exit 1; }
skip() {
	if [ -n "${CI:-}" ]; then
		echo "sysroot: $*, which CI must have" >&2
		exit 1
	fi
	echo "sysroot: $*; skipped"
	exit 77
}
real_curl=$(command -v curl) || skip "curl is not installed"
command -v dpkg-deb >/dev/null 2>&1 || skip "dpkg-deb is not installed"

work=$(mktemp -d) || fail "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT

# The file names are the ones the script asks the mirrors for.
glibc=$(sed -n 's/^glibc=//p' "$source/tools/sysroot")
linux=$(sed -n 's/^linux=//p' "$source/tools/sysroot")
if [ -z "$glibc" ] || [ -z "$linux" ]; then
	fail "tools/sysroot pins no version of glibc or linux"
fi
packages="libc6 libc6-dev linux-libc-dev"
name_of() {
	case $1 in
	linux-libc-dev) echo "pool/main/l/linux/$1_${linux}_amd64.deb" ;;
	*) echo "pool/main/g/glibc/$1_${glibc}_amd64.deb" ;;
	esac
}

# Each package twice: r, the one pinned, and w, another of the same name,
# as a mirror half synced or a proxy might serve it.  Each holds a file
# that says which it is; libc6 also a link by absolute path, which the
# sysroot must make relative.
for package in $packages; do
	for kind in r w; do
		tree=$work/tree/$package-$kind
		mkdir -p "$tree/DEBIAN" "$tree/usr/share/sysroot-test" "$work/debs/$kind"
		printf 'Package: %s\nVersion: 1\nArchitecture: amd64\nMaintainer: roster <roster@example.org>\nDescription: %s (%s)\n' \
		    "$package" "$package" "$kind" >"$tree/DEBIAN/control"
		echo "$package $kind" >"$tree/usr/share/sysroot-test/$package"
		if [ "$package" = libc6 ]; then
			ln -s /usr/share/sysroot-test/libc6 "$tree/usr/share/sysroot-test/link"
		fi
		dpkg-deb --root-owner-group -Znone --build "$tree" "$work/debs/$kind/$package.deb" >/dev/null
	done
	sum=$(sha256sum <"$work/debs/r/$package.deb" | cut -d ' ' -f 1)
	echo "$package amd64 $sum" >>"$work/pins"
	# Another architecture's pin, which an amd64 sysroot must pass over.
	sum=$(sha256sum <"$work/debs/w/$package.deb" | cut -d ' ' -f 1)
	echo "$package arm64 $sum" >>"$work/pins"
done
pinned() { sed -n "s/^$1 amd64 //p" "$work/pins"; }

# curl as the script runs it, with each URL asked for written down.
mkdir "$work/bin"
cat >"$work/bin/curl" <<EOF
#!/bin/sh
for arg; do
	case \$arg in
	file://*) echo "\$arg" >>"$work/asked" ;;
	esac
done
exec "$real_curl" "\$@"
EOF
chmod +x "$work/bin/curl"

# Fills folder with one letter a package, in the order of $packages:
# r the pinned package, w the other one, - none; a mirror by the paths of
# Debian's pool, the cache (flat) by file name only.
fill() {
	folder=$1 letters=$2 layout=${3:-pool}
	mkdir -p "$folder"
	for package in $packages; do
		letter=${letters%"${letters#?}"} letters=${letters#?}
		case $letter in
		r | w)
			file=$folder/$(name_of "$package")
			[ "$layout" = pool ] || file=$folder/${file##*/}
			mkdir -p "$(dirname "$file")"
			cp "$work/debs/$letter/$package.deb" "$file"
			;;
		esac
	done
}

# Runs tools/sysroot for amd64 into out with the test's pins and curl,
# and the given environment settings (NAME=value, or -NAME to unset it).
sysroot() {
	out=$1
	shift
	set -- PATH="$work/bin:$PATH" ROSTER_SYSROOT_PINS="$work/pins" "$@"
	unset=
	for setting; do
		case $setting in
		-*) unset="$unset -u ${setting#-}" ;;
		esac
	done
	for setting; do
		shift
		case $setting in
		-*) ;;
		*) set -- "$@" "$setting" ;;
		esac
	done
	# shellcheck disable=SC2086 # each -u and its name are words
	env $unset "$@" bash "$source/tools/sysroot" amd64 "$out" \
	    >"$work/said" 2>&1
}

# Each row: what the cache holds beforehand, then mirror 1, then mirror 2,
# one letter a package (libc6, libc6-dev, linux-libc-dev: r the pinned
# one, w another, - none); then where each package must come from: c the
# cache, with no download, 1 or 2 a mirror, after asking each one before
# it, or - nowhere, which fails the run, and it must not be in the cache.
cases='---  rr-  rrr  112  a file the first mirror lacks comes from the second
---  ---  rrr  222  a first mirror with no files at all
---  wrr  rrr  211  a file whose SHA-256 is not pinned is refused, the next mirror asked
---  rrw  rrr  112  the second mirror is asked for a refused file only
---  wrr  wrr  ---  a file wrong on every mirror
---  r-r  r-r  1--  a file on no mirror
rrr  ---  ---  ccc  a full cache downloads nothing
rwr  rrr  ---  c1c  a damaged file in the cache is downloaded again
w--  ---  rrr  222  a damaged file and an empty cache'
n=0
while read -r cache m1 m2 from what; do
	n=$((n + 1))
	here=$work/case$n
	fill "$here/cache" "$cache" flat
	fill "$here/m1" "$m1"
	fill "$here/m2" "$m2"
	: >"$work/asked"
	status=0
	sysroot "$here/out" ROSTER_DEBIAN_CACHE="$here/cache" \
	    ROSTER_DEBIAN_MIRROR="file://$here/m1 file://$here/m2/" || status=$?
	case $from in
	*-*)
		[ "$status" -ne 0 ] || fail "$what: tools/sysroot succeeded: $(cat "$work/said")"
		grep -q 'no mirror has' "$work/said" ||
			fail "$what: tools/sysroot failed without naming the file: $(cat "$work/said")"
		;;
	*)
		[ "$status" -eq 0 ] || fail "$what: tools/sysroot failed: $(cat "$work/said")"
		[ "$(ls "$here/out")" = root ] ||
			fail "$what: the build folder holds more than the sysroot: $(ls "$here/out")"
		grep -qx 'Package: libc6' "$here/out/root/DEBIAN/control" ||
			fail "$what: the sysroot's DEBIAN folder is not libc6's"
		[ "$(readlink "$here/out/root/usr/share/sysroot-test/link")" = libc6 ] ||
			fail "$what: a link by absolute path was kept: $(readlink "$here/out/root/usr/share/sysroot-test/link")"
		;;
	esac
	rest=$from
	for package in $packages; do
		source_of=${rest%"${rest#?}"} rest=${rest#?}
		name=$(name_of "$package")
		kept=$here/cache/${name##*/}
		if [ "$source_of" = - ]; then
			[ ! -e "$kept" ] || fail "$what: the cache keeps a $package that no mirror had as pinned"
			continue
		fi
		[ -e "$kept" ] || fail "$what: $package is not in the cache"
		[ "$(sha256sum <"$kept" | cut -d ' ' -f 1)" = "$(pinned "$package")" ] ||
			fail "$what: the cache keeps a $package that is not the pinned one"
		if [ "$status" -eq 0 ]; then
			[ "$(cat "$here/out/root/usr/share/sysroot-test/$package")" = "$package r" ] ||
				fail "$what: the sysroot's $package is not the pinned one"
		fi
		expected=
		case $source_of in
		1) expected="file://$here/m1/$name" ;;
		2) expected="file://$here/m1/$name
file://$here/m2/$name" ;;
		esac
		asked=$(grep -F "/$name" "$work/asked" || true)
		[ "$asked" = "$expected" ] ||
			fail "$what: for $package, curl was asked for \"$asked\", not \"$expected\""
	done
	leftover=$(find "$here/cache" -name '.*' -type f)
	[ -z "$leftover" ] || fail "$what: downloads were left in the cache: $leftover"
	echo "sysroot: $what: as expected"
done <<EOF
$cases
EOF

# Where the cache is: each row gives ROSTER_DEBIAN_CACHE, XDG_CACHE_HOME
# and HOME (- unset, @ the test's folder), and the folder that must hold
# the packages, or "refused".
places='@/given  @/xdg  @/home  @/given                        the folder named
-        @/xdg  @/home  @/xdg/roster/debian11          XDG_CACHE_HOME
-        xdg    @/home  @/home/.cache/roster/debian11  HOME, a relative XDG_CACHE_HOME passed over
-        -      @/home  @/home/.cache/roster/debian11  HOME
given    -      @/home  refused                        a relative folder, refused
-        -      -       refused                        nothing, without HOME, refused'
fill "$work/mirror" rrr
n=0
while read -r given xdg home folder what; do
	n=$((n + 1))
	set --
	for setting in ROSTER_DEBIAN_CACHE="$given" XDG_CACHE_HOME="$xdg" HOME="$home"; do
		case $setting in
		*=-) set -- "$@" "-${setting%%=*}" ;;
		*) set -- "$@" "$(echo "$setting" | sed "s|=@|=$work/place$n|")" ;;
		esac
	done
	status=0
	(cd "$work" && sysroot "$work/place$n/out" ROSTER_DEBIAN_MIRROR="file://$work/mirror" "$@") ||
	    status=$?
	if [ "$folder" = refused ]; then
		[ "$status" -ne 0 ] || fail "$what: tools/sysroot took a cache: $(cat "$work/said")"
		grep -q ROSTER_DEBIAN_CACHE "$work/said" ||
			fail "$what: tools/sysroot did not say to name the cache: $(cat "$work/said")"
		[ -z "$(find "$work/place$n" "$work/$given" -name '*.deb' 2>/dev/null)" ] ||
			fail "$what: tools/sysroot downloaded anyway"
	else
		[ "$status" -eq 0 ] || fail "$what: tools/sysroot failed: $(cat "$work/said")"
		folder=$(echo "$folder" | sed "s|^@|$work/place$n|")
		for package in $packages; do
			name=$(name_of "$package")
			[ -f "$folder/${name##*/}" ] ||
				fail "$what: $package is not in $folder: $(cat "$work/said")"
		done
	fi
	echo "sysroot: the cache: $what: as expected"
done <<EOF
$places
EOF
echo "sysroot: the mirrors are tried in order, the pins decide, and a full cache downloads nothing"
