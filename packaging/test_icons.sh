#!/bin/sh
# The committed icons are what packaging/icons.sh draws from the emblem today,
# and the hand-drawn SVG matches them: packaging/test_icons.sh SINOSTRA
set -e
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$here/icons.sh" "$1" "$tmp/new"
for f in "$tmp"/new/*.png; do
  name=$(basename "$f")
  [ -f "$here/icons/$name" ] || { echo "packaging/icons/$name is missing; run packaging/icons.sh"; exit 1; }
  diff=$(compare -metric AE "$here/icons/$name" "$f" null: 2>&1) || true
  [ "$diff" = 0 ] || { echo "packaging/icons/$name differs from the emblem ($diff pixels); run packaging/icons.sh"; exit 1; }
done
# The SVG drawn at 512 pixels against the picture averaged from the screen:
# only edge pixels may differ a little; a bar one pixel short moves about 25.
rsvg-convert -w 512 -h 512 "$here/icons/sinostra.svg" -o "$tmp/svg.png"
off=$(compare -fuzz 30% -metric AE "$tmp/svg.png" "$here/icons/sinostra-512.png" null: 2>&1) || true
[ "$off" -le 8 ] 2>/dev/null || { echo "sinostra.svg differs from the emblem in $off pixels"; exit 1; }
echo "icons: $(ls "$tmp/new" | wc -l) sizes as drawn, the SVG within $off pixels"
