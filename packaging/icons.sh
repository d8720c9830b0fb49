#!/bin/sh
# Draws the program's icons from its own emblem: packaging/icons.sh SINOSTRA OUTDIR
# The script mode shoots the main screen; the emblem, cut out with its grey
# background, is centred on a rounded tile and each size is averaged down from
# the tile magnified 8 times, so thin bars stay even at every size.
set -e
bin=$1 out=$2
[ -x "$bin" ] && [ -n "$out" ] || { echo "usage: packaging/icons.sh SINOSTRA OUTDIR" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'key 32\nwait 20\nshot %s/main.png\n' "$tmp" >"$tmp/shot.txt"
"$bin" --script "$tmp/shot.txt"
# The emblem's box on the main screen: 55 x 89 pixels from (565, 42); the tile
# is 105 pixels square with the emblem 25 from the left and 8 from the top.
convert "$tmp/main.png" -crop 55x89+565+42 +repage -background '#aaaaaa' -gravity northwest \
  -splice 25x8 -extent 105x105 -scale 800% "$tmp/tile.png"
convert -size 840x840 xc:black -fill white -draw 'roundrectangle 0,0 839,839 96,96' "$tmp/mask.png"
convert "$tmp/tile.png" "$tmp/mask.png" -alpha off -compose copy_opacity -composite "$tmp/big.png"
mkdir -p "$out"
for s in 16 22 24 32 48 64 128 192 256 512; do
  convert "$tmp/big.png" -filter box -resize "${s}x$s" -strip -define png:exclude-chunks=date,time \
    "PNG32:$out/sinostra-$s.png"
done
