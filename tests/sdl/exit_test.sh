#!/bin/sh
# Every way out ends the program at once: closing the window, SIGTERM and
# SIGHUP (a closed terminal), on the title screen, during a continuous run, a
# drag and a typed entry, each exit code 0 within 200 ms.
# Arguments: the program, the helper that sends WM_DELETE_WINDOW.
set -u
BIN=$1
WM_DELETE=$2
LIMIT_MS=${EXIT_LIMIT_MS:-200}


. "$(dirname "$0")/common.sh"
start_xvfb 1024x768

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The colour of screen pixel ($1, $2), as R,G,B.
pixel() {
    import -window root "$WORK/shot.png" || return 1
    "$CONVERT" "$WORK/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# Checks that the program is in the state it was brought to.
check_state() {
    case $1 in
    title) want="255,255,255" x=300 y=345 ;;   # the title's white paper
    run) want="0,0,170" x=553 y=270 ;;         # CONTINUE's highlight
    drag) want="170,0,0" x=425 y=55 ;;         # the amplitude's level mark where the pointer holds it
    entry) want="170,170,170" x=20 y=118 ;;    # the period track cleared for the typed entry
    esac
    wait_pixel $x $y "$want" || fail "$1: the program is not in that state (pixel $x,$y is $got, not $want)"
}

# Waits up to 5 s (a loaded machine may take a moment) for pixel ($1, $2) to be $3.
wait_pixel() {
    n=50
    while got=$(pixel "$1" "$2") && [ "$got" != "$3" ]; do
        n=$((n - 1))
        [ "$n" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Brings a fresh program (window at scale 1, at 0,0) into state $1.
enter() {
    start_app --scale 1
    xdotool windowmove --sync "$WIN" 0 0
    sleep 0.3
    [ "$1" = title ] && return
    xdotool key space
    wait_pixel 300 40 "170,170,170" || fail "$1: the main screen did not come up"
    case $1 in
    run) xdotool mousemove 590 274 click 1 ;;
    drag) xdotool mousemove 430 60 mousedown 1 && sleep 0.2 && xdotool mousemove 430 55 ;;
    entry) xdotool mousemove 460 118 click 1 ;;
    esac
    sleep 0.4
}

# Ends the program in state $1 by $2 (close, TERM or HUP) and times it.
way_out() {
    enter "$1"
    kill -0 "$APP" 2>/dev/null || fail "$1: the program ended too soon"
    check_state "$1"
    start=$(now_ms)
    if [ "$2" = close ]; then "$WM_DELETE" "$WIN" || fail "cannot close the window"; else kill -"$2" "$APP"; fi
    n=0
    while kill -0 "$APP" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.005; n=$((n + 1)); done
    wait "$APP"
    code=$?
    took=$(($(now_ms) - start))
    APP=
    [ "$2" = close ] || [ "$1" != drag ] || xdotool mouseup 1
    [ "$code" -eq 0 ] || fail "$1, $2: exit code $code; stderr: $(cat "$WORK/err.txt")"
    [ "$took" -le "$LIMIT_MS" ] || fail "$1, $2: took $took ms"
    echo "exit_test: $1, $2: exit 0 in $took ms"
}

for state in title run drag entry; do
    for how in close TERM HUP; do
        way_out "$state" "$how"
        xdotool mouseup 1 2>/dev/null
    done
done
echo "exit_test: all 12 ways out ended with exit code 0 within $LIMIT_MS ms"
