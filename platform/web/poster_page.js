// The page with its poster, at build time:
//   node poster_page.js PAGE.html POSTER.txt DRAWER.js UNPACK.wasm OUT.html
// POSTER.txt is the program's first picture as poster.cpp writes it; its
// pixels are packed as text that UNPACK.wasm (poster_unpack.cpp) unpacks,
// and put with it and DRAWER.js (poster.js, minified), which draws it as soon
// as it is read, in the page's script where PAGE.html says <!-- poster -->.
// Bands of ten rows, each column of a band in turn: the title's letters
// stand on a grid of ten pixels, and gzip finds each letter again wherever
// it stands in its band.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const BAND = 10;                 // an even number of rows: a digit holds two
const REPEATS = [3, 22];         // a letter from g says how many copies of the digit before it
const [pagePath, posterPath, drawerPath, unpackPath, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node poster_page.js PAGE.html POSTER.txt DRAWER.js UNPACK.wasm OUT.html');
  process.exit(2);
}
const [size, colours, pixels] = fs.readFileSync(posterPath, 'utf8').split('\n');
const [w, h] = size.split(' ').map(Number);
const rgb = colours.split(' ').map(Number);
if (!(w > 0 && h > 0) || pixels.length !== w * h || rgb.length !== 48) throw new Error(`${posterPath}: not a picture`);
const at = (x, y) => {
  const c = y < h ? parseInt(pixels[y * w + x], 16) : 0;
  if (c > 3) throw new Error(`${posterPath}: colour ${c} at ${x},${y}: a digit holds two pixels of four colours`);
  return c;
};
const pairs = [];
for (let y0 = 0; y0 < h; y0 += BAND)
  for (let x = 0; x < w; x++)
    for (let y = y0; y < y0 + BAND; y += 2) pairs.push(at(x, y) * 4 + at(x, y + 1));
let text = '';
for (let i = 0; i < pairs.length;) {
  let n = 1;
  while (i + n < pairs.length && pairs[i + n] === pairs[i] && n < REPEATS[1]) n++;
  if (n < REPEATS[0]) n = 1;
  text += pairs[i].toString(16) + (n > 1 ? String.fromCharCode(103 + n - REPEATS[0]) : '');
  i += n;
}
const unpack = fs.readFileSync(unpackPath).toString('base64');
const data = JSON.stringify({ w, h, band: BAND, rgb: rgb.slice(0, 12), unpack, text });
const script = `<script>var POSTER=${data};\n${fs.readFileSync(drawerPath, 'utf8').trim()}</script>`;
const page = fs.readFileSync(pagePath, 'utf8');
const marker = '<!-- poster -->';
if (page.split(marker).length !== 2) throw new Error(`${pagePath}: expected one ${marker}`);
fs.writeFileSync(out, page.replace(marker, () => script));
console.log(`${out}: the poster ${text.length} bytes, ${zlib.gzipSync(text, { level: 9 }).length} gzipped`);
