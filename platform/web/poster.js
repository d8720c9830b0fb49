// The program's first picture, its title screen as the program itself
// presents it (written at build time by poster.cpp, packed by poster_page.js),
// drawn as the page is read, on a canvas of its own under the program's,
// which is clear until the program shows its own first frame (program.js
// then takes this one away). Not where the program starts elsewhere than on
// its title: a setup or a lesson in the address, a demonstration or a pause.
'use strict';
(function (p) {
  if (location.hash || /[?&](demo|pause)=/.test(location.search)) return;
  // Deflated data (RFC 1951) undone here and now: the browser's own
  // decompression answers only later, once the page's scripts have run.
  function inflate(src) {
    var out = [], at = 0, i;
    var bits = function (n) {
      for (var v = 0, k = 0; k < n; k++, at++) v |= (src[at >> 3] >> (at & 7) & 1) << k;
      return v;
    };
    // A canonical code from its lengths: how many codes of each length, and the symbols in their order.
    var code = function (lengths) {
      var count = [], offset = [0, 0], symbol = [], l;
      for (l = 0; l < 16; l++) count[l] = 0;
      lengths.forEach(function (n) { count[n]++; });
      for (l = 1; l < 15; l++) offset[l + 1] = offset[l] + count[l];
      lengths.forEach(function (n, s) { if (n) symbol[offset[n]++] = s; });
      return { count: count, symbol: symbol };
    };
    var decode = function (h) {
      for (var len = 1, c = 0, first = 0, index = 0; len < 16; len++) {
        c |= bits(1);
        var n = h.count[len];
        if (c - n < first) return h.symbol[index + c - first];
        index += n;
        first = (first + n) << 1;
        c <<= 1;
      }
      throw new Error('poster: not deflated data');
    };
    // The lengths' and distances' bases and extra bits.
    var lext = [], lbase = [], dext = [], dbase = [], l = 3, d = 1;
    for (i = 0; i < 30; i++) {
      lext[i] = i < 8 || i > 27 ? 0 : (i >> 2) - 1;
      lbase[i] = i === 28 ? 258 : l;
      l += 1 << lext[i];
      dext[i] = i < 4 ? 0 : (i >> 1) - 1;
      dbase[i] = d;
      d += 1 << dext[i];
    }
    var block = function (lit, dist) {
      for (var s = decode(lit); s !== 256; s = decode(lit)) {
        if (s < 256) {
          out.push(s);
          continue;
        }
        var len = lbase[s - 257] + bits(lext[s - 257]), ds = decode(dist);
        for (var from = out.length - dbase[ds] - bits(dext[ds]); len > 0; len--) out.push(out[from++]);
      }
    };
    var fixed = function (n, f) {
      for (var a = [], s = 0; s < n; s++) a[s] = f(s);
      return code(a);
    };
    for (var last = 0; !last;) {
      last = bits(1);
      var type = bits(2);
      if (type === 0) {
        at = (at + 7) & ~7;
        var n = src[at >> 3] | src[(at >> 3) + 1] << 8;
        for (at += 32; n > 0; n--, at += 8) out.push(src[at >> 3]);
      } else if (type === 1) {
        block(fixed(288, function (s) { return s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8; }),
              fixed(30, function () { return 5; }));
      } else if (type === 2) {
        var nlen = bits(5) + 257, ndist = bits(5) + 1, ncode = bits(4) + 4, order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
          11, 4, 12, 3, 13, 2, 14, 1, 15], cl = [], lengths = [];
        for (i = 0; i < 19; i++) cl[order[i]] = i < ncode ? bits(3) : 0;
        for (var h = code(cl); lengths.length < nlen + ndist;) {
          var sym = decode(h);
          if (sym < 16) {
            lengths.push(sym);
            continue;
          }
          var v = sym === 16 ? lengths[lengths.length - 1] : 0;
          for (var rep = sym === 16 ? 3 + bits(2) : sym === 17 ? 3 + bits(3) : 11 + bits(7); rep > 0; rep--) lengths.push(v);
        }
        block(code(lengths.slice(0, nlen)), code(lengths.slice(nlen)));
      } else {
        throw new Error('poster: not deflated data');
      }
    }
    return out;
  }
  // The pixels by bands of `band` rows, each column of a band top down, a
  // digit (hexadecimal) a pair of rows (the upper's colour times 4 plus the
  // lower's); a letter from g repeats the digit before it, to 3 copies and more.
  var text = inflate(Uint8Array.from(atob(p.z), function (c) { return c.charCodeAt(0); }));
  var w = p.w, h = p.h, image = new ImageData(w, h), px = image.data, k = 0, pairs = [];
  text.forEach(function (c) {
    if (c < 103) pairs.push(c < 97 ? c - 48 : c - 87);
    else for (var n = c - 103 + 2; n > 0; n--) pairs.push(pairs[pairs.length - 1]);
  });
  var put = function (x, y, colour) {
    if (y >= h) return;
    var o = (y * w + x) * 4;
    px.set(p.rgb.slice(3 * colour, 3 * colour + 3), o);
    px[o + 3] = 255;
  };
  for (var y0 = 0; y0 < h; y0 += p.band)
    for (var x = 0; x < w; x++)
      for (var y = y0; y < y0 + p.band; y += 2, k++) {
        put(x, y, pairs[k] >> 2);
        put(x, y + 1, pairs[k] & 3);
      }
  var poster = document.getElementById('affiche');
  poster.getContext('2d').putImageData(image, 0, 0);
  poster.hidden = false;
})(POSTER);
