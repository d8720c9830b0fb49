# Sourced by the window tests, which set BIN to the program: how a test
# fails, the tools they need, ImageMagick's own programs, a private X server,
# a work folder, and the clean-up of both and of the program under test
# ($APP) at the end; the program started in its window, and a wait for its
# end.
fail() {
    echo "${TEST_NAME:-$(basename "$0" .sh)}: FAIL: $*" >&2
    exit 1
}

for tool in Xvfb xdpyinfo xdotool timeout; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done
# Debian's own ImageMagick programs: others may come first on PATH.
CONVERT=convert COMPARE=compare IDENTIFY=identify
[ -x /usr/bin/convert ] && CONVERT=/usr/bin/convert
[ -x /usr/bin/compare ] && COMPARE=/usr/bin/compare
[ -x /usr/bin/identify ] && IDENTIFY=/usr/bin/identify
WORK=$(mktemp -d) || fail "no temporary folder"
XVFB=
APP=
cleanup() {
    [ -n "$APP" ] && kill -9 "$APP" 2>/dev/null
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Waits up to $1 tenths of a second for the rest of the line to succeed.
wait_for() {
    n=$1
    shift
    while ! "$@"; do
        n=$((n - 1))
        [ "$n" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Waits up to $1 seconds for the program to end; its exit code in RC.
wait_exit() {
    (sleep "$1" && kill -9 "$APP") 2>/dev/null &
    watchdog=$!
    wait "$APP"
    RC=$?
    APP=
    kill "$watchdog" 2>/dev/null
    [ "$RC" -ne 137 ] || fail "the program did not end within $1 s"
}

# start_xvfb WxH: Xvfb picks a free display itself and says which once it listens.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB=$!
    wait_for 100 test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    DISPLAY=:$(head -n 1 "$WORK/display")
    export DISPLAY
    wait_for 50 xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}
# start_app_in DIR ARGS...: the program started in DIR with ARGS, its
# output in the work folder's out.txt and err.txt; its process in APP and its
# window in WIN. start_app ARGS...: the same in the work folder.
start_app_in() {
    dir=$1
    shift
    (cd "$dir" && exec "$BIN" "$@") >"$WORK/out.txt" 2>"$WORK/err.txt" &
    APP=$!
    # By its process and name both (--all: xdotool would take either): the
    # window of the program before may not be gone yet.
    WIN=$(timeout 10 xdotool search --sync --all --pid "$APP" --name '^SINOSTRA' | head -n 1)
    [ -n "$WIN" ] || fail "no SINOSTRA window within 10 s; stderr: $(cat "$WORK/err.txt")"
}
start_app() { start_app_in "$WORK" "$@"; }

# The window moved to the screen's top left corner (xdotool clamps clicks off
# the screen) and focused; then the pointer and keys, each given time to land.
# A drop played: the program dropped on ends well, and the window of the one
# it starts, titled as PATTERN matches, opens within SECONDS; it is closed
# again and goes. WHAT names the drop in failures. Needs WM_DELETE.
drop_played() {  # PATTERN WHAT [SECONDS]
    wait_exit 10
    [ "$RC" -eq 0 ] || fail "$2: the first program's exit code $RC; stderr: $(cat "$WORK/err.txt")"
    PLAYED=$(timeout "${3:-10}" xdotool search --sync --name "$1" | head -n 1)
    [ -n "$PLAYED" ] || fail "$2: it does not play"
    "$WM_DELETE" "$PLAYED" || fail "$2: cannot close its window"
    wait_for 100 eval '! xdotool search --name "^SINOSTRA" >/dev/null 2>&1' || fail "$2: its window stayed"
}

window_at_origin() {
    timeout 5 xdotool windowmove --sync "$WIN" 0 0 || fail "cannot move the window"
    timeout 5 xdotool windowfocus --sync "$WIN" 2>/dev/null
    sleep 0.5
}
point_at() { timeout 5 xdotool mousemove "$1" "$2"; sleep 0.3; }
keys() { timeout 5 xdotool key --delay 60 "$@" || fail "cannot send $*"; sleep 0.4; }
