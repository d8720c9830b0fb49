#!/bin/sh
# File names that are not ASCII, for the Windows program under Wine: names
# and folders with é, è, Ω and spaces in a script's shot and sound, in
# --script, --play and --record, and PrintScreen into a Pictures folder of
# such a name; a PrintScreen that cannot be saved says so in a band under the picture,
# which is all a program started from the Explorer can show.
# A message naming such a file reads right in a console of another code page.
# Arguments: wine, the program, the helper that sends WM_DELETE_WINDOW.
# WINEPREFIX, WINESERVER and the rest come from tools/windows.sh; no Wine
# program may be running when it starts.
set -u
WINE=$1
EXE=$2
WM_DELETE=$3
# Wine reads the command line in the locale's encoding.
export LC_ALL=C.UTF-8

TEST_NAME="windows names_test"
. "$(dirname "$0")/../sdl/common.sh"
start_xvfb 1280x1024

# The user's Pictures folder, as the Explorer's settings name it, put back at the end.
SHELL_FOLDERS='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
pictures() { "$WINE" reg add "$SHELL_FOLDERS" /v "My Pictures" /t REG_EXPAND_SZ /d "$1" /f >/dev/null 2>&1; }
trap 'pictures "%USERPROFILE%\\Pictures"; cleanup' EXIT

png_size() { "$IDENTIFY" -format '%wx%h' "$1" 2>/dev/null; }

# 0. A message naming such a file, in a console set to code page 850 (a
# French Windows' own): script(1) gives Wine a terminal, which makes its console.
command -v script >/dev/null 2>&1 || fail "script is not installed"
cat >"$WORK/console.sh" <<EOF
cd "$(dirname "$EXE")" && exec "$WINE" cmd /c 'chcp 850 >nul & $(basename "$EXE") --script absent-é-è-Ω.txt'
EOF
timeout 60 script -qec "sh $WORK/console.sh" /dev/null >"$WORK/console.txt" 2>&1
# Without the terminal's cursor moves (a blank is one too).
sed 's/\x1b\[K\x1b\[1C/ /g; s/\x1b\[[0-9;?]*[a-zA-Z]//g' "$WORK/console.txt" |
    grep -qF "sinostra: no file and no lesson 'absent-é-è-Ω.txt'" ||
    fail "the console shows: $(cat -v "$WORK/console.txt")"

LESSON="$WORK/Leçon élève Ω"
mkdir -p "$LESSON/images é" "$LESSON/sons è" "$LESSON/enregistrements é"

# 1. A script: its own name, its shot's and its sound's.
printf 'key 32\nwait 20\nshot images é/étape è Ω.png\nsound 0.1 sons è/Ωmega é.wav\n' >"$LESSON/scénario è Ω.txt"
(cd "$LESSON" && "$WINE" "$EXE" --script "scénario è Ω.txt") >"$WORK/out.txt" 2>"$WORK/err.txt" ||
    fail "the script failed: $(cat "$WORK/err.txt")"
[ "$(png_size "$LESSON/images é/étape è Ω.png")" = 640x480 ] ||
    fail "no picture 'images é/étape è Ω.png': $(ls "$LESSON"/*)"
[ "$(wc -c <"$LESSON/sons è/Ωmega é.wav")" -eq $((44 + 4800 * 2)) ] || fail "no sound 'sons è/Ωmega é.wav'"
# A folder of such a name is no place for a recording, and is said to be one.
(cd "$LESSON" && "$WINE" "$EXE" --script "scénario è Ω.txt" --record "enregistrements é") 2>"$WORK/err.txt" &&
    fail "a recording into a folder was made"
grep -qF "sinostra: cannot write the recording enregistrements é: something other than a file is there" \
    "$WORK/err.txt" || fail "a recording into a folder: $(cat "$WORK/err.txt")"

# 2. A demonstration played and recorded, its shot saved, then PrintScreen
# into a Pictures folder of such a name. The program runs in that folder, so
# that the played shot lands there too; its files are on Wine's drive Z:.
PICTURES="C:\\Élève è Ω\\Mes images"
PICDIR="$WINEPREFIX/drive_c/Élève è Ω/Mes images"
rm -rf "$WINEPREFIX/drive_c/Élève è Ω"
mkdir -p "$PICDIR"
pictures "$PICTURES"
printf 'key 32\nwait 20\nmove 590 244\npress left\nrelease left\nwait 20\nshot pas à pas Ω.png\n' >"$LESSON/démo è Ω.txt"
(cd "$PICDIR" && exec "$WINE" "$EXE" --scale 1 --play "Z:$LESSON/démo è Ω.txt" \
    --record "Z:$LESSON/enregistrements é/séance Ω.txt") >"$WORK/out.txt" 2>"$WORK/err.txt" &
APP=$!
# The demonstration's title, then the program's own once it hands over.
WIN=$(timeout 30 xdotool search --sync --name '^SINOSTRA$' | head -n 1)
[ -n "$WIN" ] || fail "the demonstration did not hand over within 30 s; stderr: $(cat "$WORK/err.txt")"
[ "$(png_size "$PICDIR/pas à pas Ω.png")" = 640x480 ] || fail "the demonstration's shot was not saved"
timeout 5 xdotool key --window "$WIN" Print || fail "cannot send Print"
wait_for 50 eval 'ls "$PICDIR"/sinostra-*.png >/dev/null 2>&1' ||
    fail "Print saved nothing in $PICTURES; stderr: $(cat "$WORK/err.txt")"
[ "$(png_size "$(ls "$PICDIR"/sinostra-*.png | head -n 1)")" = 640x480 ] || fail "Print saved no picture of the screen"
"$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW"
wait_exit 10
[ "$RC" -eq 0 ] || fail "the played demonstration: exit code $RC, stderr: $(cat "$WORK/err.txt")"
[ ! -s "$WORK/err.txt" ] || fail "the played demonstration said: $(cat "$WORK/err.txt")"
grep -q '^press left$' "$LESSON/enregistrements é/séance Ω.txt" || fail "the recording holds no click"
(cd "$LESSON" && "$WINE" "$EXE" --script "enregistrements é/séance Ω.txt") 2>"$WORK/err.txt" ||
    fail "the recording does not run as a script: $(cat "$WORK/err.txt")"

# 3. A Pictures folder that is a file: PrintScreen fails, and says so in the
# window as well as on stderr; the program goes on.
: >"$WINEPREFIX/drive_c/Élève è Ω/Fichier é"
pictures "C:\\Élève è Ω\\Fichier é"
(cd "$WORK" && exec "$WINE" "$EXE" --scale 1) >"$WORK/out.txt" 2>"$WORK/err.txt" &
APP=$!
WIN=$(timeout 20 xdotool search --sync --name '^SINOSTRA$' | head -n 1)
[ -n "$WIN" ] || fail "no SINOSTRA window within 20 s; stderr: $(cat "$WORK/err.txt")"
timeout 5 xdotool key --window "$WIN" Print || fail "cannot send Print"
# The message in a band under the picture: the window grows by it.
height() { eval "$(xdotool getwindowgeometry --shell "$WIN")"; echo "$HEIGHT"; }
wait_for 100 eval '[ "$(height)" -eq 540 ]' ||
    fail "a PrintScreen that failed showed no message; stderr: $(cat "$WORK/err.txt")"
grep -q "^sinostra: cannot write C:\\\\Élève è Ω\\\\Fichier é\\\\sinostra-.*\\.png: " "$WORK/err.txt" ||
    fail "stderr: $(cat "$WORK/err.txt")"
[ -z "${NAMES_TEST_SHOT:-}" ] || import -window root "$NAMES_TEST_SHOT"
timeout 5 xdotool key --window "$WIN" Return || fail "cannot close the message"
wait_for 50 eval '[ "$(height)" -eq 480 ]' || fail "the message stays"
# Shown again, it holds nothing back: closing the window ends the program.
timeout 5 xdotool key --window "$WIN" Print || fail "cannot send Print"
wait_for 100 eval '[ "$(height)" -eq 540 ]' || fail "the second PrintScreen showed no message"
"$WM_DELETE" "$WIN" || fail "cannot send WM_DELETE_WINDOW"
wait_exit 10
[ "$RC" -eq 0 ] || fail "closed with the message shown: exit code $RC"

echo "windows names_test: ok"
