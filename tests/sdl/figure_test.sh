#!/bin/sh
# The perpendicular figure in the desktop window under a private X server:
# Alt+L widens the window by the panel, which shows the script's `figure`,
# pixel for pixel, beside a picture left as the script's; Alt+Y moves to the
# next pair; off again, the window is as it was; the session's recording
# holds the figure's commands.
# Arguments: the program, the helper that sends WM_DELETE_WINDOW.
set -u
BIN=$1
WM_DELETE=$2

. "$(dirname "$0")/common.sh"
command -v import >/dev/null 2>&1 || fail "import is not installed"
start_xvfb 1280x1024
export LC_ALL=C

start_app --scale 1 --record "$WORK/rec.txt"
window_at_origin

width() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; echo "$WIDTH"; }
shot() { timeout 10 import -window root -crop 960x480+0+0 +repage "$WORK/$1.png" || fail "no screenshot"; }
same() { [ "$("$COMPARE" -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# The picture of a shot, the arrow's box at (215, 400) blacked out; the panel beside it.
picture() { "$CONVERT" "$WORK/$1.png" -crop 640x480+0+0 +repage -fill black -draw "rectangle 215,400 227,420" "$WORK/$1-pic.png"; }
panel() { "$CONVERT" "$WORK/$1.png" -crop 320x480+640+0 +repage "$WORK/$1-panel.png"; }

keys space
sleep 0.5
for i in 1 2 3 4 5; do
    point_at 590 244
    timeout 5 xdotool click 1
done
point_at 215 400

# The script's picture and figure of the same moment, the first pair and the next.
printf 'key 32\nwait 20\n' >"$WORK/s.txt"
for i in 1 2 3 4 5; do printf 'move 590 244\npress left\nwait 3\nrelease left\nwait 4\n' >>"$WORK/s.txt"; done
printf 'move 215 400\nwait 2\nshot %s/script.png\nlissajous on\nwait 2\nfigure %s/fig12.png\n' "$WORK" "$WORK" >>"$WORK/s.txt"
printf 'lissajous 1 3\nwait 2\nfigure %s/fig13.png\n' "$WORK" >>"$WORK/s.txt"
"$BIN" --script "$WORK/s.txt" || fail "the script's shot and figures"
"$CONVERT" "$WORK/script.png" -fill black -draw "rectangle 215,400 227,420" "$WORK/script-pic.png"

keys alt+l
wait_for 30 eval '[ "$(width)" -eq 960 ]' || fail "Alt+L: the window is $(width) wide, not 640 + 320"
shot on
picture on
panel on
same "$WORK/on-pic.png" "$WORK/script-pic.png" || fail "with the figure, the window's picture is not the script's"
same "$WORK/on-panel.png" "$WORK/fig12.png" || fail "the window's figure is not the script's figure"

keys alt+y
shot pair
panel pair
same "$WORK/pair-panel.png" "$WORK/fig13.png" || fail "Alt+Y: the window's figure is not the script's of y1 and y3"

keys alt+l
wait_for 30 eval '[ "$(width)" -eq 640 ]' || fail "Alt+L again: the window is $(width) wide, not 640"
shot off
picture off
same "$WORK/off-pic.png" "$WORK/script-pic.png" || fail "the figure off left a trace in the window's picture"

"$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW"
wait_exit 5
[ "$RC" -eq 0 ] || fail "closing the window: exit code $RC, stderr: $(cat "$WORK/err.txt")"
for line in 'lissajous on' 'lissajous 1 3' 'lissajous off'; do
    grep -qx "$line" "$WORK/rec.txt" || fail "the recording has no '$line': $(cat "$WORK/rec.txt")"
done

echo "figure_test: ok"
