#!/bin/sh
# The Windows program under Wine, in a private X server: the title screen,
# a key to the main screen, a click on PAS<>PAS (the window shows what the
# script mode draws), PrintScreen into the Pictures folder, QUITTER; the
# same by keyboard alone, the strip's entries (the view, the sound, the
# measure, the figure, the data, the lessons), F2's lessons, a file given
# alone and a file dropped on the window played; the
# sound played on an audio device, closing the window (exit code 0 both,
# within 10 s: Wine itself takes 2 s to tear a window down without a window
# manager); a played script's shots, new files under plain names only in
# the Pictures folder; no display (exit code 1).
# Arguments: wine, the program, the helper that sends WM_DELETE_WINDOW, the
# Pictures folder as Wine maps it, the helper that drops a file on a window
# by the X drag-and-drop protocol (Wine makes it Windows' own drop). WINEPREFIX, WINESERVER and the rest come
# from tools/windows.sh; no Wine program may be running when it starts.
set -u
WINE=$1
EXE=$2
WM_DELETE=$3
PICTURES=$4
XDND=$5

TEST_NAME="windows window_test"
. "$(dirname "$0")/../sdl/common.sh"
start_xvfb 1280x1024

# Wine's window, found by its name: the program's process is Wine's child.
start_wine() {
    (cd "$WORK" && exec "$WINE" "$EXE" --scale 1 "$@") >"$WORK/out.txt" 2>"$WORK/err.txt" &
    APP=$!
    WIN=$(timeout 20 xdotool search --sync --name '^SINOSTRA$' | head -n 1)
    [ -n "$WIN" ] || fail "no SINOSTRA window within 20 s; stderr: $(cat "$WORK/err.txt")"
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    [ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "a ${WIDTH}x$HEIGHT window at --scale 1"
}

shot() { timeout 10 import -window root "$WORK/$1.png" || fail "no screenshot"; }
# Screen pixel ($2, $3) of the mode in screenshot $1, as RRGGBB.
pixel() { "$CONVERT" "$WORK/$1.png" -format "%[hex:p{$((X + $2)),$((Y + $3))}]" info:; }
# Waits up to 10 s for screen pixel ($1, $2) to be $3.
wait_pixel() {
    n=50
    while shot now && [ "$(pixel now "$1" "$2")" != "$3" ]; do
        n=$((n - 1))
        [ "$n" -gt 0 ] || return 1
        sleep 0.2
    done
}
click() { timeout 5 xdotool mousemove $((X + $1)) $((Y + $2)) click 1 || fail "cannot click"; }
# The window's picture as the mode's 640x480, the cursor's box at ($2, $3) blacked out.
window_picture() {
    "$CONVERT" "$WORK/now.png" -crop 640x480+$X+$Y +repage -fill black \
        -draw "rectangle $2,$3 $(($2 + 12)),$(($3 + 20))" "$WORK/$1.png"
}
same_as() { # picture, reference PNG, cursor box
    "$CONVERT" "$2" -fill black -draw "rectangle $3,$4 $(($3 + 12)),$(($4 + 20))" "$WORK/ref.png"
    diff=$("$COMPARE" -metric AE "$WORK/$1.png" "$WORK/ref.png" null: 2>&1)
    [ "$diff" = 0 ] || fail "$1 differs from $(basename "$2") in $diff pixels"
}

# What the window should show after one step, from the script mode.
printf 'key 32\nwait 20\nmove 590 244\npress left\nrelease left\nwait 20\nshot %s\n' "step.png" >"$WORK/step.txt"
(cd "$WORK" && "$WINE" "$EXE" --script step.txt) || fail "the script mode failed"

# 1. Title, a key, a click, PrintScreen, QUITTER.
rm -f "$PICTURES"/sinostra-*.png
start_wine
wait_pixel 300 345 FFFFFF || fail "no title screen (its white paper)"
timeout 5 xdotool key space || fail "cannot send a key"
wait_pixel 300 40 AAAAAA || fail "the key did not bring the main screen"
click 590 244
sleep 1
shot now
window_picture step 590 244
same_as step "$WORK/step.png" 590 244
timeout 5 xdotool key Print || fail "cannot send Print"
wait_for 50 eval 'ls "$PICTURES"/sinostra-*.png >/dev/null 2>&1' || fail "Print saved nothing in $PICTURES"
same_as step "$(ls "$PICTURES"/sinostra-*.png | head -n 1)" 590 244
click 590 184
wait_exit 10
[ "$RC" -eq 0 ] || fail "QUITTER: exit code $RC, stderr: $(cat "$WORK/err.txt")"

# 2. By keyboard alone: Tab's ring on PAS<>PAS, Enter makes the step, Escape
# leaves the faithful picture; the ring on QUITTER ends the program. Then a
# file given alone, as Windows gives one dropped on sinostra.exe, plays.
start_wine
wait_pixel 300 345 FFFFFF || fail "no title screen"
timeout 5 xdotool key space || fail "cannot send a key"
wait_pixel 300 40 AAAAAA || fail "the key did not bring the main screen"
timeout 5 xdotool key Tab || fail "cannot send Tab"
wait_pixel 553 244 FFD24A || fail "Tab showed no ring on PAS<>PAS"
timeout 5 xdotool key Return Escape || fail "cannot send Enter"
sleep 1
shot now
# (Less the program's cursor: the script left it at 590, the ring's click at 592.)
"$CONVERT" "$WORK/now.png" -crop 640x480+$X+$Y +repage -fill black -draw "rectangle 586,240 610,268" "$WORK/keys.png"
"$CONVERT" "$WORK/step.png" -fill black -draw "rectangle 586,240 610,268" "$WORK/ref.png"
diff=$("$COMPARE" -metric AE "$WORK/keys.png" "$WORK/ref.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the step by keyboard differs from the script's in $diff pixels"
timeout 5 xdotool key Tab Tab Tab Tab || fail "cannot send Tab"
wait_pixel 553 184 FFD24A || fail "no ring on QUITTER"
timeout 5 xdotool key Return 2>/dev/null
wait_exit 10
[ "$RC" -eq 0 ] || fail "QUITTER by the ring: exit code $RC, stderr: $(cat "$WORK/err.txt")"
# F2's list of lessons: Enter plays the one chosen, in the program started
# again. The program with its lessons beside it, as in its folder.
mkdir -p "$WORK/folder"
cp "$EXE" "$WORK/folder/sinostra.exe"
cp -r "$(dirname "$0")/../../lessons" "$WORK/folder/"
EXE_ALONE=$EXE EXE=$WORK/folder/sinostra.exe
start_wine
wait_pixel 300 345 FFFFFF || fail "no title screen"
timeout 5 xdotool key space || fail "cannot send a key"
wait_pixel 300 40 AAAAAA || fail "the key did not bring the main screen"
timeout 5 xdotool key F2 || fail "cannot send F2"
sleep 1
timeout 5 xdotool key Down Return 2>/dev/null
wait_exit 10
[ "$RC" -eq 0 ] || fail "F2: the program did not end for the lesson: exit code $RC"
PLAYED=$(timeout 20 xdotool search --sync --name 'SINOSTRA - ' | head -n 1)
[ -n "$PLAYED" ] || fail "F2: the lesson chosen does not play"
"$WM_DELETE" "$PLAYED" || fail "cannot close the lesson's window"
wait_for 100 eval '! xdotool search --name "^SINOSTRA" >/dev/null 2>&1' || fail "the lesson's window stayed"
EXE=$EXE_ALONE
printf 'key 32\nwait 20 300ms\ncaption fr Une leçon.\ncaption en A lesson.\nwait 100 5000ms\n' >"$WORK/dropped.txt"
(cd "$WORK" && exec "$WINE" "$EXE" --scale 1 dropped.txt) >"$WORK/out.txt" 2>"$WORK/err.txt" &
APP=$!
WIN=$(timeout 20 xdotool search --sync --name 'SINOSTRA - ' | head -n 1)
[ -n "$WIN" ] || fail "a file given alone does not play; stderr: $(cat "$WORK/err.txt")"
"$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW"
wait_exit 10
[ "$RC" -eq 0 ] || fail "closing the played file: exit code $RC"

# 2b. The strip under the picture by keyboard alone: Tab past the panel's
# lines to its entries, Enter on each doing what its key does, the window's
# pixels and size checked after each; Escape takes the ring and the strip
# away. Then a lesson dropped on the window plays.
geometry() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; }
size_is() { geometry; [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; }
# The strip (the 32 rows under the picture) of a new screenshot, as $1.png;
# where the ring is in it: the left end of its yellow, or "none".
strip() { shot now; "$CONVERT" "$WORK/now.png" -crop 640x32+$X+$((Y + 480)) +repage "$WORK/$1.png"; }
ring_in() {
    "$CONVERT" "$WORK/$1.png" -fill black +opaque '#FFD24A' -fill white -opaque '#FFD24A' -format '%[fx:int(mean*w*h+0.5)]' info: |
        grep -qx 0 && { echo none; return; }
    "$CONVERT" "$WORK/$1.png" -fill black +opaque '#FFD24A' -format '%@' info: | sed 's/.*x[0-9]*+\([0-9]*\)+.*/\1/'
}
same() { [ "$("$COMPARE" -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1)" = 0 ]; }
upper() { shot now; "$CONVERT" "$WORK/now.png" -crop 420x60+$((X + 15))+$((Y + 40)) +repage "$WORK/$1.png"; }
press() { timeout 5 xdotool key "$@" || fail "cannot send $*"; sleep 0.5; }
# Tab to the next entry: the ring further right in the strip.
next_entry() {
    press Tab
    strip "$1"
    at=$(ring_in "$1")
    [ "$at" != none ] && [ "$at" -gt "$was" ] || fail "Tab to $1: the ring is at $at in the strip, was $was"
    was=$at
}
rm -f "$PICTURES"/sinostra-*.csv
start_wine
wait_pixel 300 345 FFFFFF || fail "no title screen"
timeout 5 xdotool key space || fail "cannot send a key"
wait_pixel 300 40 AAAAAA || fail "the key did not bring the main screen"
upper traces
was=-1
press Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
wait_for 50 size_is 640 512 || fail "the ring brought no strip: ${WIDTH}x$HEIGHT"
next_entry view
press Return
sleep 0.5
upper phasor
same traces phasor && fail "Enter on the view's entry did not change the view"
strip view-phasor
same view view-phasor && fail "the view's entry does not say the view"
press Return
sleep 0.5
same traces "$(upper back; echo back)" || fail "the view's entry again did not give the traces"
next_entry sound
press Return
same sound "$(strip sound-on; echo sound-on)" && fail "the sound's entry does not say it is on"
press Return
same sound "$(strip sound-off; echo sound-off)" || fail "the sound's entry again did not turn it off"
next_entry measure
press Return
wait_for 50 eval '! size_is 640 512' || fail "the measure's entry brought no readout"
press Return
wait_for 50 size_is 640 512 || fail "the measure's entry again left the readout: ${WIDTH}x$HEIGHT"
next_entry figure
press Return
wait_for 50 eval 'geometry; [ "$WIDTH" -gt 640 ]' || fail "the figure's entry brought no panel: ${WIDTH}x$HEIGHT"
press Return
wait_for 50 size_is 640 512 || fail "the figure's entry again left its panel: ${WIDTH}x$HEIGHT"
next_entry data
press Return
wait_for 50 eval 'ls "$PICTURES"/sinostra-*.csv >/dev/null 2>&1' || fail "the data's entry saved nothing in $PICTURES"
rm -f "$PICTURES"/sinostra-*.csv "$PICTURES"/sinostra-*.txt
next_entry lessons
press Return
wait_for 50 eval '! size_is 640 512' || fail "the lessons' entry brought no band"
press Escape
wait_for 50 size_is 640 512 || fail "Escape left the lessons' band: ${WIDTH}x$HEIGHT"
press Escape
wait_for 50 size_is 640 480 || fail "Escape left the strip: ${WIDTH}x$HEIGHT"
"$XDND" "$WIN" "$WORK/dropped.txt" || fail "the window did not take the file dropped on it"
drop_played 'SINOSTRA - ' "the file dropped on the window" 20

# 3. With the sound on (the audio device takes its blocks: the program's
# own count), closing the window.
export SINOSTRA_STATS=stats.txt
start_wine --son
unset SINOSTRA_STATS
wait_pixel 300 345 FFFFFF || fail "no title screen"
timeout 5 xdotool key space || fail "cannot send a key"
wait_pixel 300 40 AAAAAA || fail "the key did not bring the main screen"
sleep 1
"$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW"
wait_exit 10
[ "$RC" -eq 0 ] || fail "closing the window: exit code $RC, stderr: $(cat "$WORK/err.txt")"
samples=$(sed -n 's/^audio_samples //p' "$WORK/stats.txt")
[ "${samples:-0}" -gt 0 ] || fail "with --son no sound was played: $(cat "$WORK/stats.txt" "$WORK/err.txt")"

# 4. A played script's shots: new files under plain names in the Pictures
# folder only (a taken name gets -2); what is at the other names (a folder
# part, .., a drive letter: Wine's Z: is /, either separator) keeps its
# bytes, each refused with its line. The same file as a script writes where
# it says.
is_png() { [ "$(head -c 4 "$1" | tail -c 3)" = PNG ]; }
rm -f "$PICTURES"/plain*.png "$PICTURES"/taken*.png
echo keep >"$PICTURES/taken.png"
mkdir -p "$WORK/here/sub"
for f in here/plain.png here/sub/x.png x.png abs.png; do echo keep >"$WORK/$f"; done
printf 'wait 0 300ms\nkey 32\nwait 20 300ms\nshot plain.png\nshot plain.png\nshot taken.png\nshot sub\\x.png\nshot ..\\x.png\nshot %s\nshot sub/x.png\nshot ../x.png\n' \
    "Z:$(echo "$WORK/abs.png" | tr / '\\')" >"$WORK/names.txt"
(cd "$WORK/here" && exec "$WINE" "$EXE" --scale 1 --play ../names.txt) >"$WORK/out.txt" 2>"$WORK/err.txt" &
APP=$!
WIN=$(timeout 20 xdotool search --sync --name '^SINOSTRA' | head -n 1)
[ -n "$WIN" ] || fail "no window for the played names; stderr: $(cat "$WORK/err.txt")"
wait_for 200 eval '[ "$(xdotool getwindowname "$WIN" 2>/dev/null)" = SINOSTRA ]' || fail "the played names did not hand over"
"$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW"
wait_exit 10
[ "$RC" -eq 0 ] || fail "closing the played window: exit code $RC, stderr: $(cat "$WORK/err.txt")"
for f in plain plain-2 taken-2; do is_png "$PICTURES/$f.png" || fail "the played shot $f.png is not in $PICTURES"; done
for f in "$PICTURES/taken.png" "$WORK/here/plain.png" "$WORK/here/sub/x.png" "$WORK/x.png" "$WORK/abs.png"; do
    [ "$(cat "$f")" = keep ] || fail "playing replaced $f"
done
for n in 7 8 9 10 11; do
    tr -d '\r' <"$WORK/err.txt" | grep -q "^\.\./names\.txt:$n: shot .*: a played demonstration writes files under plain names only (not written)$" ||
        fail "no refusal of line $n: $(cat "$WORK/err.txt")"
done
(cd "$WORK/here" && "$WINE" "$EXE" --script ../names.txt) 2>"$WORK/err.txt" || fail "the names as a script: $(cat "$WORK/err.txt")"
for f in here/plain.png here/taken.png here/sub/x.png x.png abs.png; do is_png "$WORK/$f" || fail "the script did not write $f"; done
rm -f "$PICTURES"/plain*.png "$PICTURES"/taken*.png

# 5. No display (for a Wine started afresh): the reason and exit code 1.
"$WINESERVER" -k
"$WINESERVER" -w
DISPLAY= timeout 20 "$WINE" "$EXE" >"$WORK/out.txt" 2>"$WORK/err.txt"
RC=$?
[ "$RC" -eq 1 ] || fail "without a display: exit code $RC"
grep -q '^sinostra: cannot open a window' "$WORK/err.txt" || fail "without a display, stderr: $(cat "$WORK/err.txt")"

echo "windows window_test: ok"
