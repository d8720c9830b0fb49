#!/bin/sh
# The desktop window under a private X server: its icon, the title screen
# without our cursor, the main screen with it where the pointer is (at the automatic scale
# and letterboxed in a resized window), a screen save, one that fails, closing the window,
# SIGTERM, and no display at all.
# Arguments: the program, the helper that sends WM_DELETE_WINDOW.
set -u
BIN=$1
WM_DELETE=$2

. "$(dirname "$0")/common.sh"
command -v import >/dev/null 2>&1 || fail "import is not installed"
start_xvfb 1280x1024

# The window's place and the picture in it: the largest integer scale of
# 640x480 that fits, centred.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    S=$((WIDTH / 640))
    [ $((HEIGHT / 480)) -lt "$S" ] && S=$((HEIGHT / 480))
    [ "$S" -ge 1 ] || S=1
    OX=$((X + (WIDTH - 640 * S) / 2))
    OY=$((Y + (HEIGHT - 480 * S) / 2))
}

# Root coordinates of the middle of screen pixel ($1, $2) of the 640x480 mode.
root_x() { echo $((OX + $1 * S + S / 2)); }
root_y() { echo $((OY + $2 * S + S / 2)); }

point_at() { timeout 5 xdotool mousemove "$(root_x "$1" 0)" "$(root_y 0 "$2")"; }
shot() { timeout 10 import -window root "$WORK/$1.png" || fail "no screenshot"; }
# A pixel of a screenshot (screen pixel of the mode), as RRGGBB.
pixel() { "$CONVERT" "$WORK/$1.png" -format "%[hex:p{$(root_x "$2" 0),$(root_y 0 "$3")}]" info:; }

# Two places for the pointer, inside the ranges of the main screen. The arrow
# is black at its hot spot; its ninth row is white from 1 to 7 and black at 8,
# which shows its size too.
AX=200 AY=150
BX=320 BY=300
arrow_at() { # shot x y
    [ "$(pixel "$1" "$2" "$3")" = 000000 ] && [ "$(pixel "$1" $(($2 + 3)) $(($3 + 8)))" = FFFFFF ] &&
        [ "$(pixel "$1" $(($2 + 7)) $(($3 + 8)))" = FFFFFF ] && [ "$(pixel "$1" $(($2 + 8)) $(($3 + 8)))" = 000000 ]
}
# Shoots until the arrow is at ($1, $2), up to $3 tenths of a second.
see_arrow() {
    n=$3
    while :; do
        point_at "$1" "$2"
        shot now
        arrow_at now "$1" "$2" && return 0
        n=$((n - 2))
        [ "$n" -gt 0 ] || return 1
        sleep 0.2
    done
}

# The main screen: our cursor follows the pointer (the system's is never in a
# screenshot of Xvfb, so a drawn arrow can only be ours).
check_cursor_follows() { # what
    see_arrow $AX $AY 100 || fail "$1: no cursor at the pointer ($AX, $AY), scale $S"
    cp "$WORK/now.png" "$WORK/at_a.png"
    see_arrow $BX $BY 50 || fail "$1: the cursor did not follow the pointer to ($BX, $BY)"
    cp "$WORK/now.png" "$WORK/at_b.png"
    [ "$(pixel at_a $((AX + 3)) $((AY + 8)))" != "$(pixel at_b $((AX + 3)) $((AY + 8)))" ] ||
        fail "$1: the cursor stayed behind at ($AX, $AY)"
}

# The window's icon as the window system holds it (width, height, then one
# ARGB number a pixel) is the packaged 64-pixel icon it is made from.
icon_matches() {
    xprop -id "$WIN" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //; s/, /\n/g' >"$WORK/icon.txt"
    cmp -s "$WORK/icon.txt" "$WORK/icon_png.txt"
}
check_icon() {
    { echo 64; echo 64; "$CONVERT" "$ICON" -depth 8 RGBA:- | od -An -v -tu1 -w4 |
        awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'; } >"$WORK/icon_png.txt"
    # Set just after the window appears.
    wait_for 50 icon_matches || fail "the window's icon is not the packaged one: $(head -c 80 "$WORK/icon.txt")"
}
ICON=$(dirname "$0")/../../packaging/icons/sinostra-64.png

# 1. Title screen, main screen, screen save, closing the window.
start_app
check_icon
timeout 5 xdotool windowmove --sync "$WIN" 0 0 || fail "cannot move the window"
geometry
[ "$S" -eq 2 ] || fail "window ${WIDTH}x$HEIGHT on a 1280x1024 screen: scale $S, not 2"
sleep 1
point_at $AX $AY
sleep 0.5
shot title_a
point_at $BX $BY
sleep 0.5
shot title_b
for p in "$AX $AY" "$BX $BY"; do
    set -- $p
    [ "$(pixel title_a "$1" "$2")" = "$(pixel title_b "$1" "$2")" ] &&
        [ "$(pixel title_a $(($1 + 3)) $(($2 + 8)))" = "$(pixel title_b $(($1 + 3)) $(($2 + 8)))" ] ||
        fail "the title screen changes where the pointer goes ($1, $2): a cursor is shown"
done

timeout 5 xdotool key --window "$WIN" space || fail "cannot send a key"
check_cursor_follows "main screen at scale 2"

# Letterboxed at scale 1 in a window too small for 2: the picture in the middle, black round it.
timeout 5 xdotool windowsize --sync "$WIN" 1100 1000 || fail "cannot resize the window"
geometry
[ "$S" -eq 1 ] && [ "$OX" -gt 0 ] && [ "$OY" -gt 0 ] || fail "resized window ${WIDTH}x$HEIGHT is not letterboxed"
check_cursor_follows "main screen letterboxed"
for corner in "$X $Y" "$((X + WIDTH - 1)) $((Y + HEIGHT - 1))" "$((OX - 1)) $((OY + 240))" "$((OX + 640)) $((OY + 240))"; do
    set -- $corner
    [ "$("$CONVERT" "$WORK/at_b.png" -format "%[hex:p{$1,$2}]" info:)" = 000000 ] ||
        fail "the bar round the picture is not black at $1,$2"
done

timeout 5 xdotool key --window "$WIN" Print || fail "cannot send Print"
wait_for 50 eval 'ls "$WORK"/sinostra-*.png >/dev/null 2>&1' || fail "Print saved no sinostra-*.png"
SAVED=$(ls "$WORK"/sinostra-*.png | head -n 1)
case $(basename "$SAVED") in
sinostra-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].png) ;;
*) fail "saved screen named $(basename "$SAVED")" ;;
esac
[ "$("$CONVERT" "$SAVED" -format '%wx%h' info:)" = 640x480 ] || fail "the saved screen is not 640x480"
# Nine more in a quarter of a second, most in the same second: each a picture
# of its own. (Closer together, SDL would take them for the key's auto-repeat.)
timeout 5 xdotool key --window "$WIN" --delay 30 Print Print Print Print Print Print Print Print Print ||
    fail "cannot send Print"
wait_for 50 eval '[ "$(ls "$WORK"/sinostra-*.png | wc -l)" -eq 10 ]' ||
    fail "ten presses of Print saved $(ls "$WORK"/sinostra-*.png | wc -l) pictures"
for f in "$WORK"/sinostra-*.png; do
    case $(basename "$f") in
    sinostra-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].png) ;;
    sinostra-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]-[0-9]*.png) ;;
    *) fail "saved screen named $(basename "$f")" ;;
    esac
    [ "$("$CONVERT" "$f" -format '%wx%h' info:)" = 640x480 ] || fail "$(basename "$f") is not a 640x480 picture"
done
# Saved without the cursor: where it is, the picture under it.
[ "$("$CONVERT" "$SAVED" -format "%[hex:p{$((BX + 3)),$((BY + 8))}]" info:)" = "$(pixel at_a $((BX + 3)) $((BY + 8)))" ] ||
    fail "the saved screen shows the cursor"

# The window shows the saved picture, each pixel an S x S square; the cursor's
# box at A (where it was in the screenshot) left out of the comparison.
mask="rectangle $AX,$AY $((AX + 12)),$((AY + 20))"
"$CONVERT" "$WORK/at_a.png" -crop $((640 * S))x$((480 * S))+$OX+$OY +repage -sample 640x480 \
    -fill black -draw "$mask" "$WORK/window.png"
"$CONVERT" "$SAVED" -fill black -draw "$mask" "$WORK/saved.png"
DIFF=$("$COMPARE" -metric AE "$WORK/window.png" "$WORK/saved.png" null: 2>&1)
[ "$DIFF" = 0 ] || fail "the window does not show the saved picture at scale $S ($DIFF pixels differ)"

"$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW"
wait_exit 5
[ "$RC" -eq 0 ] || fail "closing the window: exit code $RC, stderr: $(cat "$WORK/err.txt")"

# 2. A screen save that fails (no file can be made in /proc/self) says why in
# the window, in a band under the picture, as well as on stderr; a key
# closes it and the program goes on. The message holds nothing back: closing
# the window or SIGTERM while it shows ends the program at once.
# The window's height, and the band's text (more than its paper) in a shot.
height() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; echo "$HEIGHT"; }
band_text() {
    shot band
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    [ "$("$CONVERT" "$WORK/band.png" -crop 640x36+$X+$((Y + 480)) -format %k info:)" -gt 1 ]
}
for end in key close term; do
    start_app_in /proc/self --scale 1
    timeout 5 xdotool key --window "$WIN" Print || fail "cannot send Print"
    wait_for 50 eval '[ "$(height)" -eq 540 ]' || fail "a save that failed showed no message; stderr: $(cat "$WORK/err.txt")"
    band_text || fail "the message's band is blank"
    # Made smaller, the window grows back to the picture and its band.
    timeout 5 xdotool windowsize "$WIN" 640 480 || fail "cannot resize the window"
    sleep 0.3
    wait_for 50 eval '[ "$(height)" -eq 540 ]' || fail "shrunk to 640x480, the window leaves out the band: $(height)"
    grep -q '^sinostra: cannot write sinostra-.*\.png: ' "$WORK/err.txt" || fail "stderr: $(cat "$WORK/err.txt")"
    case $end in
    key)
        timeout 5 xdotool key --window "$WIN" Return || fail "cannot close the message"
        wait_for 50 eval '[ "$(height)" -eq 480 ]' || fail "the message stays after a key"
        "$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW" ;;
    close) "$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW" ;;
    term) kill -TERM "$APP" ;;
    esac
    wait_exit 5
    [ "$RC" -eq 0 ] || fail "the message, then $end: exit code $RC, stderr: $(cat "$WORK/err.txt")"
done

# 3. SIGTERM on the title screen ends the program as quitting does.
start_app
sleep 1
kill -TERM "$APP"
wait_exit 5
[ "$RC" -eq 0 ] || fail "SIGTERM on the title screen: exit code $RC"

# 4. No display: a one-line reason and a failure.
DISPLAY=:none timeout 10 "$BIN" >"$WORK/out.txt" 2>"$WORK/err.txt"
RC=$?
[ "$RC" -ne 0 ] && [ "$RC" -ne 124 ] || fail "without a display: exit code $RC"
grep -q '^sinostra: no display: ' "$WORK/err.txt" || fail "without a display, stderr: $(cat "$WORK/err.txt")"
# An empty SDL_VIDEODRIVER chooses no driver: still no display.
DISPLAY=:none SDL_VIDEODRIVER= timeout 10 "$BIN" >"$WORK/out.txt" 2>"$WORK/err.txt"
RC=$?
[ "$RC" -ne 0 ] && [ "$RC" -ne 124 ] || fail "without a display, SDL_VIDEODRIVER empty: exit code $RC"
grep -q '^sinostra: no display: ' "$WORK/err.txt" || fail "SDL_VIDEODRIVER empty, stderr: $(cat "$WORK/err.txt")"

echo "window_test: ok"
