#!/bin/sh
# --scale on a screen too small for it: on a 1400x1000 screen scale 2 is the
# largest that fits (1280x960). A larger scale is lowered to it, with one line
# on standard error; one that fits is kept, without a word.
# Argument: the program.
set -u
BIN=$1

. "$(dirname "$0")/common.sh"
start_xvfb 1400x1000

# asked scale, window's width and height, the lines expected on stderr
for case in "3 1280 960 1" "10 1280 960 1" "2 1280 960 0" "1 640 480 0"; do
    set -- $case
    start_app --scale "$1"
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    kill -TERM "$APP"
    wait "$APP"
    RC=$?
    APP=
    [ "$RC" -eq 0 ] || fail "--scale $1: exit code $RC; stderr: $(cat "$WORK/err.txt")"
    [ "${WIDTH}x$HEIGHT" = "$2x$3" ] || fail "--scale $1: a ${WIDTH}x$HEIGHT window, not $2x$3"
    [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 1000 ] || fail "--scale $1: the window from y $Y to $((Y + HEIGHT))"
    lines=$(wc -l <"$WORK/err.txt")
    [ "$lines" -eq "$4" ] || fail "--scale $1: $lines lines on stderr, not $4: $(cat "$WORK/err.txt")"
    if [ "$4" -eq 1 ]; then
        grep -qx "sinostra: --scale $1 does not fit the screen: scale 2, the largest that fits" "$WORK/err.txt" ||
            fail "--scale $1: stderr says $(cat "$WORK/err.txt")"
    fi
done
echo "scale_test: ok"
