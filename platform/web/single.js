// The page as one file that runs from disk: node single.js WWW OUT.html
// It carries the lessons too.
// The WebAssembly goes in gzipped and in base64, unpacked by the browser's own
// DecompressionStream and started through the runtime's Module.instantiateWasm;
// the sound's worklet is made from the page's own text (a data URL) and its
// synthesis goes in the same way as the program; so do the page's script and
// the runtime, run once unpacked; the icon goes inline; the manifest stays out (a
// file has no service worker to install it with), so opening the file asks
// for nothing.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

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
  function fromFile() {
    Module.soundFiles = function () {
      // (A page opened from disk cannot load a worklet from a Blob URL.)
      var worklet = 'data:text/javascript,' + encodeURIComponent(SOUND_WORKLET);
      return unpack(SOUND_GZ).then(function (bytes) { return [worklet, bytes]; });
    };
    Module.instantiateWasm = function (imports, ready) {
      unpack(WASM_GZ)
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (r) { ready(r.instance); }, function (e) { console.error('SINOSTRA: ' + e); });
      return {};
    };
  }
  // The page's script and the runtime go in packed too, and run once unpacked,
  // in this order, the page's last scripts as before; between the two, the
  // page's Module is told where the program's files are.
  Promise.all(SCRIPTS_GZ.map(unpack)).then(function (texts) {
    texts.forEach(function (bytes, i) {
      if (i === texts.length - 1) fromFile();
      var s = document.createElement('script');
      s.text = new TextDecoder().decode(bytes);
      document.body.appendChild(s);
    });
  });`;
const packed = (f) => zlib.gzipSync(read(f), { level: 9 }).toString('base64');
// Inline text must not end its script element early.
const inline = (js) => js.replace(/<\/(script)/gi, '<\\/$1');

let html = read('index.html').toString();
html = replaceOnce(html, '<link rel="manifest" href="manifest.webmanifest">\n', '');
// The program is in the file: nothing to fetch and compile from the page's head.
const early = html.indexOf("<script>\n  // The program's code is fetched");
if (early < 0) throw new Error('index.html: expected the early compile');
html = html.slice(0, early) + html.slice(html.indexOf('</script>\n', early) + '</script>\n'.length);
html = replaceOnce(html, 'href="icons/sinostra-32.png"',
  `href="data:image/png;base64,${read('icons/sinostra-32.png').toString('base64')}"`);
// The lessons go in with their texts (their comments left out: they play the
// same), listed and played as the served page's are.
const lessons = JSON.parse(read('lessons/lessons.json')).map((l) => Object.assign(l, {
  text: read(`lessons/${l.name}.txt`).toString().split(/\r?\n/).filter((s) => !/^\s*(#|$)/.test(s)).join('\n') + '\n',
}));
const LESSONS_GZ = zlib.gzipSync(JSON.stringify(lessons), { level: 9 }).toString('base64');
html = replaceOnce(html, '<script src="page.js"></script>\n<script src="sinostra.js"></script>',
  `<script>\n  var LESSONS_GZ = '${LESSONS_GZ}';\n` +
  `  var WASM_GZ = '${packed('sinostra.wasm')}';\n  var SOUND_GZ = '${packed('sound.wasm')}';\n` +
  `  var SCRIPTS_GZ = ['${packed('page.js')}', '${packed('sinostra.js')}'];\n` +
  `  var SOUND_WORKLET = ${inline(JSON.stringify(read('sound_worklet.js').toString()))};${START}\n</script>\n`);
// A link to a web page is not a file of the page's own.
if (/\b(src|href)="(?!data:|https:\/\/)[^"#]/.test(html)) throw new Error('the single file still refers to another file');
fs.writeFileSync(out, html);
console.log(`${out}: ${Buffer.byteLength(html)} bytes`);
