// The page as one file that runs from disk: node single.js WWW OUT.html
// It carries the lessons too.
// The WebAssembly goes in gzipped and in base64, unpacked by the browser's own
// DecompressionStream and started by the runtime as the served page's is;
// the sound's worklet is made from the page's own text (a data URL) and its
// synthesis goes in the same way as the program; so do the page's script, the
// runtime and the worklet's text, run once unpacked, and the poster's text;
// the icon goes inline; the manifest stays out (a file has no service worker
// to install it with), so opening the file asks for nothing.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const [www, out] = process.argv.slice(2);
if (!www || !out) {
  console.error('usage: node single.js WWW OUT.html');
  process.exit(2);
}
const read = (f) => fs.readFileSync(path.join(www, f));

// Replaces the one occurrence of what, or stops: a page that changed shape
// must not give a file that still asks for its parts.
function replaceOnce(html, what, by) {
  const at = html.indexOf(what);
  if (at < 0 || html.indexOf(what, at + 1) >= 0) throw new Error(`index.html: expected one ${what}`);
  return html.slice(0, at) + by + html.slice(at + what.length);
}
// Unpacks the program and hands it to the runtime, which waits for it.
const START = `
  function unpack(gz) {
    var packed = Uint8Array.from(atob(gz), function (c) { return c.charCodeAt(0); });
    return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }
  // The program's bytes, which the runtime starts as it would the compiled code.
  var programCode = unpack(WASM_GZ);
  // The page's script, the runtime and the sound's worklet go in packed
  // together (NUL between them); the page's runs once unpacked, then starts
  // the runtime from its text.
  unpack(SCRIPTS_GZ).then(function (bytes) {
    var texts = new TextDecoder().decode(bytes).split('\\0');
    var s = document.createElement('script');
    s.text = texts[0];
    document.body.appendChild(s);
    Module.soundFiles = function () {
      // (A page opened from disk cannot load a worklet from a Blob URL.)
      var worklet = 'data:text/javascript,' + encodeURIComponent(texts[2]);
      return unpack(SOUND_GZ).then(function (b) { return [worklet, b]; });
    };
    startProgram({ text: texts[1] });
  });`;
// gzip -9 packs these about 1 % tighter than node's zlib at its best.
const gz = (bytes) => execFileSync('gzip', ['-9', '-n', '-c'], { input: bytes, maxBuffer: 1 << 26 }).toString('base64');
const packed = (f) => gz(read(f));

let html = read('index.html').toString();
html = replaceOnce(html, '<link rel="manifest" href="manifest.webmanifest">\n', '');
// The program is in the file: nothing to fetch and compile from the page's head.
const early = html.indexOf("<script>\n  // The program's code is fetched");
if (early < 0) throw new Error('index.html: expected the early compile');
html = html.slice(0, early) + html.slice(html.indexOf('</script>\n', early) + '</script>\n'.length);
html = replaceOnce(html, 'href="icons/sinostra-32.png"',
  `href="data:image/png;base64,${read('icons/sinostra-32.png').toString('base64')}"`);
// The poster's text goes in gzipped, unpacked by the browser as the program is.
const poster = /var POSTER=(\{.*?\});\n/.exec(html);
if (!poster) throw new Error('index.html: expected the poster');
const posterData = JSON.parse(poster[1]);
posterData.gz = gz(Buffer.from(posterData.text));
delete posterData.text;
html = html.replace(poster[0], () => `var POSTER=${JSON.stringify(posterData)};\n`);
// The lessons go in with their texts (their comments left out: they play the
// same), listed and played as the served page's are.
const lessons = JSON.parse(read('lessons/lessons.json')).map((l) => Object.assign(l, {
  text: read(`lessons/${l.name}.txt`).toString().split(/\r?\n/).filter((s) => !/^\s*(#|$)/.test(s)).join('\n') + '\n',
}));
const LESSONS_GZ = gz(JSON.stringify(lessons));
html = replaceOnce(html, '<script src="page.js"></script>\n<script>startProgram({ url: \'sinostra.js\' });</script>',
  `<script>\n  var LESSONS_GZ = '${LESSONS_GZ}';\n` +
  `  var WASM_GZ = '${packed('sinostra.wasm')}';\n  var SOUND_GZ = '${packed('sound.wasm')}';\n` +
  `  var SCRIPTS_GZ = '${gz(Buffer.concat(['page.js', 'sinostra.js', 'sound_worklet.js'].map((f, i) =>
    Buffer.concat([Buffer.from(i ? '\0' : ''), read(f)]))))}';${START}\n</script>\n`);
// A link to a web page is not a file of the page's own.
if (/\b(src|href)="(?!data:|https:\/\/)[^"#]/.test(html)) throw new Error('the single file still refers to another file');
fs.writeFileSync(out, html);
console.log(`${out}: ${Buffer.byteLength(html)} bytes`);
