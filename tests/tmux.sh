# What the terminal tests share: a tmux server of their own, the screen of
# a session, and waiting for what the program brings about.  Sourced by a
# script that has set -eu; exits 77, "skipped", without tmux.

if ! command -v tmux >/dev/null 2>&1; then
	echo "terminal: tmux is not installed; skipped"
	exit 77
fi

# What the program reads and prints here is ASCII; the locale is pinned so
# that no run depends on the machine's.
LC_ALL=C
export LC_ALL

work=$(mktemp -d)
t() { tmux -S "$work/socket" "$@"; }
trap 't kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

screen() { t capture-pane -p -t "$1"; }
fail() {
	echo "terminal: $2; the screen shows:" >&2
	screen "$1" >&2
	exit 1
}

# Waits for a condition that the program brings about: as long as it
# takes to come, polled, so that a quick machine waits little and a busy
# one (a program under an emulator, a sanitized build, a loaded CI) is not
# failed for being slow.  ROSTER_WAIT_SECONDS bounds the wait (120 s).
await() {
	session=$1 what=$2
	shift 2
	deadline=$(($(date +%s) + ${ROSTER_WAIT_SECONDS:-120}))
	until "$@"; do
		[ "$(date +%s)" -lt "$deadline" ] ||
		    fail "$session" "waited in vain for $what"
		sleep 0.05
	done
}
shows() { screen "$1" | grep -q -e "$2"; }
ended() { shows "$1" '^\[exit [0-9]*\]$'; }
