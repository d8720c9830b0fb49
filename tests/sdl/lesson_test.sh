#!/bin/sh
# A lesson played in the real window: the window grows by the caption band,
# which shows the caption in the user's language and where the lesson
# stands; a pause waits for a key that goes on (and does nothing else),
# the caption after it shown at once; a key between pauses does nothing but
# say so; the arrows go back to the previous pause and on to the next, each
# as played; the last caption stays until the user acts; --pause N starts
# there; Escape at a pause hands over and the band goes. The installed lessons
# are listed and found by name; an unknown name is refused with the names.
# Arguments: the program, the helper that sends WM_DELETE_WINDOW.
set -u
BIN=$1
WM_DELETE=$2

. "$(dirname "$0")/common.sh"
start_xvfb 1024x768

start_in() { # the language, then arguments of the program
    lang=$1
    shift
    LC_ALL= LC_MESSAGES= LANG=$lang start_app --scale 1 "$@"
}
title_is() { xdotool getwindowname "$WIN" 2>/dev/null | grep -q "$1"; }
height_is() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; [ "$HEIGHT" = "$1" ]; }
# The window as shown, band included, as $1.png.
grab() { timeout 5 import -window "$WIN" "$WORK/$1.png" || fail "cannot take the window's picture"; }
# Pixels of the band's caption lines (rows 484 to 515) that are white.
band_ink() { "$CONVERT" "$WORK/$1.png" -crop 640x32+0+484 -fill black +opaque white -fill white -opaque white \
             -format '%[fx:int(mean*w*h+0.5)]' info:; }
# The trace view: the first period track is red.
traces() { "$CONVERT" "$WORK/$1.png" -format '%[pixel:p{20,118}]' info: | grep -q 'rgb(170,0,0)\|#AA0000'; }

cat >"$WORK/lesson.txt" <<'LESSON'
wait 0 300ms
key 32
wait 20 300ms
caption fr Première légende, en français.
caption en The first caption, in English.
pause
caption fr Deuxième légende, dite dès la reprise.
caption en The second caption, shown as soon as the lesson goes on.
wait 0 4000ms
key 32
wait 20 300ms
pause
caption fr Fin.
caption en The end.
wait 0 300ms
LESSON

# Pixels that differ between two crops of two pictures.
differ() { # picture, picture, crop
    "$CONVERT" "$WORK/$1.png" -crop "$3" +repage "$WORK/a.png"
    "$CONVERT" "$WORK/$2.png" -crop "$3" +repage "$WORK/b.png"
    "$COMPARE" -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1
}
CAPTION=640x32+0+484 STATUS=640x18+0+520 ALL=640x540+0+0
key() { timeout 5 xdotool key --window "$WIN" "$1"; }

for lang in fr_FR.UTF-8 C; do
    case $lang in fr*) lesson='leçon (Échap' ;; *) lesson='lesson (Escape' ;; esac
    start_in "$lang" --play lesson.txt
    wait_for 50 height_is 540 || fail "$lang: the window did not grow by the band: ${HEIGHT}"
    sleep 1.5
    grab "first-$lang"
    traces "first-$lang" || fail "$lang: the pause did not wait: the view switched"
    [ "$(band_ink "first-$lang")" -gt 100 ] || fail "$lang: no caption in the band"
    title_is "$lesson" || fail "$lang: the title does not say, in the user's language, that a lesson plays: $(xdotool getwindowname "$WIN")"
    # A key goes on: the caption right after the pause shows at once.
    key space
    sleep 1
    grab "second-$lang"
    [ "$(differ "first-$lang" "second-$lang" $CAPTION)" -gt 100 ] || fail "$lang: the caption after the pause did not show"
    traces "second-$lang" || fail "$lang: the lesson ran past its wait"
    # A second key does nothing but say so: the lesson goes on.
    key space
    sleep 0.5
    grab "refused-$lang"
    title_is "$lesson" || fail "$lang: a key between pauses handed over"
    [ "$(differ "second-$lang" "refused-$lang" $STATUS)" -gt 50 ] || fail "$lang: the band did not say the key did nothing"
    sleep 4
    grab "pause2-$lang"
    traces "pause2-$lang" && fail "$lang: the lesson did not go on to its second pause"
    # Back to the first pause, as it was; on to the second, as it was.
    key Left
    sleep 1.5
    grab "back-$lang"
    [ "$(differ "first-$lang" "back-$lang" $ALL)" = 0 ] || fail "$lang: the previous pause is not the first as played"
    key Next
    sleep 1.5
    grab "next-$lang"
    [ "$(differ "pause2-$lang" "next-$lang" $ALL)" = 0 ] || fail "$lang: the next pause is not the second as played"
    # From the last pause to the end: the last caption stays until the user acts.
    key Right
    wait_for 30 title_is '^SINOSTRA$' || fail "$lang: the lesson did not end"
    sleep 1
    height_is 540 || fail "$lang: the last caption went with the lesson's end"
    grab "end-$lang"
    [ "$(differ "pause2-$lang" "end-$lang" $CAPTION)" -gt 50 ] || fail "$lang: the last caption did not show"
    key space
    wait_for 30 height_is 480 || fail "$lang: the band stayed after the user acted: height $HEIGHT"
    "$WM_DELETE" "$WIN" || fail "cannot close the window"
    wait_exit 5
    [ "$RC" -eq 0 ] || fail "$lang: exit code $RC"
    # Started at the second pause: the same picture and band.
    start_in "$lang" --play lesson.txt --pause 2
    wait_for 50 height_is 540 || fail "$lang --pause 2: no band: ${HEIGHT}"
    sleep 1.5
    grab "started-$lang"
    [ "$(differ "pause2-$lang" "started-$lang" $ALL)" = 0 ] || fail "$lang: --pause 2 is not the second pause as played"
    key Escape
    wait_for 30 title_is '^SINOSTRA$' || fail "$lang: Escape at a pause did not hand over"
    wait_for 30 height_is 480 || fail "$lang: the band stayed: height $HEIGHT"
    sleep 0.5
    grab "after-$lang"
    [ "$(differ "started-$lang" "after-$lang" 640x480+0+0)" = 0 ] || fail "$lang: Escape did something else"
    "$WM_DELETE" "$WIN" || fail "cannot close the window"
    wait_exit 5
    [ "$RC" -eq 0 ] || fail "$lang: exit code $RC"
done
"$BIN" --play "$WORK/lesson.txt" --pause 3 2>"$WORK/err.txt"
[ $? = 2 ] || fail "--pause past the last pause does not exit with 2"
grep -q "has 2 pauses" "$WORK/err.txt" || fail "--pause 3: $(cat "$WORK/err.txt")"
# A file without an option, as Windows gives one dropped on the program,
# plays as with --play; a second is refused.
start_in C lesson.txt
wait_for 50 height_is 540 || fail "a file alone: the window did not grow by the band: ${HEIGHT}"
title_is 'lesson (Escape' || fail "a file alone is not played: $(xdotool getwindowname "$WIN")"
"$WM_DELETE" "$WIN" || fail "cannot close the window"
wait_exit 5
[ "$RC" -eq 0 ] || fail "a file alone: exit code $RC"
for args in "lesson.txt lesson.txt" "--play lesson.txt lesson.txt" "--script lesson.txt lesson.txt"; do
    (cd "$WORK" && "$BIN" $args) 2>"$WORK/err.txt" && fail "'$args' taken"
    grep -q "unknown option 'lesson.txt'" "$WORK/err.txt" || fail "'$args': $(cat "$WORK/err.txt")"
done

# The captions differ by language: the French band is not the English one.
"$CONVERT" "$WORK/first-fr_FR.UTF-8.png" -crop 640x32+0+484 "$WORK/fr.png"
"$CONVERT" "$WORK/first-C.png" -crop 640x32+0+484 "$WORK/en.png"
[ "$(compare -metric AE "$WORK/fr.png" "$WORK/en.png" null: 2>&1)" != 0 ] || fail "the same band in French and in English"

# With the measure on too, the measure's band lies right under the picture
# and the caption band below it; the window grows by both, and by the
# measure's alone once Escape hands over.
sed 's/^key 32$/key 32\nmeasure 200/' "$WORK/lesson.txt" >"$WORK/measured.txt"
start_in C --play measured.txt
wait_for 50 height_is 598 || fail "measured: the window did not grow by both bands: ${HEIGHT}"
sleep 1.5
grab both
[ "$("$CONVERT" "$WORK/both.png" -format '%[hex:p{630,490}]' info:)" = 1E1E1E ] || fail "measured: no readout band under the picture"
[ "$("$CONVERT" "$WORK/both.png" -crop 640x32+0+542 -fill black +opaque white -fill white -opaque white \
     -format '%[fx:int(mean*w*h+0.5)]' info:)" -gt 100 ] || fail "measured: no caption under the readout band"
timeout 5 xdotool key --window "$WIN" Escape
wait_for 30 height_is 538 || fail "measured: the caption band stayed: height $HEIGHT"
"$WM_DELETE" "$WIN" || fail "cannot close the window"
wait_exit 5

# The beats lesson at its second pause: the measure it sets there shows its
# band, the marker and the cursor over the picture, the caption band below.
start_in C --play battements --pause 2
taller() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; [ "$HEIGHT" -gt 580 ]; }
wait_for 50 taller || fail "battements --pause 2: not both bands: height ${HEIGHT}"
sleep 1
grab beats
[ "$("$CONVERT" "$WORK/beats.png" -format '%[hex:p{630,490}]' info:)" = 1E1E1E ] || fail "battements: no readout band at its pause"
[ "$("$CONVERT" "$WORK/beats.png" -crop 640x32+0+$((HEIGHT - 56)) -fill black +opaque white -fill white -opaque white \
     -format '%[fx:int(mean*w*h+0.5)]' info:)" -gt 100 ] || fail "battements: no caption under the readout band"
[ "$("$CONVERT" "$WORK/beats.png" -crop 1x470+345+5 -fill black +opaque '#960096' -fill white -opaque '#960096' \
     -format '%[fx:int(mean*w*h+0.5)]' info:)" -gt 100 ] || fail "battements: no cursor at column 330"
[ "$("$CONVERT" "$WORK/beats.png" -crop 1x470+125+5 -fill black +opaque '#005A6E' -fill white -opaque '#005A6E' \
     -format '%[fx:int(mean*w*h+0.5)]' info:)" -gt 100 ] || fail "battements: no marker at column 110"
"$WM_DELETE" "$WIN" || fail "cannot close the window"
wait_exit 5

# The lessons installed beside the program: listed with their titles, found by name.
lessons=$(dirname "$BIN")/lessons
LANG=C "$BIN" --lessons >"$WORK/list.txt" || fail "--lessons failed"
for f in "$lessons"/*.txt; do
    name=$(basename "$f" .txt)
    grep -q "^$name  *[A-Z]" "$WORK/list.txt" || fail "--lessons does not list $name with its title"
done
[ "$(wc -l <"$WORK/list.txt")" = "$(ls "$lessons"/*.txt | wc -l)" ] || fail "--lessons lists more than the lessons"
LANG=fr_FR.UTF-8 "$BIN" --lessons | grep -q '^battements  *Battements$' || fail "--lessons in French"
"$BIN" --play nosuchlesson 2>"$WORK/err.txt"
[ $? = 2 ] || fail "an unknown lesson does not exit with 2"
grep -q "battements, equilibre" "$WORK/err.txt" || fail "an unknown lesson's message does not list the lessons: $(cat "$WORK/err.txt")"
echo "lesson_test: captions in both languages, pauses, hand-over, the list of lessons"
