// The page with its poster, at build time:
//   node poster_page.js PAGE.html POSTER.txt DRAWER.js OUT.html
// POSTER.txt is the program's first picture as poster.cpp writes it; its
// pixels are packed as DRAWER.js (poster.js, minified) unpacks them, deflated,
// and put with it in the page's script where PAGE.html says <!-- poster -->.
// Bands of ten rows: the title's letters stand on a grid of ten pixels, and
// a byte holding a column of four rows lets the deflater find each letter
// again wherever it stands in a band.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const BAND = 10;
const [pagePath, posterPath, drawerPath, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node poster_page.js PAGE.html POSTER.txt DRAWER.js OUT.html');
  process.exit(2);
}
const [size, colours, pixels] = fs.readFileSync(posterPath, 'utf8').split('\n');
const [w, h] = size.split(' ').map(Number);
const rgb = colours.split(' ').map(Number);
if (!(w > 0 && h > 0) || pixels.length !== w * h || rgb.length !== 48) throw new Error(`${posterPath}: not a picture`);
const at = (x, y) => parseInt(pixels[y * w + x], 16);
const packed = [];
for (let y0 = 0; y0 < h; y0 += BAND) {
  for (let g = 0; g < BAND; g += 4) {
    for (let x = 0; x < w; x++) {
      let byte = 0;
      for (let j = 0; j < 4; j++) {
        const y = y0 + g + j, c = g + j < BAND && y < h ? at(x, y) : 0;
        if (c > 3) throw new Error(`${posterPath}: colour ${c} at ${x},${y}: two bits a pixel hold four colours`);
        byte |= c << (6 - 2 * j);
      }
      packed.push(byte);
    }
  }
}
const z = zlib.deflateRawSync(Buffer.from(packed), { level: 9 }).toString('base64');
const data = JSON.stringify({ w, h, band: BAND, rgb: rgb.slice(0, 12), z });
const script = `<script>var POSTER=${data};\n${fs.readFileSync(drawerPath, 'utf8').trim()}</script>`;
const page = fs.readFileSync(pagePath, 'utf8');
const marker = '<!-- poster -->';
if (page.split(marker).length !== 2) throw new Error(`${pagePath}: expected one ${marker}`);
fs.writeFileSync(out, page.replace(marker, () => script));
console.log(`${out}: the poster ${z.length} bytes in base64`);
