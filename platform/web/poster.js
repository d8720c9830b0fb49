// The program's first picture, its title screen as the program itself
// presents it (written at build time by poster.cpp, packed by poster_page.js),
// drawn at once on a canvas of its own under the program's, which is clear
// until the program shows its own first frame (program.js then takes this
// one away). Not where the program starts elsewhere than on its title: a
// setup or a lesson in the address, a demonstration or a pause asked for.
// The packed pixels: bands of `band` rows, each a run of groups of four
// rows, a byte a column of a group (two bits a pixel, the top one highest).
'use strict';
(function (p) {
  if (location.hash || /[?&](demo|pause)=/.test(location.search) || typeof DecompressionStream !== 'function') return;
  var poster = document.getElementById('affiche');
  var packed = Uint8Array.from(atob(p.z), function (c) { return c.charCodeAt(0); });
  var stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  new Response(stream).arrayBuffer().then(function (bytes) {
    var v = new Uint8Array(bytes), w = p.w, h = p.h, image = new ImageData(w, h), d = image.data, i = 0;
    for (var y0 = 0; y0 < h; y0 += p.band)
      for (var g = 0; g < p.band; g += 4, i += w)
        for (var j = 0; j < 4 && g + j < p.band && y0 + g + j < h; j++)
          for (var x = 0, k = ((y0 + g + j) * w) * 4; x < w; x++, k += 4) {
            var c = (v[i + x] >> (6 - 2 * j) & 3) * 3;
            d[k] = p.rgb[c];
            d[k + 1] = p.rgb[c + 1];
            d[k + 2] = p.rgb[c + 2];
            d[k + 3] = 255;
          }
    poster.getContext('2d').putImageData(image, 0, 0);
    poster.hidden = false;
  }, function () { /* the program's own title comes */ });
})(POSTER);
