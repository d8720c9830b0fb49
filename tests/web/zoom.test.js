// The page as a low-vision student sees it, in headless Chromium: node
// zoom.test.js WWW_DIR. A 1280x800 screen zoomed to 100, 200, 300 and 400 %
// (a viewport of 1280/z x 800/z CSS pixels, z device pixels to one), a phone
// 320 CSS pixels wide, and WCAG's text spacing at 200 %: the picture keeps a
// usable size, the page scrolls, nothing is cut or laid over anything else.
'use strict';
const assert = require('assert');
const path = require('path');
const { runTests } = require('./runner');

const { WWW } = require('./build');
const SHOTS = path.join(WWW, '..', 'shots');
const STEP_MS = 10000;
const RUN_MS = 180000;
const SCREEN = { width: 1280, height: 800 };
// WCAG 1.4.12's spacing, as its own understanding document states it.
const SPACING = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; } ' +
  'p { margin-bottom: 2em !important; }';

async function open(browser, url, viewport, scale, locale) {
  const context = await browser.newContext({ locale, viewport, deviceScaleFactor: scale });
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.setDefaultTimeout(STEP_MS);
  await page.goto(url);
  await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350 && Module.describe &&
    Module.describe()[0] === 1);
  return page;
}

// The main screen with the measure on, so that every box the page has is shown.
async function everything(page) {
  await page.focus('#ecran');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => ecran.height === 480);
  await page.focus('#mesurer');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module.readout() && !document.getElementById('lecture').hidden);
  // A step and a marker: the readout's three lines (the cursor, the marker, the theory).
  await page.focus('#b-pas');
  await page.keyboard.press('Enter');
  await page.focus('#ecran');
  await page.keyboard.press('Alt+r');
  for (let i = 0; i < 40; i++) await page.keyboard.press('Shift+ArrowLeft');
  await page.waitForFunction(() => Module.readout().trim().split('\n').length >= 3);
  await page.waitForTimeout(100);
}

// What the user can see of the page: every box, its own size against its
// content's, and whether it is drawn over another.
const boxes = (page) => page.evaluate(() => {
  const seen = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden' &&
    !e.closest('.lu, dialog:not([open])');
  const pick = '#aide, #touches, #lecture, #cadre, #commandes button, #cote > button, #parametres input, ' +
    '#parametres th, #apropos summary, #legende';
  const out = [];
  document.querySelectorAll(pick).forEach((e) => {
    if (!seen(e)) return;
    const r = e.getBoundingClientRect();
    out.push({ id: e.id || e.textContent.trim().slice(0, 12), x: r.left + scrollX, y: r.top + scrollY, w: r.width,
      h: r.height, cut: e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1 });
  });
  // The panel scrolls up and down when it must, never sideways: what is wider than it is cut off.
  const cote = document.getElementById('cote');
  return { out, pageW: document.documentElement.scrollWidth, viewW: innerWidth, panelCut: cote.scrollWidth > cote.clientWidth + 1,
    canvas: ecran.getBoundingClientRect().width, scrolls: getComputedStyle(document.body).overflowY };
});

function checkBoxes(b, label) {
  for (const e of b.out) assert(!e.cut, `${label}: ${e.id} is cut (its text does not fit its box)`);
  const over = (p, q) => p.x < q.x + q.w - 1 && q.x < p.x + p.w - 1 && p.y < q.y + q.h - 1 && q.y < p.y + p.h - 1;
  for (let i = 0; i < b.out.length; i++) {
    for (let j = i + 1; j < b.out.length; j++)
      assert(!over(b.out[i], b.out[j]), `${label}: ${b.out[i].id} and ${b.out[j].id} overlap`);
  }
  assert(!b.panelCut, `${label}: the panel cuts off what is wider than itself`);
  assert(b.pageW <= b.viewW + 1, `${label}: the page is ${b.pageW} px wide in a ${b.viewW} px window (it scrolls sideways)`);
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('zoom 100 to 400 %: the picture at least as large as at 100 % (or the window\'s width), nothing cut', async (browser, url) => {
  let at100 = 0;
  for (const zoom of [1, 2, 3, 4]) {
    const viewport = { width: Math.floor(SCREEN.width / zoom), height: Math.floor(SCREEN.height / zoom) };
    const page = await open(browser, url, viewport, zoom, 'fr-FR');
    await everything(page);
    const b = await boxes(page);
    const label = `${zoom * 100} %`;
    // In device pixels: the picture grows with the zoom, or takes the whole width it is given.
    const device = b.canvas * zoom;
    if (zoom === 1) at100 = device;
    const wide = (viewport.width - 30) * zoom;
    assert(device >= Math.min(at100, wide) - 1, `${label}: the picture is ${device} device px wide, ${at100} at 100 %`);
    checkBoxes(b, label);
    await page.screenshot({ path: path.join(SHOTS, `zoom-${zoom * 100}.png`), fullPage: true });
    // What lies below the window is reached by scrolling.
    const end = await page.evaluate(() => {
      window.scrollTo(0, document.documentElement.scrollHeight);
      const r = document.getElementById('apropos').getBoundingClientRect();
      return r.bottom <= innerHeight + 1 && r.top >= 0;
    });
    assert(end, `${label}: the end of the page cannot be scrolled to`);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  }
});

test('320 CSS px: the panel flows under the picture, nothing cut or overlapping, in French and English', async (browser, url) => {
  for (const locale of ['fr-FR', 'en-GB']) {
    const page = await open(browser, url, { width: 320, height: 256 }, 1, locale);
    await everything(page);
    const b = await boxes(page);
    assert(b.canvas >= 320 - 30, `${locale}: the picture is ${b.canvas} px wide at 320`);
    const canvas = b.out.find((e) => e.id === 'cadre');
    const pas = b.out.find((e) => e.id === 'b-pas');
    assert(pas.y >= canvas.y + canvas.h - 1, `${locale}: the buttons are not under the picture`);
    checkBoxes(b, `320 px ${locale}`);
    await page.screenshot({ path: path.join(SHOTS, `width-320-${locale}.png`), fullPage: true });
    await page.context().close();
  }
});

test('text spacing at 200 %: the readout\'s lines and the buttons\' texts all show', async (browser, url) => {
  const page = await open(browser, url, { width: 640, height: 400 }, 2, 'fr-FR');
  await page.addStyleTag({ content: SPACING });
  await everything(page);
  const b = await boxes(page);
  checkBoxes(b, 'text spacing');
  const readout = b.out.find((e) => e.id === 'lecture');
  const canvas = b.out.find((e) => e.id === 'cadre');
  assert(readout.y + readout.h <= canvas.y + 1, 'text spacing: the readout runs under the picture');
  await page.screenshot({ path: path.join(SHOTS, 'text-spacing-200.png'), fullPage: true });
  await page.context().close();
});

async function main() {
  const failed = await runTests(WWW, tests, RUN_MS, 'zoom tests');
  console.log(`${tests.length - failed} of ${tests.length} zoom tests passed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => { console.error(e); process.exit(1); });
