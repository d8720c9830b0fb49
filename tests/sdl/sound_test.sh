#!/bin/sh
# The sound of the desktop window under a private X server, with SDL's dummy
# audio driver (it plays nothing, but takes the samples at a device's pace):
# --son plays from the main screen on, Alt+S is the window's and not a key of
# the program, a machine without an audio device runs as before with one line
# on stderr, and without --son no audio is opened at all.
# Argument: the program.
set -u
BIN=$1

. "$(dirname "$0")/common.sh"
command -v import >/dev/null 2>&1 || fail "import is not installed"
start_xvfb 1280x1024
export SINOSTRA_STATS="$WORK/stats"

# start_placed ARGS...: the program at scale 1, its window at 0,0, its figures in $WORK/stats.
start_placed() {
    rm -f "$WORK/stats"
    start_app --scale 1 "$@"
    timeout 5 xdotool windowmove --sync "$WIN" 0 0 || fail "cannot move the window"
    sleep 0.5
}

key() { timeout 5 xdotool key --window "$WIN" "$1" || fail "cannot send $1"; }
shot() { timeout 10 import -window root "$WORK/$1.png" || fail "no screenshot"; }
differ() { [ "$("$COMPARE" -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1)" != 0 ]; }

# Ends the program with SIGTERM; it must end by itself with exit code 0.
stop_app() {
    kill -TERM "$APP"
    (sleep 5 && kill -9 "$APP") 2>/dev/null &
    watchdog=$!
    wait "$APP"
    RC=$?
    APP=
    kill "$watchdog" 2>/dev/null
    [ "$RC" -eq 0 ] || fail "$1: exit code $RC, stderr: $(cat "$WORK/err.txt")"
}

stat() { sed -n "s/^$1 //p" "$WORK/stats"; }

# 1. --son: the sound is fed from the main screen on; Alt+S leaves the view as
# it is, a plain key still switches it.
SDL_AUDIODRIVER=dummy
export SDL_AUDIODRIVER
start_placed --son
key space
sleep 1
shot before
key alt+s
sleep 0.5
shot after
differ before after && fail "Alt+S reached the program: the view changed"
key space
wait_for 50 eval 'shot switched; differ before switched' || fail "a key after Alt+S did not switch the view"
stop_app "--son"
[ "$(stat audio_samples)" -gt 0 ] 2>/dev/null || fail "--son fed no samples; stats: $(cat "$WORK/stats")"
[ -n "$(stat audio_underruns)" ] || fail "no count of underruns; stats: $(cat "$WORK/stats")"
[ -s "$WORK/err.txt" ] && fail "--son wrote on stderr: $(cat "$WORK/err.txt")"

# 2. No audio device: one line when the sound is asked for, and the program runs on.
SDL_AUDIODRIVER=alsa AUDIODEV=sinostra-no-such-device
export AUDIODEV
start_placed --son
key space
sleep 1
shot main
key space
wait_for 50 eval 'shot zoomed; differ main zoomed' || fail "without an audio device the program does not answer"
stop_app "without an audio device"
[ "$(wc -l <"$WORK/err.txt")" -eq 1 ] && grep -q '^sinostra: no sound: ' "$WORK/err.txt" ||
    fail "without an audio device, stderr: $(cat "$WORK/err.txt")"
unset AUDIODEV

# 3. Without --son, no audio at all.
SDL_AUDIODRIVER=dummy
start_placed
key space
sleep 0.5
stop_app "without --son"
grep -q '^audio_' "$WORK/stats" && fail "audio opened without --son: $(cat "$WORK/stats")"

echo "sound_test: ok"
