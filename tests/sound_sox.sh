#!/bin/sh
# The script's WAV files as another program reads them (SoX): their length,
# the pitch of the start-up sound, its peak below full scale, and silence for
# two equal oscillations in opposition.
# Argument: the program.
set -u
BIN=$1

fail() {
    echo "sound_sox: FAIL: $*" >&2
    exit 1
}

command -v sox >/dev/null 2>&1 || fail "sox is not installed"
WORK=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$WORK"' EXIT

# The three oscillations of the start-up, then the third silenced and the
# second in opposition to the first (typed on the panel's A3 and P2 lines).
cat >"$WORK/s.txt" <<END
key 32
wait 20
sound 1 $WORK/three.wav
move 460 268
press left
release left
wait 5
type 0
key 13
wait 5
move 460 171
press left
release left
wait 5
type 180
wait 5
sound 0.5 $WORK/opposed.wav
END
"$BIN" --son --script "$WORK/s.txt" 2>"$WORK/err.txt" || fail "the script failed: $(cat "$WORK/err.txt")"

# stat FILE NAME: the figure of SoX's statistics named NAME.
stat() { sox "$WORK/$1" -n stat 2>&1 | sed -n "s/^$2: *//p"; }
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

within "$(stat three.wav 'Length (seconds)')" 0.999 1.001 || fail "three.wav lasts $(stat three.wav 'Length (seconds)') s"
within "$(stat three.wav 'Rough   frequency')" 435.6 444.4 || fail "three.wav at $(stat three.wav 'Rough   frequency') Hz, not 440"
within "$(stat three.wav 'Maximum amplitude')" 0.85 0.99 || fail "three.wav peaks at $(stat three.wav 'Maximum amplitude')"
within "$(stat three.wav 'Minimum amplitude')" -0.99 -0.85 || fail "three.wav falls to $(stat three.wav 'Minimum amplitude')"
# The edits are ramped: the opposed file's first milliseconds still sound.
sox "$WORK/opposed.wav" "$WORK/settled.wav" trim 0.1 || fail "sox cannot cut opposed.wav"
within "$(stat settled.wav 'Maximum amplitude')" 0 0.001 || fail "opposition is not silent: peak $(stat settled.wav 'Maximum amplitude')"
echo "sound_sox: ok"
