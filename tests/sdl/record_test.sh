#!/bin/sh
# A lesson recorded in the real window (steps, a drag, a typed entry, a
# continuous run with a view switch), replayed without a window: the same
# picture as the window's last, pixel for pixel. Then the recording played
# in the window: its title says so, it ends on the same picture, and a
# recording made while it plays replays to it too; a key takes over.
# SIGTERM keeps a recording whole (Alt+P in it wrote a lesson's pause), kill
# -9 loses at most the last second; a
# played script's shots are new files under plain names only.
# Arguments: the program, the helper that sends WM_DELETE_WINDOW.
set -u
BIN=$1
WM_DELETE=$2

. "$(dirname "$0")/common.sh"
start_xvfb 1024x768

# The program at scale 1 with these arguments, its window at 0,0.
start_placed() {
    start_app --scale 1 "$@"
    timeout 5 xdotool windowmove --sync "$WIN" 0 0 || fail "cannot move the window"
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
}

# Waits for the program to end with exit code 0; $1 says what ended it.
ends_well() {
    wait_exit 5
    [ "$RC" -eq 0 ] || fail "$1: exit code $RC, stderr: $(cat "$WORK/err.txt")"
}

title_is() { xdotool getwindowname "$WIN" 2>/dev/null | grep -q "$1"; }

# Screen pixel ($1, $2) of the 640x480 mode, in root coordinates.
at() { echo "$((X + $1)) $((Y + $2 * HEIGHT / 480))"; }
move() { timeout 5 xdotool mousemove $(at "$1" "$2") || fail "cannot move the pointer"; }
click() { move "$1" "$2"; sleep 0.2; timeout 5 xdotool click "${3:-1}"; sleep 0.3; }
drag() { # x0 y0 x1 y1
    move "$1" "$2"
    sleep 0.2
    timeout 5 xdotool mousedown 1
    sleep 0.2
    move $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.2
    move "$3" "$4"
    sleep 0.2
    timeout 5 xdotool mouseup 1
    sleep 0.3
}

# The window's picture without the cursor, saved by PrintScreen, as $1.png.
save_screen() {
    rm -f "$WORK"/sinostra-*.png
    timeout 5 xdotool key --window "$WIN" Print || fail "cannot send Print"
    wait_for 50 eval 'ls "$WORK"/sinostra-*.png >/dev/null 2>&1' || fail "Print saved no picture"
    mv "$(ls "$WORK"/sinostra-*.png | head -n 1)" "$WORK/$1.png"
}

# Runs recording $1 as a script with a shot at its end, into $2.png, and
# compares that with the window's picture $3.png.
replay_matches() {
    cp "$WORK/$1" "$WORK/replay.txt"
    echo "shot $WORK/$2.png" >>"$WORK/replay.txt"
    timeout 60 "$BIN" --script "$WORK/replay.txt" 2>"$WORK/replay_err.txt" || fail "replaying $1: $(cat "$WORK/replay_err.txt")"
    DIFF=$("$COMPARE" -metric AE "$WORK/$2.png" "$WORK/$3.png" null: 2>&1)
    [ "$DIFF" = 0 ] || fail "$1 replayed without a window differs from the window in $DIFF pixels"
}

# 1. The lesson, recorded.
start_placed --record lesson.txt
sleep 0.5
timeout 5 xdotool key --window "$WIN" space
sleep 0.5
click 590 244
click 590 244
drag 427 60 427 40
drag 200 118 300 118
click 462 171
timeout 5 xdotool type --delay 150 25
timeout 5 xdotool key Return
sleep 0.3
click 590 274
sleep 0.5
timeout 5 xdotool key --window "$WIN" space
sleep 0.5
click 300 300 3
sleep 0.5
save_screen window
"$WM_DELETE" "$WIN" || fail "cannot close the window"
ends_well "closing the recorded window"
for c in "press left" "type 2" "type 5" "key 13" "press right"; do
    grep -q "^$c" "$WORK/lesson.txt" || fail "the recording has no '$c': $(cat "$WORK/lesson.txt")"
done
replay_matches lesson.txt replayed window

# 2. Played in the window to its end, itself recorded.
start_placed --play lesson.txt --record played.txt
title_is 'monstration (' || fail "the title does not say a demonstration plays: $(xdotool getwindowname "$WIN")"
wait_for 300 title_is '^SINOSTRA$' || fail "the demonstration did not hand over at its end"
sleep 0.3
save_screen played_window
"$WM_DELETE" "$WIN" || fail "cannot close the window"
ends_well "closing the played window"
DIFF=$("$COMPARE" -metric AE "$WORK/played_window.png" "$WORK/window.png" null: 2>&1)
[ "$DIFF" = 0 ] || fail "the demonstration ends on another picture than the lesson ($DIFF pixels)"
replay_matches played.txt played_replayed played_window

# 3. A key during playing takes over at once; the program goes on.
start_placed --play lesson.txt
sleep 1
title_is 'monstration (' || fail "the title does not say a demonstration plays"
timeout 5 xdotool key --window "$WIN" x
wait_for 20 title_is '^SINOSTRA$' || fail "a key did not end the demonstration"
"$WM_DELETE" "$WIN" || fail "cannot close the window"
ends_well "closing the window after taking over"
# 4. SIGTERM ends a recorded session as closing the window does: the
# recording whole, ending on the wait up to the last poll.
start_placed --record term.txt
sleep 0.5
timeout 5 xdotool key --window "$WIN" space
sleep 0.5
click 590 244
# Alt+P: a lesson's pause there, with the state then; its letter is not typed.
timeout 5 xdotool key --window "$WIN" alt+p
sleep 0.5
kill -TERM "$APP"
ends_well "SIGTERM while recording"
tail -n 1 "$WORK/term.txt" | grep -q '^wait [0-9]* [0-9]*ms$' || fail "the recording does not end on its wait: $(tail -n 3 "$WORK/term.txt")"
grep -q '^press left' "$WORK/term.txt" || fail "the click is not in the recording"
grep -q '^# Alt+P at t = 1, view traces:$' "$WORK/term.txt" && grep -q '^pause$' "$WORK/term.txt" &&
    grep -q '^#   set A1 30 A2 30 A3 30 T1 100 T2 100 T3 100 P1 0 P2 0 P3 0$' "$WORK/term.txt" ||
    fail "Alt+P wrote no pause with the state: $(cat "$WORK/term.txt")"
grep -q '^type p\|^key 112' "$WORK/term.txt" && fail "Alt+P typed its letter"

# 5. kill -9 over a second after a click: the click is in the recording,
# which replays.
start_placed --record crash.txt
sleep 0.5
timeout 5 xdotool key --window "$WIN" space
sleep 0.5
click 590 244
sleep 1.5
kill -9 "$APP"
wait "$APP" 2>/dev/null
APP=
grep -q '^press left' "$WORK/crash.txt" || fail "kill -9 lost the click: $(cat "$WORK/crash.txt")"
timeout 60 "$BIN" --script "$WORK/crash.txt" 2>"$WORK/replay_err.txt" ||
    fail "the recording cut by kill -9 does not replay: $(cat "$WORK/replay_err.txt")"

# 6. The pictures a played script asks for are new files under plain names
# in the current folder (a taken name gets -2); other names are refused,
# each with its line, and what is there keeps its bytes. Run as a script,
# the same file writes where it says.
is_png() { [ "$(head -c 4 "$1" | tail -c 3)" = PNG ]; }
mkdir -p "$WORK/here/sub"
for f in here/taken.png here/sub/x.png x.png abs.png; do echo keep >"$WORK/$f"; done
printf 'wait 0 200ms\nkey 32\nwait 20 200ms\nshot plain.png\nshot plain.png\nshot taken.png\nshot sub/x.png\nshot ../x.png\nshot %s\n' \
    "$WORK/abs.png" >"$WORK/names.txt"
start_app_in "$WORK/here" --scale 1 --play ../names.txt
wait_for 100 title_is '^SINOSTRA$' || fail "the demonstration with shots did not hand over"
"$WM_DELETE" "$WIN" || fail "cannot close the window"
ends_well "closing the window after played shots"
for f in plain plain-2 taken-2; do is_png "$WORK/here/$f.png" || fail "the played shot $f.png was not saved"; done
for f in here/taken.png here/sub/x.png x.png abs.png; do
    [ "$(cat "$WORK/$f")" = keep ] || fail "playing replaced $f"
done
[ "$(ls "$WORK/here" | wc -l)" = 5 ] || fail "playing wrote more: $(ls "$WORK/here")"
for n in 7 8 9; do
    grep -q "^\.\./names\.txt:$n: shot .*: a played demonstration writes files under plain names only (not written)$" \
        "$WORK/err.txt" || fail "no refusal of line $n: $(cat "$WORK/err.txt")"
done
(cd "$WORK/here" && timeout 60 "$BIN" --script ../names.txt) 2>"$WORK/err.txt" || fail "the names as a script: $(cat "$WORK/err.txt")"
for f in here/plain.png here/taken.png here/sub/x.png x.png abs.png; do is_png "$WORK/$f" || fail "the script did not write $f"; done
[ "$(ls "$WORK/here" | wc -l)" = 5 ] || fail "the script made new names: $(ls "$WORK/here")"
echo "record_test: recorded, replayed and played"
