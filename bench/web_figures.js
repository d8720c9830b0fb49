#!/usr/bin/env node
// Figures of static web pages in headless Chromium, each served from its
// folder: bytes transferred (the browser's network counter) and the scripts'
// and WebAssembly's size gzipped (the page's own inline scripts with them),
// page load to the first paint, the first contentful paint and the first
// frame the page's scripts draw (on a canvas or in SVG), the layouts and
// style recalculations made by then (counts that do not depend on the
// machine's load), the main thread's busy share and the CPU of all the
// browser's processes while idle and while running (and while running, where
// it goes: each thread's share, by the scheduler), and memory:
// the proportional set size of all the browser's processes above that of a
// blank page measured in the same run.
//
//   node bench/web_figures.js [--seconds N] [--rounds N] [DIR[:PAGE] ...]
//
// Each DIR is a folder of static files (scripts may live in subfolders), PAGE
// the page in it (index.html by default); without any, build-web/www. On
// SINOSTRA's page "running" is a continuous run (CONTINUE); a page that
// animates from load has no other state, so its running window is its idle
// one. Several folders can be given to measure other physics pages, or an
// older build, beside ours in one run. With --rounds N each round measures
// every folder once, in turn, the order reversed every other round (the
// machine's load then falls alike on each), and a table gives each figure's
// median and its ratio to the first folder's, taken round by round (the
// median of the pairwise ratios). Needs the web tests' playwright-core
// (tools/web.sh test installs it) and chromium on PATH; reads /proc (Linux).
'use strict';
const { execSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.join(__dirname, '..');
const { chromium } = require(path.join(ROOT, 'tests/web/node_modules/playwright-core'));
const { start } = require(path.join(ROOT, 'tests/web/server'));

const CLOCK_TICK = Number(execSync('getconf CLK_TCK').toString()) || 100;

// Before any script of the page: note when it first draws, on a canvas or by
// changing an SVG element.
const FIRST_DRAW = () => {
  window.__firstDraw = null;
  const note = () => { if (window.__firstDraw === null) window.__firstDraw = performance.now(); };
  for (const proto of [CanvasRenderingContext2D.prototype]) {
    for (const m of ['putImageData', 'drawImage', 'fillRect', 'strokeRect', 'fill', 'stroke', 'fillText', 'strokeText']) {
      const f = proto[m];
      proto[m] = function (...a) { note(); return f.apply(this, a); };
    }
  }
  // A page whose program draws in a worker (to an OffscreenCanvas): the same
  // calls there, noted first in the worker, on the page's clock.
  const Worker = window.Worker;
  if (Worker && typeof OffscreenCanvasRenderingContext2D === 'function') {
    const inWorker = () => {
      const proto = OffscreenCanvasRenderingContext2D.prototype;
      let said = false;
      for (const m of ['putImageData', 'drawImage', 'fillRect', 'fill', 'stroke', 'fillText']) {
        const f = proto[m];
        proto[m] = function (...a) {
          if (!said) postMessage({ firstDraw: performance.timeOrigin + performance.now() });
          said = true;
          return f.apply(this, a);
        };
      }
    };
    window.Worker = function (url, options) {
      const first = `(${inWorker})();importScripts(${JSON.stringify(new URL(url, location.href).href)});`;
      const w = new Worker(URL.createObjectURL(new Blob([first], { type: 'text/javascript' })), options);
      w.addEventListener('message', (e) => {
        if (e.data && e.data.firstDraw && window.__firstDraw === null) window.__firstDraw = e.data.firstDraw - performance.timeOrigin;
      });
      return w;
    };
  }
  // The parser's own insertions are the page, not a drawn frame.
  new MutationObserver((changes) => {
    if (changes.some((c) => c.target instanceof SVGElement && (c.type !== 'childList' || document.readyState !== 'loading'))) note();
  }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
};

// Every process below ours: the browser and all its helpers.
function browserPids() {
  const parent = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone meanwhile */ }
  }
  const mine = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) if (mine.has(ppid) && !mine.has(pid)) { mine.add(pid); grew = true; }
  }
  mine.delete(process.pid);
  return [...mine];
}

function readOr(file, fallback) {
  try { return fs.readFileSync(file, 'utf8'); } catch (e) { return fallback; }
}

// CPU seconds of the browser's processes (the living ones: a helper that
// ends within a window takes its time with it, which errs low).
function browserCpu() {
  let ticks = 0;
  for (const pid of browserPids()) {
    const stat = readOr(`/proc/${pid}/stat`, '');
    if (!stat) continue;
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    ticks += Number(f[11]) + Number(f[12]);
  }
  return ticks / CLOCK_TICK;
}

// Each thread's CPU time in ns, the scheduler's own count, named by its
// process's kind and its own name ("gpu-process: VizCompositorTh"; a
// process's first thread is its "main").
function browserThreads() {
  const out = new Map();
  for (const pid of browserPids()) {
    const kind = (/--type=([\w-]+)/.exec(readOr(`/proc/${pid}/cmdline`, '')) || [null, 'browser'])[1];
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch (e) { continue; }
    for (const tid of tasks) {
      const ns = Number(readOr(`/proc/${pid}/task/${tid}/schedstat`, '0').split(' ')[0]);
      const name = tid === String(pid) ? 'main' : readOr(`/proc/${pid}/task/${tid}/comm`, '?').trim();
      out.set(`${pid}/${tid}`, { group: `${kind}: ${name}`, ns });
    }
  }
  return out;
}

// The threads' shares of a core between two counts, by group, largest first.
function threadShares(before, after, s) {
  const by = new Map();
  for (const [id, t] of after) {
    const ns = t.ns - (before.has(id) ? before.get(id).ns : 0);
    by.set(t.group, (by.get(t.group) || 0) + ns / s / 1e7);
  }
  return [...by].sort((a, b) => b[1] - a[1]);
}

function browserPss() {
  let kb = 0;
  for (const pid of browserPids()) {
    const m = /^Pss:\s+(\d+)/m.exec(readOr(`/proc/${pid}/smaps_rollup`, ''));
    if (m) kb += Number(m[1]);
  }
  return kb * 1024;
}

// Files of a folder and its subfolders, with their sizes raw and gzipped.
function files(dir, sub = '') {
  return fs.readdirSync(path.join(dir, sub), { withFileTypes: true }).flatMap((e) => {
    const rel = path.join(sub, e.name);
    if (e.isDirectory()) return files(dir, rel);
    const data = fs.readFileSync(path.join(dir, rel));
    return [{ file: rel, raw: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length }];
  });
}

// The scripts written in a page itself (not those it loads by address), as
// one more "file" of scripts: their text raw and gzipped.
function inlineScripts(dir, name) {
  const html = readOr(path.join(dir, name), '');
  const text = [...html.matchAll(/<script(?![^>]*\bsrc=)[^>]*>([\s\S]*?)<\/script>/g)].map((m) => m[1]).join('\n');
  return { file: `${name}, its scripts`, raw: Buffer.byteLength(text), gzip: zlib.gzipSync(text, { level: 9 }).length };
}

// The main thread's busy share and the browser's CPU over ms, both in % of a core.
async function window_(cdp, page, ms) {
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const b0 = await busy(), c0 = browserCpu(), th0 = browserThreads(), t0 = Date.now();
  await page.waitForTimeout(ms);
  const b1 = await busy(), c1 = browserCpu(), th1 = browserThreads(), s = (Date.now() - t0) / 1000;
  return { busy: (b1 - b0) / s * 100, cpu: (c1 - c0) / s * 100, threads: threadShares(th0, th1, s) };
}

// The browser's memory with one blank page open.
async function blankPss(browser) {
  const page = await browser.newPage();
  await page.goto('about:blank');
  await page.waitForTimeout(1000);
  const pss = browserPss();
  await page.close();
  return pss;
}

async function startRun(page) {
  // SINOSTRA: leave the title, then CONTINUE (x 592, y 274 of 640x480).
  await page.keyboard.press('Space');
  await page.waitForTimeout(500);
  const b = await page.locator('#ecran').boundingBox();
  await page.mouse.click(b.x + 592.5 * b.width / 640, b.y + 274.5 * b.height / 480);
  await page.mouse.move(b.x + 10, b.y + b.height - 10);
  await page.waitForTimeout(500);
}

async function measure(browser, site, seconds) {
  const [dir, name = 'index.html'] = site.split(':');
  const server = await start(dir, 0);
  const out = { site: `${dir} (${name})`, files: files(dir), inline: inlineScripts(dir, name.split('?')[0]),
    bytes: 0, requests: 0 };
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    cdp.on('Network.loadingFinished', (e) => { out.bytes += e.encodedDataLength; out.requests++; });
    await cdp.send('Performance.enable');
    await page.addInitScript(FIRST_DRAW);
    await page.goto(`http://127.0.0.1:${server.address().port}/${name}`, { waitUntil: 'load' });
    // The browser reports the first paint once that frame is on screen, which
    // on a loaded machine can come after the page's first draw: wait for both.
    await page.waitForFunction(() => window.__firstDraw !== null &&
      performance.getEntriesByType('paint').length === 2, null, { timeout: 5000 }).catch(() => {});
    const count = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    out.layouts = await count('LayoutCount');
    out.styles = await count('RecalcStyleCount');
    const t = await page.evaluate(() => {
      const paint = (name) => {
        const p = performance.getEntriesByType('paint').find((e) => e.name === name);
        return p ? p.startTime : null;
      };
      return { paint: paint('first-paint'), contentful: paint('first-contentful-paint'), draw: window.__firstDraw };
    });
    out.firstPaint = t.paint;
    out.firstContentfulPaint = t.contentful;
    out.firstDraw = t.draw;
    await page.waitForTimeout(1000);
    out.idle = await window_(cdp, page, seconds * 1000);
    out.animatesFromLoad = !(await page.locator('#ecran').count());
    if (!out.animatesFromLoad) {
      await startRun(page);
      out.running = await window_(cdp, page, seconds * 1000);
    } else {
      out.running = out.idle;
    }
    out.pss = browserPss();
  } finally {
    await context.close();
    server.close();
  }
  return out;
}

const ms = (v) => (v === null ? 'none' : `${v.toFixed(0)} ms`);

function report(r, seconds) {
  console.log(r.site);
  const code = scripts(r);
  for (const f of code) console.log(`  ${f.file}: ${f.raw} bytes, ${f.gzip} gzipped`);
  const gz = code.reduce((a, f) => a + f.gzip, 0);
  console.log(`  scripts together: ${code.reduce((a, f) => a + f.raw, 0)} bytes, ${(gz / 1024).toFixed(1)} KB gzipped`);
  console.log(`  transferred: ${r.bytes} bytes in ${r.requests} requests`);
  console.log(`  page load to the first paint: ${ms(r.firstPaint)}; to the first contentful paint: ` +
    `${ms(r.firstContentfulPaint)}; to the first drawn frame: ${ms(r.firstDraw)}`);
  console.log(`  by then: ${r.layouts} layouts, ${r.styles} style recalculations`);
  const w = (x) => `main thread ${x.busy.toFixed(2)} % busy, browser processes ${x.cpu.toFixed(1)} % of a core`;
  console.log(`  idle, ${seconds} s: ${w(r.idle)}`);
  console.log(`  running, ${seconds} s: ${r.animatesFromLoad ? 'animates from load, the same window as idle' : w(r.running)}`);
  console.log(`  running, the busiest threads: ${r.running.threads.slice(0, 6).map(([g, v]) => `${g} ${v.toFixed(1)} %`).join(', ')}`);
  const mb = (v) => (v / 1048576).toFixed(1);
  console.log(`  memory above a blank page: ${mb(r.memory)} MB (proportional set size; the blank page moved ${mb(r.memoryNoise)} MB meanwhile)`);
}

async function main() {
  const args = process.argv.slice(2);
  let seconds = 10, rounds = 1;
  const sites = [];
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--seconds') seconds = Number(args[++i]);
    else if (args[i] === '--rounds') rounds = Number(args[++i]);
    else sites.push(args[i]);
  }
  if (!sites.length) sites.push(path.join(ROOT, 'build-web/www'));
  const results = sites.map(() => []);
  for (let round = 0; round < rounds; round++) {
    const order = sites.map((s, i) => i);
    if (round % 2) order.reverse();
    for (const i of order) {
      const r = await measureAlone(sites[i], seconds);
      results[i].push(r);
      if (rounds > 1) console.log(`round ${round + 1}, ${r.site}: ${oneLine(r)}`);
      else report(r, seconds);
    }
  }
  if (rounds > 1) table(sites, results);
}

// The threads where a run's time goes: the GPU process's compositing (in
// software without a GPU), the page's renderer's main thread, its
// compositor and its workers' threads.
const THREADS = ['gpu-process: VizCompositorTh', 'renderer: main', 'renderer: Compositor', 'renderer: DedicatedWorker'];
const thread = (r, group) => {
  const t = r.running.threads.find(([g]) => g === group);
  return t ? t[1] : 0;
};

// The figures side by side: what each is, and how it is found in a result.
const FIGURES = [
  ['first drawn frame, ms', (r) => r.firstDraw],
  ['first contentful paint, ms', (r) => r.firstContentfulPaint],
  ['first paint, ms', (r) => r.firstPaint],
  ['layouts by the first frame', (r) => r.layouts],
  ['style recalculations by then', (r) => r.styles],
  ['running: main thread busy, %', (r) => r.running.busy],
  ['running: all processes, % of a core', (r) => r.running.cpu],
  ...THREADS.map((g) => [`running: ${g}, %`, (r) => thread(r, g)]),
  ['idle: main thread busy, %', (r) => r.idle.busy],
  ['idle: all processes, % of a core', (r) => r.idle.cpu],
  ['bytes transferred', (r) => r.bytes],
  ['scripts and WebAssembly, KiB gzipped', (r) => codeGzip(r) / 1024],
];

// The scripts and WebAssembly files, and the page's own scripts.
function scripts(r) {
  return r.files.filter((f) => /\.(wasm|js)$/.test(f.file)).concat(r.inline.raw ? [r.inline] : []);
}

function codeGzip(r) {
  return scripts(r).reduce((a, f) => a + f.gzip, 0);
}

function median(xs) {
  const v = xs.filter((x) => x !== null && Number.isFinite(x)).sort((a, b) => a - b);
  if (!v.length) return null;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

const fixed = (v) => (v === null ? '-' : Math.abs(v) >= 100 ? v.toFixed(0) : v.toFixed(2));

function oneLine(r) {
  return `draw ${ms(r.firstDraw)}, FCP ${ms(r.firstContentfulPaint)}, ${r.layouts} layouts; running ` +
    `${r.running.busy.toFixed(2)} % / ${r.running.cpu.toFixed(1)} %; idle ${r.idle.busy.toFixed(2)} % / ` +
    `${r.idle.cpu.toFixed(1)} %; ${r.bytes} bytes`;
}

// Each figure's median over the rounds, and beside the first folder's the
// median of the round-by-round ratios to it.
function table(sites, results) {
  console.log(`\nmedians over ${results[0].length} rounds; (x) the median of the ratios to the first, round by round`);
  sites.forEach((s, i) => console.log(`  [${i + 1}] ${s}`));
  console.log(['figure'.padEnd(40)].concat(sites.map((s, i) => `[${i + 1}]`.padStart(18))).join(''));
  for (const [name, get] of FIGURES) {
    const cells = results.map((rs, i) => {
      const m = fixed(median(rs.map(get)));
      if (i === 0) return m.padStart(18);
      const ratio = median(rs.map((r, k) => {
        const base = get(results[0][k]);
        return base ? get(r) / base : null;
      }));
      return `${m} (${ratio === null ? '-' : ratio.toFixed(2)})`.padStart(18);
    });
    console.log(name.padEnd(40) + cells.join(''));
  }
}

// In a browser of its own (the helpers of the pages before would be counted
// too), beside a blank page in the same browser before and after: the
// proportional sizes share pages with every other browser on the machine, and
// the two blanks' difference says how much that moved meanwhile.
async function measureAlone(site, seconds) {
  const browser = await launch();
  try {
    const before = await blankPss(browser);
    const r = await measure(browser, site, seconds);
    const after = await blankPss(browser);
    r.memory = r.pss - (before + after) / 2;
    r.memoryNoise = Math.abs(after - before);
    return r;
  } finally {
    await browser.close();
  }
}

function launch() {
  return chromium.launch({ executablePath: execSync('command -v chromium').toString().trim(), headless: true });
}

module.exports = { measureAlone, inlineScripts };

if (require.main === module) main().catch((e) => { console.error(e); process.exit(1); });
