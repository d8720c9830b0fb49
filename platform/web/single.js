// The page as one file that runs from disk: node single.js WWW OUT.html
// The WebAssembly goes in gzipped and in base64, unpacked by the browser's own
// DecompressionStream and started through the runtime's Module.instantiateWasm;
// the runtime and the icon go inline; the manifest stays out (a file has no
// service worker to install it with), so opening the file asks for nothing.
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
  Module.instantiateWasm = function (imports, ready) {
    var packed = Uint8Array.from(atob(WASM_GZ), function (c) { return c.charCodeAt(0); });
    new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()
      .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
      .then(function (r) { ready(r.instance); }, function (e) { console.error('SINOSTRA: ' + e); });
    return {};
  };`;
// Inline text must not end its script element early.
const inline = (js) => js.replace(/<\/(script)/gi, '<\\/$1');

let html = read('index.html').toString();
html = replaceOnce(html, '<link rel="manifest" href="manifest.webmanifest">\n', '');
html = replaceOnce(html, 'href="icons/sinostra-32.png"',
  `href="data:image/png;base64,${read('icons/sinostra-32.png').toString('base64')}"`);
html = replaceOnce(html, '<script src="sinostra.js"></script>',
  `<script>\n  var WASM_GZ = '${zlib.gzipSync(read('sinostra.wasm'), { level: 9 }).toString('base64')}';${START}\n</script>\n` +
  `<script>${inline(read('sinostra.js').toString())}</script>`);
if (/\b(src|href)="(?!data:)[^"#]/.test(html)) throw new Error('the single file still refers to another file');
fs.writeFileSync(out, html);
console.log(`${out}: ${Buffer.byteLength(html)} bytes`);
