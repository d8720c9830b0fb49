// The program's first picture, its title screen as the program itself
// presents it (written at build time by poster.cpp, packed by poster_page.js),
// drawn as the page is read, on a canvas of its own under the program's,
// which is clear until the program shows its own first frame (program.js
// then takes this one away). Not where the program starts elsewhere than on
// its title: a setup or a lesson in the address, a demonstration or a pause.
'use strict';
(function (p) {
  if (location.hash || /[?&](demo|pause)=/.test(location.search)) return;
  var poster = document.getElementById('affiche');
  var bytes = function (b64) {
    var s = atob(b64), b = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) b[i] = s.charCodeAt(i);
    return b;
  };
  // The text unpacked by its module (poster_unpack.cpp): a loop of the
  // page's own over every pixel would cost a dozen milliseconds here.
  function draw(text) {
    var u = new WebAssembly.Instance(new WebAssembly.Module(bytes(p.unpack)), {}).exports;
    var w = p.w, h = p.h, heap = u.memory.buffer, rgb = p.rgb;
    new TextEncoder().encodeInto(text, new Uint8Array(heap, u.poster_text(), text.length));
    var colour = function (i) { return rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]; };
    if (!u.poster_unpack(text.length, w, h, p.band, colour(0), colour(1), colour(2), colour(3))) return;
    var image = new ImageData(new Uint8ClampedArray(heap, u.poster_pixels(), w * h * 4), w, h);
    poster.getContext('2d').putImageData(image, 0, 0);
    poster.hidden = false;
  }
  if (p.text) {
    draw(p.text);
    return;
  }
  // In the one file, gzipped (it would not be small otherwise): drawn once unpacked.
  new Response(new Blob([bytes(p.gz)]).stream().pipeThrough(new DecompressionStream('gzip'))).text()
    .then(draw, function () { /* the program's own title comes */ });
})(POSTER);
