#!/bin/sh
# A file dropped on the window plays: the program starts again playing it,
# the lesson's title on its window, and the first one ends as when closed.
# The drop is pushed in the program by the helper library, Xvfb having no
# file manager to make one; then by the X drag-and-drop protocol, as a
# file manager drops one. A dropped file that is not there, or one that
# is no lesson, plays nothing, and the window says why.
# Arguments: the program, the helper that sends WM_DELETE_WINDOW, the drop
# library, the helper that drops a file by the protocol.
set -u
BIN=$1
WM_DELETE=$2
HOOK=$3
XDND=$4

. "$(dirname "$0")/common.sh"
start_xvfb 1024x768

cat >"$WORK/lesson.txt" <<'LESSON'
caption fr Une leçon déposée.
caption en A lesson dropped on the window.
wait 0 300ms
key 32
pause
LESSON
# drop_on FILE: the program started, and FILE dropped on its window once it
# shows. The library is given to the program alone, by a script that becomes it.
PROGRAM=$BIN
drop_on() {
    rm -f "$WORK/now"
    printf '#!/bin/sh\nDROP_WHEN="%s" DROP_FILE="%s" LD_PRELOAD="%s" exec "%s" "$@"\n' \
        "$WORK/now" "$1" "$HOOK" "$PROGRAM" >"$WORK/dropping.sh"
    chmod +x "$WORK/dropping.sh"
    BIN=$WORK/dropping.sh
    LANG=C LC_ALL= LC_MESSAGES= start_app --scale 1
    BIN=$PROGRAM
    sleep 0.5
    touch "$WORK/now"
}

drop_on "$WORK/lesson.txt"
drop_played 'lesson \(Escape' "the lesson dropped"
LANG=C LC_ALL= LC_MESSAGES= start_app --scale 1
sleep 0.5
"$XDND" "$WIN" "$WORK/lesson.txt" || fail "the window did not take the file dropped by the protocol"
drop_played 'lesson \(Escape' "the lesson dropped by the protocol"

# A file that is not there, then one that is no lesson: the window says so
# in a band under the picture, in the user's language, and goes on; a key
# closes the message.
height_is() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; [ "$HEIGHT" = "$1" ]; }
echo "no such word here" >"$WORK/broken.txt"
for bad in none.txt broken.txt; do
    drop_on "$WORK/$bad"
    wait_for 30 eval '! height_is 480' || fail "$bad: no message under the picture"
    sleep 1
    kill -0 "$APP" 2>/dev/null || fail "$bad: the drop ended the program"
    xdotool search --name 'lesson \(Escape' >/dev/null 2>&1 && fail "$bad: it plays"
    timeout 5 import -window "$WIN" "$WORK/$bad.png" || fail "cannot take the window's picture"
    [ "$("$CONVERT" "$WORK/$bad.png" -crop 640x40+0+480 -fill black +opaque white -fill white -opaque white \
        -format '%[fx:int(mean*w*h+0.5)]' info:)" -gt 300 ] || fail "$bad: the message band is empty"
    [ -n "${DROP_SHOTS:-}" ] && cp "$WORK/$bad.png" "$DROP_SHOTS/"
    timeout 5 xdotool key --window "$WIN" space
    wait_for 30 height_is 480 || fail "$bad: a key left the message: height $HEIGHT"
    "$WM_DELETE" "$WIN" || fail "cannot close the window"
    wait_exit 5
    [ "$RC" -eq 0 ] || fail "$bad: exit code $RC"
done
echo "drop_test: a lesson dropped on the window plays; a file not there or no lesson says so and plays nothing"
