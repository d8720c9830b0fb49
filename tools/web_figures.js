#!/usr/bin/env node
// Figures of web pages in headless Chromium: sizes of their .wasm and .js
// (raw and gzipped), time from page load to the first drawn frame, and the
// page's CPU while idle and, for SINOSTRA, while running, read from the
// browser's own performance metrics.
//
//   node tools/web_figures.js [--seconds N] [DIR[:PAGE] ...]
//
// Each DIR is a folder of static files served locally, PAGE the page in it
// (index.html by default); without any, build-web/www. Several can be given
// to measure another physics page beside ours in one run. Needs the web
// tests' playwright-core (tools/web.sh test installs it) and chromium on PATH.
'use strict';
const { execSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.join(__dirname, '..');
const { chromium } = require(path.join(ROOT, 'tests/web/node_modules/playwright-core'));
const { start } = require(path.join(ROOT, 'tests/web/server'));

const args = process.argv.slice(2);
let seconds = 10;
const sites = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else sites.push(args[i]);
}
if (!sites.length) sites.push(path.join(ROOT, 'build-web/www'));

// Before any script of the page: note when a canvas is first drawn on.
const FIRST_DRAW = () => {
  window.__firstDraw = null;
  const note = () => { if (window.__firstDraw === null) window.__firstDraw = performance.now(); };
  for (const m of ['putImageData', 'drawImage', 'fillRect', 'fill', 'stroke', 'fillText']) {
    const f = CanvasRenderingContext2D.prototype[m];
    CanvasRenderingContext2D.prototype[m] = function (...a) { note(); return f.apply(this, a); };
  }
};

function sizes(dir) {
  return fs.readdirSync(dir).filter((f) => /\.(wasm|js)$/.test(f)).map((f) => {
    const data = fs.readFileSync(path.join(dir, f));
    return { file: f, raw: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length };
  });
}

async function busyShare(cdp, page, ms) {
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const b0 = await busy(), t0 = Date.now();
  await page.waitForTimeout(ms);
  return (await busy() - b0) / ((Date.now() - t0) / 1000) * 100;
}

async function measure(browser, site) {
  const [dir, name = 'index.html'] = site.split(':');
  const server = await start(dir, 0);
  const out = { site: `${dir} (${name})`, files: sizes(dir) };
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.addInitScript(FIRST_DRAW);
    await page.goto(`http://127.0.0.1:${server.address().port}/${name}`);
    await page.waitForFunction(() => window.__firstDraw !== null, null, { timeout: 30000 });
    out.firstDraw = await page.evaluate(() => window.__firstDraw);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.waitForTimeout(1000);
    out.idle = await busyShare(cdp, page, seconds * 1000);
    if (await page.locator('#ecran').count()) {
      // SINOSTRA: leave the title, then CONTINUE (x 592, y 274 of 640x480).
      await page.keyboard.press('Space');
      await page.waitForTimeout(500);
      const b = await page.locator('#ecran').boundingBox();
      await page.mouse.click(b.x + 592.5 * b.width / 640, b.y + 274.5 * b.height / 480);
      await page.mouse.move(b.x + 10, b.y + b.height - 10);
      await page.waitForTimeout(500);
      out.running = await busyShare(cdp, page, seconds * 1000);
    }
  } finally {
    server.close();
  }
  return out;
}

async function main() {
  const browser = await chromium.launch({ executablePath: execSync('command -v chromium').toString().trim(), headless: true });
  try {
    for (const site of sites) {
      const r = await measure(browser, site);
      console.log(r.site);
      let raw = 0, gz = 0;
      for (const f of r.files) {
        console.log(`  ${f.file}: ${f.raw} bytes, ${f.gzip} gzipped`);
        raw += f.raw;
        gz += f.gzip;
      }
      console.log(`  together: ${raw} bytes, ${(gz / 1024).toFixed(1)} KB gzipped (target < 200 KB)`);
      console.log(`  page load to the first drawn frame: ${r.firstDraw.toFixed(0)} ms`);
      console.log(`  idle: the page keeps the browser ${r.idle.toFixed(2)} % busy over ${seconds} s`);
      if (r.running !== undefined) console.log(`  continuous run: ${r.running.toFixed(1)} % busy`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
