#!/bin/sh
# Draws packaging/windows/sinostra.ico from the program's emblem, as the
# script mode shows it on the main screen: run from the repository's root
# with a built program (build/sinostra) and ImageMagick.
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'key 32\nwait 20\nshot %s/main.png\n' "$work" >"$work/s.txt"
build/sinostra --script "$work/s.txt"
# The emblem's bars and letters, on the screen's grey, in a square.
convert "$work/main.png" -crop 59x93+563+39 +repage -background '#AAAAAA' -gravity center \
    -extent 93x93 "$work/square.png"
for s in 256 48 32 16; do
    convert "$work/square.png" -filter box -resize "${s}x${s}" "$work/$s.png"
done
convert "$work/256.png" "$work/48.png" "$work/32.png" "$work/16.png" packaging/windows/sinostra.ico
