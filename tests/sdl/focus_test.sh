#!/bin/sh
# The window by keyboard alone, with no pointer event at all: Tab shows a
# ring over the controls, Enter and Space act as the click there, the
# arrows, Home and End and digits set a panel line, Escape hides the ring;
# the window's pixels checked after each. The ring is only in the window:
# PrintScreen and a replay of the session, recorded meanwhile, give the same
# faithful picture. With the ring, a strip under the picture holds the
# additions' functions, the view and the lessons: Tab goes on there, Enter
# does what each one's key does, and each says its state. At scale 1 and 3.
# F1 shows the keys band, F2 the lessons' band, which plays one. The data's
# save that fails says why under the picture. During a lesson the ring does
# not come; once the user has taken over, it does.
# Arguments: the program, the helper that sends WM_DELETE_WINDOW.
set -u
BIN=$1
WM_DELETE=$2

. "$(dirname "$0")/common.sh"
start_xvfb 2048x1536
# The sound's entry turns it on: SDL's dummy driver takes its samples.
export SDL_AUDIODRIVER=dummy

key() { timeout 5 xdotool key --window "$WIN" "$@" || fail "cannot send $*"; sleep 0.4; }
# The key that ends the window: its release, once the window is gone, goes
# to no window, and must not be lost (a key left down repeats on the display).
last_key() { timeout 5 xdotool keydown --window "$WIN" "$1"; sleep 0.2; timeout 5 xdotool keyup "$1"; }
grab() { timeout 5 import -window "$WIN" "$WORK/$1.png" || fail "cannot take the window's picture"; }
# The colour of screen pixel ($2, $3) in picture $1.png, at scale S.
pixel() { "$CONVERT" "$WORK/$1.png" -format "%[pixel:p{$(($2 * S + S / 2)),$(($3 * S + S / 2))}]" info:; }
yellow() { pixel "$@" | grep -q 'rgb(255,210,74)\|#FFD24A'; }
# How many of the ring's yellow pixels picture $1.png holds.
ring_pixels() { "$CONVERT" "$WORK/$1.png" -fill black +opaque '#FFD24A' -fill white -opaque '#FFD24A' -format '%[fx:int(mean*w*h+0.5)]' info:; }
# The ring around control $2 of picture $1: yellow two pixels outside its left edge, at its middle.
ring_on() { yellow "$1" "$2" "$3" || fail "$4: no ring at ($2, $3): $(pixel "$1" "$2" "$3")"; }
save_screen() {
    rm -f "$WORK"/sinostra-*.png
    key Print
    wait_for 50 eval 'ls "$WORK"/sinostra-*.png >/dev/null 2>&1' || fail "Print saved no picture"
    mv "$(ls "$WORK"/sinostra-*.png | head -n 1)" "$WORK/$1.png"
}
# The window's size, at scale 1.
size_is() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; [ "$WIDTH" = $(($1 * S)) ] && [ "$HEIGHT" = $(($2 * S)) ]; }
# The ring's pixels in the picture of $1.png, and the strip (the window's last 32 rows) as $2.png.
picture_ring() { "$CONVERT" "$WORK/$1.png" -crop $((640 * S))x$((480 * S))+0+0 +repage "$WORK/p.png"; ring_pixels p; }
strip_of() { "$CONVERT" "$WORK/$1.png" -gravity SouthWest -crop $((640 * S))x$((32 * S))+0+0 +repage "$WORK/$2.png"; }
# Where the ring is in the strip of $1.png: the left end of its yellow, in screen pixels, or "none".
strip_ring() {
    strip_of "$1" s
    [ "$(ring_pixels s)" -gt 0 ] || { echo none; return; }
    "$CONVERT" "$WORK/s.png" -fill black +opaque '#FFD24A' -format '%@' info: | sed 's/.*x[0-9]*+\([0-9]*\)+.*/\1/' |
        awk -v s="$S" '{ print int($1 / s) }'
}
same_strip() {
    strip_of "$1" s1
    strip_of "$2" s2
    [ "$("$COMPARE" -metric AE "$WORK/s1.png" "$WORK/s2.png" null: 2>&1)" = 0 ]
}
# The next entry of the strip: the ring further right, and in none of the picture.
next_entry() {
    key Tab
    grab "e-$1"
    at=$(strip_ring "e-$1")
    [ "$at" != none ] && [ "$at" -gt "$was" ] || fail "scale $S: Tab to $1: the ring is at $at in the strip, was $was"
    [ "$(picture_ring "e-$1")" = 0 ] || fail "scale $S: the ring on $1 is also in the picture"
    was=$at
}
# differs A B X Y W H: the screen's rectangle differs between pictures A and B.
differs() {
    "$CONVERT" "$WORK/$1.png" -crop "$(($5 * S))x$(($6 * S))+$(($3 * S))+$(($4 * S))" "$WORK/a.png"
    "$CONVERT" "$WORK/$2.png" -crop "$(($5 * S))x$(($6 * S))+$(($3 * S))+$(($4 * S))" "$WORK/b.png"
    [ "$("$COMPARE" -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1)" != 0 ]
}

for S in 1 3; do
    rm -f "$WORK/keys.txt"
    start_app --scale $S --record keys.txt
    sleep 0.5
    key space
    sleep 0.5
    grab main
    [ "$(ring_pixels main)" = 0 ] || fail "scale $S: a ring before Tab"
    # Tab: the ring on PAS<>PAS; Enter makes a step there.
    key Tab
    grab pas
    ring_on pas 553 244 "Tab"
    [ "$(ring_pixels pas)" -gt $((300 * S * S)) ] || fail "scale $S: the ring is not whole: $(ring_pixels pas)"
    key Return
    grab step
    differs main step 15 40 30 60 || fail "scale $S: Enter on PAS<>PAS made no step"
    ring_on step 553 244 "after the step"
    # Space on CONTINUE runs on; Enter there again stops the run.
    key Tab
    ring_on "$(grab run; echo run)" 553 274 "Tab to CONTINUE"
    key space
    sleep 0.5
    grab running1
    sleep 0.5
    grab running2
    differs running1 running2 15 40 420 60 || fail "scale $S: Space on CONTINUE did not run on"
    key Return
    sleep 0.3
    grab stopped1
    sleep 0.5
    grab stopped2
    differs stopped1 stopped2 15 40 420 60 && fail "scale $S: Enter on CONTINUE did not stop the run"
    # Shift+Tab back to PAS<>PAS, then on to the panel: P1, A1.
    key shift+Tab
    ring_on "$(grab back; echo back)" 553 244 "Shift+Tab"
    key Tab Tab Tab Tab Tab
    grab a1
    ring_on a1 443 106 "Tab to A1"
    # Home: A1 at 0, the program's own entry; the trace of oscillation 1 goes flat at the next step.
    key Home
    sleep 0.5
    grab a1zero
    differs a1 a1zero 445 100 36 12 || fail "scale $S: Home did not set A1"
    ring_on a1zero 443 106 "after Home"
    key Down
    sleep 0.3
    grab a1still
    differs a1zero a1still 445 100 36 12 && fail "scale $S: Down went below A1's bound"
    key Up Up Up
    sleep 0.8
    grab a1three
    differs a1zero a1three 445 100 36 12 || fail "scale $S: Up did not raise A1"
    # Digits on T1: its entry, the program's own; 50 and Enter.
    key Tab
    ring_on "$(grab t1; echo t1)" 443 118 "Tab to T1"
    key 5 0 Return
    sleep 0.5
    grab t1typed
    differs t1 t1typed 445 112 36 12 || fail "scale $S: digits on T1 did not set it"
    size_is 640 512 || fail "scale $S: with the ring the window is not 640x512 with its strip: ${WIDTH}x$HEIGHT"
    # Past P3, the strip's first entry: the view. Enter there is the view's
    # key: the phasor view, and the strip says so; again, the traces.
    was=-1
    key Tab Tab Tab Tab Tab Tab
    next_entry view
    key Return
    sleep 0.5
    grab e-phasor
    differs e-view e-phasor 15 40 420 60 || fail "scale $S: Enter on the view's entry did not change the view"
    same_strip e-view e-phasor && fail "scale $S: the view's entry does not say the view"
    [ "$(strip_ring e-phasor)" = "$was" ] || fail "scale $S: the ring left the view's entry with the panel's lines"
    key Return
    sleep 0.5
    same_strip e-view "$(grab e-traces; echo e-traces)" || fail "scale $S: the view's entry again did not give the traces"
    # The sound: on, and it says so; off again.
    next_entry sound
    key Return
    same_strip e-sound "$(grab e-sound-on; echo e-sound-on)" && fail "scale $S: the sound's entry does not say it is on"
    key Return
    same_strip e-sound "$(grab e-sound-off; echo e-sound-off)" || fail "scale $S: the sound's entry again did not turn it off"
    # The measure: its readout's band comes between the picture and the strip; off again.
    next_entry measure
    key Return
    wait_for 30 eval '! size_is 640 512' || fail "scale $S: the measure's entry brought no readout"
    grab e-measure-on
    same_strip e-measure e-measure-on && fail "scale $S: the measure's entry does not say it is on"
    key Return
    wait_for 30 size_is 640 512 || fail "scale $S: the measure's entry again left the readout"
    # The Lissajous figure: its panel beside the picture; off again.
    next_entry figure
    key Return
    wait_for 30 eval '! size_is 640 512' || fail "scale $S: the figure's entry brought no panel"
    # (Wider than the picture and its strip; at scale 3 lowered to fit the screen.)
    [ $((WIDTH * 512)) -gt $((HEIGHT * 640)) ] || fail "scale $S: the figure's panel is not beside the picture: ${WIDTH}x$HEIGHT"
    grab e-figure-on
    key Return
    wait_for 30 size_is 640 512 || fail "scale $S: the figure's entry again left its panel"
    # The data: Enter saves them beside the pictures, as Alt+D does.
    next_entry data
    rm -f "$WORK"/sinostra-*.csv
    key Return
    wait_for 50 eval 'ls "$WORK"/sinostra-*.csv >/dev/null 2>&1' || fail "scale $S: the data's entry saved no sinostra-*.csv"
    mv "$(ls "$WORK"/sinostra-*.csv | head -n 1)" "$WORK/saved.csv"
    # The lessons: their band under the strip; Escape closes it, the ring stays.
    next_entry lessons
    key Return
    wait_for 30 eval '! size_is 640 512' || fail "scale $S: the lessons' entry brought no band"
    grab e-lessons-band
    key Escape
    wait_for 30 size_is 640 512 || fail "scale $S: Escape left the lessons' band"
    [ "$(strip_ring "$(grab e-back; echo e-back)")" = "$was" ] || fail "scale $S: Escape in the lessons' band moved the ring"
    # From the last entry, Tab goes round to PAS<>PAS.
    key Tab
    grab round
    ring_on round 553 244 "Tab after the strip"
    [ "$(strip_ring round)" = none ] || fail "scale $S: the ring on PAS<>PAS is also in the strip"
    # Escape hides the ring; the window is the faithful picture again.
    key Escape
    wait_for 30 size_is 640 480 || fail "scale $S: Escape left the strip: ${WIDTH}x$HEIGHT"
    grab hidden
    [ "$(ring_pixels hidden)" = 0 ] || fail "scale $S: Escape left the ring"
    save_screen faithful
    # (Less the program's own mouse cursor, which the last click left on T1.)
    cursor="-fill black -draw 'rectangle 462,118 481,141'"
    eval "\"$CONVERT\" \"$WORK/hidden.png\" -crop $((640 * S))x$((480 * S))+0+0 -sample 640x480 $cursor \"$WORK/hidden640.png\""
    eval "\"$CONVERT\" \"$WORK/faithful.png\" $cursor \"$WORK/faithful-less.png\""
    [ "$("$COMPARE" -metric AE "$WORK/hidden640.png" "$WORK/faithful-less.png" null: 2>&1)" = 0 ] ||
        fail "scale $S: with the ring hidden the window is not the faithful screen"
    "$WM_DELETE" "$WIN" || fail "cannot close the window"
    wait_exit 5
    [ "$RC" -eq 0 ] || fail "scale $S: exit code $RC"
    # The session replays without a window to the same picture.
    cp "$WORK/keys.txt" "$WORK/replay.txt"
    echo "shot $WORK/replayed.png" >>"$WORK/replay.txt"
    echo "data $WORK/replayed.csv" >>"$WORK/replay.txt"
    timeout 60 "$BIN" --script "$WORK/replay.txt" 2>"$WORK/replay_err.txt" || fail "replay: $(cat "$WORK/replay_err.txt")"
    DIFF=$("$COMPARE" -metric AE "$WORK/replayed.png" "$WORK/faithful.png" null: 2>&1)
    [ "$DIFF" = 0 ] || fail "scale $S: the session replayed differs from the window in $DIFF pixels"
    cmp -s "$WORK/replayed.csv" "$WORK/saved.csv" || fail "scale $S: the data's entry saved other data than the replay's"
    # For a look by hand: FOCUS_SHOTS=FOLDER keeps the ring on each control.
    [ -n "${FOCUS_SHOTS:-}" ] && for f in pas run a1 t1 e-view e-phasor e-sound e-sound-on e-measure e-measure-on \
        e-figure e-figure-on e-data e-lessons e-lessons-band; do cp "$WORK/$f.png" "$FOCUS_SHOTS/ring-$f-$S.png"; done
done

# F1: the keys band under the picture, in the user's language; F1 again, or
# Escape, takes it away. Then QUITTER by the ring ends the program.
S=1
height_is() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; [ "$HEIGHT" = "$1" ]; }
# The band's ink: its white pixels.
band_ink() { "$CONVERT" "$WORK/$1.png" -crop 640x152+0+480 -fill black +opaque white -fill white -opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:; }
for lang in fr_FR.UTF-8 C; do
    LC_ALL= LC_MESSAGES= LANG=$lang start_app --scale 1
    sleep 0.5
    key space
    sleep 0.5
    key F1
    wait_for 30 height_is 632 || fail "$lang: F1 did not bring the keys band: height $HEIGHT"
    sleep 0.3
    grab "keys-$lang"
    [ "$(band_ink "keys-$lang")" -gt 2000 ] || fail "$lang: the keys band is empty"
    [ -n "${FOCUS_SHOTS:-}" ] && cp "$WORK/keys-$lang.png" "$FOCUS_SHOTS/"
    key F1
    wait_for 30 height_is 480 || fail "$lang: F1 again left the keys band: height $HEIGHT"
    key F1
    wait_for 30 height_is 632 || fail "$lang: F1 did not bring the keys band back"
    key Escape
    wait_for 30 height_is 480 || fail "$lang: Escape left the keys band: height $HEIGHT"
    "$WM_DELETE" "$WIN" || fail "cannot close the window"
    wait_exit 5
done
# F2: the lessons' band, one line a lesson; Down and Enter play the second,
# in the program started again, the first one ending.
LC_ALL= LC_MESSAGES= LANG=C start_app --scale 1
sleep 0.5
key space
sleep 0.5
key F2
lessons=$(ls "$(dirname "$BIN")/lessons"/*.txt | wc -l)
wait_for 30 height_is $((480 + 8 + 16 * (lessons + 1))) || fail "F2: no band of $lessons lessons: height $HEIGHT"
grab lessons
[ -n "${FOCUS_SHOTS:-}" ] && cp "$WORK/lessons.png" "$FOCUS_SHOTS/"
key Down
last_key Return
wait_exit 5
[ "$RC" -eq 0 ] || fail "F2: the program did not end for the lesson: exit code $RC"
PLAYED=$(timeout 10 xdotool search --sync --name 'lesson \(Escape' | head -n 1)
[ -n "$PLAYED" ] || fail "F2: the lesson chosen does not play"
"$WM_DELETE" "$PLAYED" || fail "cannot close the lesson's window"
wait_for 50 eval '! xdotool search --name "^SINOSTRA" >/dev/null 2>&1' || fail "the lesson's window stayed"

"$CONVERT" "$WORK/keys-fr_FR.UTF-8.png" -crop 640x152+0+480 "$WORK/fr.png"
"$CONVERT" "$WORK/keys-C.png" -crop 640x152+0+480 "$WORK/en.png"
[ "$("$COMPARE" -metric AE "$WORK/fr.png" "$WORK/en.png" null: 2>&1)" != 0 ] || fail "the same keys band in French and in English"
start_app --scale 1
sleep 0.5
key space
sleep 0.5
key Tab Tab Tab Tab
grab quitter
[ -n "${FOCUS_SHOTS:-}" ] && cp "$WORK/quitter.png" "$FOCUS_SHOTS/ring-quitter-1.png"
ring_on quitter 553 184 "Tab to QUITTER"
last_key Return
wait_exit 5
[ "$RC" -eq 0 ] || fail "QUITTER by the ring: exit code $RC"
# The data's entry where no file can be made (/proc/self): a message under
# the strip says why, as Alt+D's does; a key closes it and does nothing else.
start_app_in /proc/self --scale 1
sleep 0.5
key space
sleep 0.5
key shift+Tab shift+Tab
grab nodata
[ "$(strip_ring nodata)" != none ] || fail "Shift+Tab twice: the ring is not on the data's entry"
key Return
wait_for 30 size_is 640 572 || fail "the data's entry that failed showed no message: ${WIDTH}x$HEIGHT"
grep -q '^sinostra: cannot write sinostra-.*\.csv: ' "$WORK/err.txt" || fail "stderr: $(cat "$WORK/err.txt")"
grab message
"$CONVERT" "$WORK/message.png" -crop 640x60+0+512 +repage "$WORK/m.png"
[ "$("$CONVERT" "$WORK/m.png" -format %k info:)" -gt 1 ] || fail "the message's band is blank"
[ -n "${FOCUS_SHOTS:-}" ] && cp "$WORK/message.png" "$FOCUS_SHOTS/data-not-saved.png"
key Return
wait_for 30 size_is 640 512 || fail "a key left the message: ${WIDTH}x$HEIGHT"
[ "$(strip_ring "$(grab closed; echo closed)")" = "$(strip_ring nodata)" ] || fail "the key that closed the message moved the ring"
"$WM_DELETE" "$WIN" || fail "cannot close the window"
wait_exit 5
[ "$RC" -eq 0 ] || fail "the data's message: exit code $RC"

# A lesson played: while it plays, Tab is the lesson's (no ring); once
# Escape hands it over, Tab brings the ring and Enter on PAS<>PAS steps.
LESSON=$(ls "$(dirname "$BIN")/lessons"/*.txt | head -n 1)
start_app --scale 1 --play "$LESSON"
sleep 3
key Tab
grab lesson-tab
[ "$(ring_pixels lesson-tab)" = 0 ] || fail "a ring during the lesson"
key Escape
wait_for 30 eval '! xdotool getwindowname "$WIN" | grep -q "Escape"' || fail "Escape did not hand the lesson over"
sleep 0.5
key Tab
grab lesson-ring
ring_on lesson-ring 553 244 "Tab once the lesson was handed over"
[ -n "${FOCUS_SHOTS:-}" ] && cp "$WORK/lesson-ring.png" "$FOCUS_SHOTS/ring-after-lesson-1.png"
key Return
sleep 0.5
grab lesson-step
differs lesson-ring lesson-step 15 40 420 60 || fail "Enter on PAS<>PAS after the lesson made no step"
"$WM_DELETE" "$WIN" || fail "cannot close the window"
wait_exit 5
[ "$RC" -eq 0 ] || fail "the lesson by keyboard: exit code $RC"

echo "focus_test: Tab, Shift+Tab, Enter, Space, Home, Up, Down, digits and Escape, at scale 1 and 3; the replay the same; the strip's entries; F1's keys band in both languages; F2 plays a lesson; the data's message; the ring after a lesson"
