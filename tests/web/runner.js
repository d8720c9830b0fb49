// What the browser tests share: running them one after the other in one
// headless Chromium, with a folder served on a free port, and reading a PNG.
'use strict';
const { execSync } = require('child_process');
const fs = require('fs');
const { chromium } = require('playwright-core');
const { start } = require('./server');

const launch = () => chromium.launch({
  executablePath: execSync('command -v chromium').toString().trim(), headless: true, timeout: 30000,
});

// Each test is { name, fn(browser, url) }. Resolves with the number that
// failed; a run over limitMs ends the process.
async function runTests(www, tests, limitMs, what) {
  const server = await start(www, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const watchdog = setTimeout(() => { console.error(`${what}: over time`); process.exit(1); }, limitMs);
  let failed = 0;
  try {
    for (const t of tests) {
      const t0 = Date.now();
      try {
        await t.fn(browser, url);
        console.log(`ok   ${t.name} (${Date.now() - t0} ms)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${t.name}\n     ${e.stack || e}`);
      }
    }
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    server.close();
  }
  return failed;
}

// The pixels of a PNG file as [r, g, b], row after row, decoded by the page's browser.
async function pngPixels(page, file) {
  const b64 = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    c.getContext('2d').drawImage(img, 0, 0);
    const d = c.getContext('2d').getImageData(0, 0, img.width, img.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s);
  }, fs.readFileSync(file).toString('base64'));
  const d = Buffer.from(b64, 'base64');
  const out = [];
  for (let i = 0; i < d.length; i += 4) out.push([d[i], d[i + 1], d[i + 2]]);
  return out;
}

// Resolves with check()'s first true value, polled, or fails after ms (10 s).
async function until(page, what, check, ms = 10000) {
  const end = Date.now() + ms;
  let last;
  while (!(last = await check())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(30);
  }
  return last;
}

module.exports = { runTests, launch, pngPixels, until };
