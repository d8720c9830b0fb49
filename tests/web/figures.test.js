// The figures script on pages that are not ours (a canvas animated by
// requestAnimationFrame, SVG animated by script, a canvas drawn from a worker,
// their scripts in subfolders), on ours while it runs, and the server's types:
//   node figures.test.js [WWW_DIR]
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { start } = require('./server');
const { measureAlone, inlineScripts } = require('../../bench/web_figures');

const SECONDS = 2;

async function serverTypes() {
  const types = {
    'a.html': 'text/html', 'a.js': 'text/javascript', 'a.css': 'text/css', 'a.svg': 'image/svg+xml',
    'a.png': 'image/png', 'a.json': 'application/json', 'a.webmanifest': 'application/manifest+json',
    'a.wasm': 'application/wasm',
  };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sinostra-types-'));
  for (const f of Object.keys(types)) fs.writeFileSync(path.join(dir, f), 'x');
  const server = await start(dir, 0);
  try {
    for (const [f, want] of Object.entries(types)) {
      const got = await new Promise((done, fail) =>
        http.get(`http://127.0.0.1:${server.address().port}/${f}`, (res) => { res.resume(); done(res.headers['content-type']); }).on('error', fail));
      assert.strictEqual(got.split(';')[0], want, f);
    }
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true });
  }
}

// What any page's figures must hold; loaded: the files the page fetches (all by default);
// maybe: those a worker fetches, which the page's network counter may or may not see.
function plausible(r, what, loaded = r.files.map((f) => f.file), maybe = []) {
  const held = (names) => r.files.filter((f) => names.includes(f.file)).reduce((a, f) => a + f.raw, 0);
  const bytes = held(loaded), most = bytes + held(maybe);
  assert.ok(r.bytes >= bytes, `${what}: ${r.bytes} bytes transferred, the files hold ${bytes}`);
  assert.ok(r.bytes < most + 2048 * r.requests, `${what}: ${r.bytes} bytes transferred for ${most} in ${r.requests} requests`);
  assert.ok(r.firstPaint > 0, `${what}: first paint ${r.firstPaint}`);
  assert.ok(r.firstDraw > 0 && r.firstDraw < 5000, `${what}: first drawn frame ${r.firstDraw}`);
  assert.ok(r.pss > 10 * 1048576, `${what}: the browser's processes hold ${r.pss} bytes`);
  assert.ok(Number.isFinite(r.memory) && Number.isFinite(r.memoryNoise), `${what}: memory ${r.memory}`);
}

// A thread group's share of a core in a window, 0 when it had no such thread.
const share = (w, group) => (w.threads.find(([g]) => g === group) || [null, 0])[1];

// The threads' shares add up to what the processes' own counts give (in
// clock ticks, and without the helpers that ended meanwhile).
function threadsAddUp(w, what) {
  const sum = w.threads.reduce((a, [, v]) => a + v, 0);
  assert.ok(Math.abs(sum - w.cpu) < 0.25 * w.cpu + 2, `${what}: threads ${sum} % against processes ${w.cpu} %`);
}

// Each page, and the thread it draws on.
const PAGES = [['canvas', 'renderer: main'], ['svg', 'renderer: main'], ['offscreen', 'renderer: DedicatedWorker']];

async function otherPages() {
  for (const [dir, drawer] of PAGES) {
    const r = await measureAlone(path.join(__dirname, 'pages', dir), SECONDS);
    plausible(r, dir);
    assert.ok(r.files.some((f) => f.file.includes(path.sep)), `${dir}: a script in a subfolder`);
    assert.ok(r.animatesFromLoad, `${dir}: animates from load`);
    assert.strictEqual(r.running, r.idle, `${dir}: its running window is its idle one`);
    assert.ok(r.idle.cpu > 0, `${dir}: animating, CPU ${r.idle.cpu} %`);
    if (drawer === 'renderer: main') assert.ok(r.idle.busy > 0.5, `${dir}: animating, main thread ${r.idle.busy} %`);
    assert.ok(share(r.idle, drawer) > 0.5, `${dir}: animating, ${drawer} ${share(r.idle, drawer)} %`);
    threadsAddUp(r.idle, dir);
  }
}

// The scripts a page holds itself count with its scripts; those it loads by address are files of their own.
function pageScripts() {
  const cases = [
    ['<script>var a = 1;</script><p>x</p><script type="module">b();</script>', 'var a = 1;\nb();'],
    ['<script src="a.js"></script><script defer src=b.js></script>', ''],
    ['<script src="a.js"></script>\n<script>\n  start();\n</script>', '\n  start();\n'],
    ['<p>no script</p>', ''],
  ];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sinostra-inline-'));
  try {
    for (const [html, text] of cases) {
      fs.writeFileSync(path.join(dir, 'index.html'), html);
      const got = inlineScripts(dir, 'index.html');
      assert.strictEqual(got.raw, Buffer.byteLength(text), html);
      assert.ok(text ? got.gzip > 0 : got.raw === 0, html);
    }
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
}

async function ours(www) {
  const r = await measureAlone(www, SECONDS);
  // The program's worker fetches the runtime itself.
  plausible(r, 'SINOSTRA', ['index.html', 'page.js', 'sinostra.wasm'], ['sinostra.js']);
  assert.ok(!r.animatesFromLoad, 'SINOSTRA waits for its user');
  assert.ok(r.running.busy > r.idle.busy, `SINOSTRA running (${r.running.busy} %) against idle (${r.idle.busy} %)`);
  // The program runs and draws in its worker.
  const worker = 'renderer: DedicatedWorker';
  assert.ok(share(r.running, worker) > share(r.idle, worker) + 0.5,
    `SINOSTRA's worker running (${share(r.running, worker)} %) against idle (${share(r.idle, worker)} %)`);
  threadsAddUp(r.running, 'SINOSTRA running');
}

async function main() {
  const tests = [['the server gives each usual type its MIME type', serverTypes],
    ['a page\'s own scripts are counted with its scripts', pageScripts],
    ['figures of a canvas page, an SVG page and a worker\'s canvas page', otherPages]];
  if (process.argv[2]) tests.push(['figures of our page, idle and running', () => ours(path.resolve(process.argv[2]))]);
  for (const [name, run] of tests) {
    const t0 = Date.now();
    await run();
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  }
}

main().catch((e) => { console.error(`FAIL ${e.message}`); process.exit(1); });
