#!/bin/sh
# The measure in the desktop window under a private X server: Alt+M shows the
# band under the picture and the cursor over it, which follows the pointer and
# the arrows; Alt+R sets the marker; off again, the picture is the script's,
# pixel for pixel; Alt+D saves data that parse; the session's recording
# replays to the same readout.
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

height() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; echo "$HEIGHT"; }
# Screen pixel ($1, $2) in the root window: the picture at scale 1 in the
# window's top left corner.
shot() { timeout 10 import -window root -crop 640x538+0+0 +repage "$WORK/$1.png" || fail "no screenshot"; }
pixel() { "$CONVERT" "$WORK/$1.png" -format "%[hex:p{$2,$3}]" info:; }
# The picture of a shot with the arrow's box at ($2, $3) blacked out.
picture() { "$CONVERT" "$WORK/$1.png" -crop 640x480+0+0 +repage -fill black -draw "rectangle $2,$3 $(($2 + 12)),$(($3 + 20))" "$WORK/$1-pic.png"; }

CURSOR=960096 MARKER=005A6E PAPER=1E1E1E

keys space
sleep 0.5
for i in 1 2 3 4 5; do
    point_at 590 244
    timeout 5 xdotool click 1
done
point_at 215 400
shot off

# The script's picture of the same moment.
printf 'key 32\nwait 20\n' >"$WORK/s.txt"
for i in 1 2 3 4 5; do printf 'move 590 244\npress left\nwait 3\nrelease left\nwait 4\n' >>"$WORK/s.txt"; done
printf 'shot %s/script.png\n' "$WORK" >>"$WORK/s.txt"
"$BIN" --script "$WORK/s.txt" || fail "the script's shot"
"$CONVERT" "$WORK/script.png" -fill black -draw "rectangle 215,400 227,420" "$WORK/script-pic.png"
picture off 215 400
[ "$("$COMPARE" -metric AE "$WORK/off-pic.png" "$WORK/script-pic.png" null: 2>&1)" = 0 ] ||
    fail "before the measure, the window does not show the script's picture"

# Alt+R with the measure off does nothing: the view stays, as with Alt+S and Alt+D.
keys alt+r
shot offr
picture offr 215 400
[ "$("$COMPARE" -metric AE "$WORK/offr-pic.png" "$WORK/script-pic.png" null: 2>&1)" = 0 ] ||
    fail "Alt+R with the measure off changed the picture"

# On: the band under the picture, the cursor where the pointer is.
keys alt+m
wait_for 30 eval '[ "$(height)" -eq 538 ]' || fail "Alt+M: the window is $(height) high, not 480 + 58"
shot on
[ "$(pixel on 2 482)" = "$PAPER" ] || fail "Alt+M: no band under the picture"
"$CONVERT" "$WORK/on.png" -crop 640x58+0+480 -format '%k' info: | grep -qv '^1$' || fail "the band has no text"
[ "$(pixel on 215 301)" = "$CURSOR" ] || fail "the cursor is not at the pointer's column: $(pixel on 215 301)"
[ "$(pixel off 215 301)" != "$CURSOR" ] || fail "the cursor's colour is in the picture itself"

# Off: the window as it was, the picture the script's.
keys alt+m
wait_for 30 eval '[ "$(height)" -eq 480 ]' || fail "Alt+M again: the window is $(height) high, not 480"
shot off2
picture off2 215 400
[ "$("$COMPARE" -metric AE "$WORK/off2-pic.png" "$WORK/script-pic.png" null: 2>&1)" = 0 ] ||
    fail "the measure off left a trace in the window's picture"

# On again, to column 10 by the pointer, then three by the arrows, the
# marker there, one more column left.
keys alt+m
point_at 25 400
keys Left Left Left Left Left Left Left
shot arrows
[ "$(pixel arrows 18 301)" = "$CURSOR" ] || fail "the arrows did not move the cursor to column 3"
keys alt+r Left
shot marker
[ "$(pixel marker 18 301)" = "$MARKER" ] && [ "$(pixel marker 17 301)" = "$CURSOR" ] ||
    fail "Alt+R set no marker at column 3, or Left did not move the cursor on"

# Alt+D: the data beside the pictures, one row per column plotted.
keys alt+d
wait_for 50 eval 'ls "$WORK"/sinostra-*.csv >/dev/null 2>&1' || fail "Alt+D saved no sinostra-*.csv"
CSV=$(ls "$WORK"/sinostra-*.csv | head -n 1)
case $(basename "$CSV") in
sinostra-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].csv) ;;
*) fail "data saved as $(basename "$CSV")" ;;
esac
[ -s "${CSV%.csv}.txt" ] || fail "no companion file beside $(basename "$CSV")"
tr -d '\r' <"$CSV" | awk -F';' '
    NR == 1 { if ($0 != "colonne;t;y1;y2;y3;somme;A1;T1;P1;A2;T2;P2;A3;T3;P3") exit 1; next }
    NF != 15 { exit 1 }
    { for (i = 1; i <= NF; i++) if ($i !~ /^-?[0-9]+$/) exit 1 }
    $1 != NR - 2 || $2 != NR - 1 { exit 1 }
    END { if (NR != 6) exit 1 }' || fail "the data do not parse: $(cat "$CSV")"

"$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW"
wait_exit 5
[ "$RC" -eq 0 ] || fail "closing the window: exit code $RC, stderr: $(cat "$WORK/err.txt")"

# The recording, run as a script, reaches the readout the window showed.
grep -q '^measure on$' "$WORK/rec.txt" && grep -q '^measure mark$' "$WORK/rec.txt" ||
    fail "the recording has no measure: $(cat "$WORK/rec.txt")"
{ cat "$WORK/rec.txt"; printf 'readout %s/readout.txt\n' "$WORK"; } >"$WORK/replay.txt"
"$BIN" --script "$WORK/replay.txt" || fail "the recording did not replay"
printf 'Column 2: t = 3 steps   y1 = 29 px   y2 = 29 px   y3 = 29 px\nsum = 88 px (88.41 truncated, as each y is)\n' >"$WORK/want.txt"
printf 'Marker 3: \316\224t = -1 step = -0.01 T   \316\224\317\206 = 360\302\267\316\224t/T = -3.6\302\260\n' >>"$WORK/want.txt"
printf '\316\224y1 = 0 px   \316\224y2 = 0 px   \316\224y3 = 0 px   \316\224sum = 1 px\n' >>"$WORK/want.txt"
printf 'Equal periods of 100 steps (Fresnel): resultant A = 90 px, \317\206 = 0\302\260\n' >>"$WORK/want.txt"
cmp -s "$WORK/readout.txt" "$WORK/want.txt" || fail "the replayed readout: $(cat "$WORK/readout.txt")"

echo "measure_test: ok"
