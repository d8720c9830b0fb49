// End-to-end tests of the page in headless Chromium: node page.test.js WWW_DIR.
// The program is driven as a user would, through the page's own pointer, key
// and touch events; what it draws is read back from the canvas.
'use strict';
const assert = require('assert');
const { execSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { start } = require('./server');
const { runTests, pngPixels } = require('./runner');

const { WWW, NATIVE, SOURCE, VERSION, LESSONS } = require('./build');
const SINGLE = process.argv[3] && path.resolve(process.argv[3]);
const SHOTS = path.join(WWW, '..', 'shots');
const STEP_MS = 10000;            // the longest any one reaction may take
const RUN_MS = 300000;            // the whole run

const BLACK = [0, 0, 0];
const GREY = [170, 170, 170];
const RED = [170, 0, 0];
const CURSOR_LINES = [[48, 108], [129, 189], [210, 270], [292, 472]];
const QUITTER = [592, 184], PAS = [592, 244];

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// The canvas's pixels in a rectangle, row after row, as [r, g, b] (they cross
// over as one base64 string: large arrays are slow to hand over).
async function pixels(page, x, y, w, h) {
  const b64 = await page.evaluate(([x0, y0, w0, h0]) => {
    const d = Module.screenPixels(x0, y0, w0, h0);
    let s = '';
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s);
  }, [x, y, w, h]);
  const d = Buffer.from(b64, 'base64');
  const out = [];
  for (let i = 0; i < d.length; i += 4) out.push([d[i], d[i + 1], d[i + 2]]);
  return out;
}
const column = (page, x, y0, y1) => pixels(page, x, y0, 1, y1 - y0 + 1);
const row = (page, y, x0, x1) => pixels(page, x0, y, x1 - x0 + 1, 1);

// Waits until check() holds, for at most STEP_MS.
async function waitPixels(page, what, check) {
  const until = Date.now() + STEP_MS;
  for (;;) {
    if (await check()) return;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}

// Screen pixel (x, y) of the current mode to the page, at the pixel's middle.
async function toPage(page, x, y) {
  const b = await page.locator('#ecran').boundingBox();
  const [w, h] = await page.evaluate(() => [ecran.width, ecran.height]);
  return [b.x + (x + 0.5) * b.width / w, b.y + (y + 0.5) * b.height / h];
}
async function moveTo(page, x, y, steps = 1) {
  const [px, py] = await toPage(page, x, y);
  await page.mouse.move(px, py, { steps });
}
async function clickAt(page, x, y) {
  await moveTo(page, x, y);
  await page.mouse.down();
  await page.mouse.up();
}

async function mode(page) { return page.evaluate(() => [ecran.width, ecran.height]); }

// The canvas is the largest 4:3 picture that fits, clear of the text and buttons.
async function checkLayout(page, label) {
  const vp = page.viewportSize();
  const c = await page.locator('#ecran').boundingBox();
  const text = await page.locator('#aide').boundingBox();
  const side = await page.locator('#cote').boundingBox();
  const lost = await page.locator('#pertes').boundingBox();    // null unless a feature is lost
  assert(Math.abs(c.width * 3 - c.height * 4) <= 4, `${label}: ${c.width}x${c.height} is not 4:3`);
  assert(c.x >= 0 && c.y >= 0 && c.x + c.width <= vp.width && c.y + c.height <= vp.height, `${label}: canvas off the window`);
  const apart = (a, b) => a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
  assert(apart(c, text), `${label}: the text covers the canvas`);
  assert(apart(c, side), `${label}: the buttons cover the canvas`);
  if (lost) assert(apart(c, lost), `${label}: the line of losses covers the canvas`);
  // Largest: it reaches the window's edge (less the page's margins) one way or the other.
  const beside = side.x >= c.x + c.width;
  const spareW = vp.width - c.width - (beside ? side.width + 10 : 0);
  const spareH = vp.height - text.height - (lost ? lost.height : 0) - c.height - (beside ? 0 : side.height + 10);
  assert(Math.min(spareW, spareH) <= 24, `${label}: ${c.width}x${c.height} leaves room to grow in ${vp.width}x${vp.height}`);
  const style = await page.evaluate(() => getComputedStyle(ecran).imageRendering);
  assert.strictEqual(style, 'pixelated');
  return c;
}

// The page's own texts are French unless a test asks for another language.
async function openPage(browser, url, options) {
  const context = await browser.newContext(Object.assign({ locale: 'fr-FR' }, options));
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(`${m.text()} ${m.location().url}`); });
  page.setDefaultTimeout(STEP_MS);
  await page.goto(url);
  await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
  // The title is drawn once the program runs: its background is white.
  await waitPixels(page, 'the title screen', async () => same((await pixels(page, 320, 2, 1, 1))[0], [255, 255, 255]));
  return page;
}

async function leaveTitle(page) {
  await page.focus('#ecran');        // a control with the focus keeps its keys
  await page.keyboard.press('Space');
  await page.waitForFunction(() => ecran.height === 480);
  await waitPixels(page, 'the main screen', async () => same((await pixels(page, 300, 40, 1, 1))[0], GREY));
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('title, one step, slider, typed period, view switch, quit', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1280, height: 800 } });
  const title = await checkLayout(page, 'title 1280x800');
  await page.screenshot({ path: path.join(SHOTS, 'title-1280x800.png') });
  await leaveTitle(page);
  const main = await checkLayout(page, 'main 1280x800');
  assert.deepStrictEqual([main.width, main.height], [title.width, title.height], 'both modes fill the same picture');

  // One step: the cursor lines at x 16, and nothing at x 17 but the axes.
  const before = await column(page, 16, 48, 108);
  assert(!before.every((p) => same(p, BLACK)), 'the cursor line is there before the step');
  await clickAt(page, ...PAS);
  await waitPixels(page, 'the first step', async () => (await column(page, 16, 48, 108)).every((p) => same(p, BLACK)));
  for (const [y0, y1] of CURSOR_LINES) {
    const at16 = await column(page, 16, y0, y1);
    const at17 = await column(page, 17, y0, y1);
    const at30 = await column(page, 30, y0, y1);
    assert(at16.every((p) => same(p, BLACK)), `x 16, y ${y0}..${y1}: not all black`);
    // At x 17 only the horizontal axes, which cross x 30 too, may be black.
    at17.forEach((p, i) => assert(!same(p, BLACK) || same(at30[i], BLACK), `x 17, y ${y0 + i} is black`));
    assert(at17.filter((p) => same(p, BLACK)).length <= 2, `x 17, y ${y0}..${y1}: more than the axis`);
  }

  // The amplitude slider of oscillation 1: drag from y 70 to y 55, value 78 - 55.
  await moveTo(page, 432, 70);
  await page.mouse.down();
  await moveTo(page, 432, 62, 4);
  await moveTo(page, 432, 55, 4);
  // As a user does: the button let go once the bar shows the place. A
  // release read in the same poll as the last move ends the drag before it.
  await waitPixels(page, 'the bar following the drag', async () => {
    const [above, at] = await column(page, 427, 54, 55);
    return !same(above, RED) && same(at, RED);
  });
  await page.mouse.up();
  const value = 78 - 55;
  await waitPixels(page, 'the amplitude bar', async () => !same((await column(page, 427, 78 - value - 1, 78 - value - 1))[0], RED));
  const bar = await column(page, 427, 48, 78);
  bar.forEach((p, i) => {
    const y = 48 + i;
    if (y >= 78 - value) assert(same(p, RED), `amplitude bar at y ${y} is ${p}, not red`);
    else assert(!same(p, RED), `amplitude bar above its value at y ${y}`);
  });

  // The period of oscillation 1 through the on-screen keypad.
  const track = async () => (await row(page, 118, 15, 420)).findIndex((p) => !same(p, RED));
  const before_track = await track();
  assert(before_track > 5, 'the period track is not red');
  assert(!(await page.locator('#pave').isVisible()), 'the keypad shows before an entry');
  await clickAt(page, 460, 118);
  await page.locator('#pave').waitFor({ state: 'visible' });
  await moveTo(page, 620, 450);
  await page.screenshot({ path: path.join(SHOTS, 'keypad-1280x800.png') });
  const period = 75;
  for (const d of String(period)) await page.locator('#pave button', { hasText: new RegExp(`^${d}$`) }).click();
  await page.locator('#pave button', { hasText: 'Entrée' }).click();
  await page.locator('#pave').waitFor({ state: 'hidden' });
  await waitPixels(page, 'the period track', async () => (await track()) !== before_track);
  assert.strictEqual(await track(), period + 1, 'the track is not red from x 15 to 15 + period');

  // Any key: the upper area shows only the axis of the enlarged phasor view.
  const upper = async () => pixels(page, 10, 32, 471, 254);
  assert((await upper()).some((p) => same(p, RED)), 'the traces view has no red');
  await page.keyboard.press('v');
  await waitPixels(page, 'the phasor view', async () => !(await upper()).some((p) => same(p, RED)));
  (await upper()).forEach((p, i) => {
    const x = 10 + (i % 471), y = 32 + Math.floor(i / 471);
    const axis = (y === 159 && x <= 420) || (x === 215 && Math.abs(y - 159) <= 4) ||
      (x >= 416 && x <= 420 && Math.abs(y - 159) === 420 - x);
    if (!same(p, axis ? BLACK : GREY)) assert.fail(`phasor view at ${x},${y} is ${p}`);
  });

  await page.screenshot({ path: path.join(SHOTS, 'main-1280x800.png') });
  await page.setViewportSize({ width: 700, height: 900 });
  await page.waitForTimeout(200);
  await checkLayout(page, 'main 700x900');
  await page.screenshot({ path: path.join(SHOTS, 'main-700x900.png') });

  await clickAt(page, ...QUITTER);
  await page.getByText('Programme terminé').waitFor({ state: 'visible' });
  assert(await page.getByRole('button', { name: 'Recommencer' }).isVisible());
  assert(!(await page.locator('#ecran').isVisible()), 'the canvas stays after the end');
  await page.screenshot({ path: path.join(SHOTS, 'quit-700x900.png') });
  assert.deepStrictEqual(page.errors, []);
  await page.getByRole('button', { name: 'Recommencer' }).click();
  await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
  assert(await page.locator('#ecran').isVisible(), 'no canvas after starting again');
  await page.context().close();
});

test('mouse: the right button leaves the title, no context menu, exact positions', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1024, height: 768 } });
  await page.evaluate(() => {
    window.menus = [];
    window.addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented));
  });
  await moveTo(page, 320, 175);
  await page.mouse.down({ button: 'right' });
  await page.mouse.up({ button: 'right' });
  await page.waitForFunction(() => ecran.height === 480);
  assert.deepStrictEqual(await page.evaluate(() => window.menus), [true]);
  // The program's cursor is drawn where the pointer is; the system pointer is hidden.
  await moveTo(page, 300, 400);
  await waitPixels(page, 'the cursor', async () => same((await pixels(page, 300, 400, 1, 1))[0], BLACK) &&
    same((await pixels(page, 302, 404, 1, 1))[0], [255, 255, 255]));
  assert.strictEqual(await page.evaluate(() => getComputedStyle(ecran).cursor), 'none');
  // Pointer positions map exactly at a fractional scale: the arrow's tip is
  // on the pixel aimed at, in the empty grey of the lower phasor diagram.
  for (let i = 0; i < 12; i++) {
    const x = 450 + i * 7, y = 300 + i * 5;
    await moveTo(page, x, y);
    const at = async (dx, dy) => (await pixels(page, x + dx, y + dy, 1, 1))[0];
    await waitPixels(page, `the cursor at ${x},${y}`, async () => same(await at(0, 0), BLACK) &&
      same(await at(1, 1), BLACK) && same(await at(-1, 0), GREY) && same(await at(0, -1), GREY) &&
      same(await at(1, 0), GREY));
  }
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('keys: the program codes and the browser keeps its shortcuts', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1024, height: 768 } });
  const codes = await page.evaluate(() => {
    const k = (key, mods = {}) => WEB.codes(Object.assign({ key }, mods));
    return {
      F1: k('F1'), F10: k('F10'), F11: k('F11'), F12: k('F12'), up: k('ArrowUp'), down: k('ArrowDown'),
      left: k('ArrowLeft'), right: k('ArrowRight'), home: k('Home'), end: k('End'), pgup: k('PageUp'),
      pgdn: k('PageDown'), ins: k('Insert'), del: k('Delete'), enter: k('Enter'), bs: k('Backspace'),
      tab: k('Tab'), esc: k('Escape'), a: k('a'), A: k('A', { shiftKey: true }), eacute: k('é'), euro: k('€'),
      shift: k('Shift'), dead: k('Dead'), ctrlC: k('c', { ctrlKey: true }), ctrlZ: k('Z', { ctrlKey: true, shiftKey: true }),
      altGr: k('@', { ctrlKey: true, altKey: true }), ctrl1: k('1', { ctrlKey: true }), meta: k('c', { metaKey: true }),
    };
  });
  assert.deepStrictEqual(codes, {
    F1: [0, 59], F10: [0, 68], F11: [0, 133], F12: [0, 134], up: [0, 72], down: [0, 80], left: [0, 75],
    right: [0, 77], home: [0, 71], end: [0, 79], pgup: [0, 73], pgdn: [0, 81], ins: [0, 82], del: [0, 83],
    enter: [13], bs: [8], tab: [], esc: [27], a: [97], A: [65], eacute: [233], euro: [], shift: [], dead: [],
    ctrlC: [3], ctrlZ: [26], altGr: [64], ctrl1: [], meta: [],
  });
  const prevented = await page.evaluate(() => {
    const out = {};
    for (const [name, init] of Object.entries({
      Backspace: { key: 'Backspace' }, Tab: { key: 'Tab' }, space: { key: ' ' }, ArrowDown: { key: 'ArrowDown' },
      F5: { key: 'F5' }, ctrlR: { key: 'r', ctrlKey: true }, ctrlW: { key: 'w', ctrlKey: true },
      ctrlTab: { key: 'Tab', ctrlKey: true }, a: { key: 'a' },
    })) {
      const e = new KeyboardEvent('keydown', Object.assign({ cancelable: true, bubbles: true }, init));
      ecran.dispatchEvent(e);
      out[name] = e.defaultPrevented;
    }
    return out;
  });
  assert.deepStrictEqual(prevented, {
    Backspace: true, Tab: false, space: true, ArrowDown: true, F5: false, ctrlR: false, ctrlW: false, ctrlTab: false, a: false,
  });
  // Those keys reached the program: the title is gone.
  await page.waitForFunction(() => ecran.height === 480);
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('touch: two fingers leave the title, a tap makes a step, the view button types a key', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 800, height: 1000 }, hasTouch: true, isMobile: true });
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
  });
  const a = await toPage(page, 200, 100), b = await toPage(page, 400, 200);
  await touch('touchStart', [a]);
  await touch('touchStart', [a, b]);
  await touch('touchEnd', []);
  await page.waitForFunction(() => ecran.height === 480);
  await waitPixels(page, 'the main screen', async () => same((await pixels(page, 300, 40, 1, 1))[0], GREY));
  await checkLayout(page, 'touch 800x1000');
  const pas = await toPage(page, ...PAS);
  await touch('touchStart', [pas]);
  await touch('touchEnd', []);
  await waitPixels(page, 'a step by touch', async () => (await column(page, 16, 292, 472)).every((p) => same(p, BLACK)));
  // The view button types a key: the upper area turns to the phasor view.
  await page.getByRole('button', { name: 'Changer de vue' }).tap();
  await waitPixels(page, 'the view button', async () => same((await pixels(page, 300, 159, 1, 1))[0], BLACK) &&
    !(await pixels(page, 10, 32, 471, 254)).some((p) => same(p, RED)));
  await page.screenshot({ path: path.join(SHOTS, 'touch-800x1000.png') });
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('pacing: an idle page costs nothing and answers a key at once', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1024, height: 768 } });
  await leaveTitle(page);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const b0 = await busy(), t0 = Date.now();
  await page.waitForTimeout(2000);
  const share = (await busy() - b0) / ((Date.now() - t0) / 1000);
  assert(share < 0.05, `the idle page keeps the browser ${Math.round(share * 100)}% busy`);
  // A key switches the view: the amplitude bar of oscillation 1 comes and goes.
  for (let i = 0; i < 4; i++) {
    const ms = await page.evaluate(() => new Promise((done) => {
      const probe = () => Module.screenPixels(427, 70, 1, 1).join();
      const before = probe(), t = performance.now();
      ecran.dispatchEvent(new KeyboardEvent('keydown', { key: 'v', bubbles: true }));
      const look = () => (probe() !== before || performance.now() - t > 2000 ? done(performance.now() - t) : setTimeout(look, 1));
      look();
    }));
    assert(ms < 100, `the view switched ${Math.round(ms)} ms after its key`);
  }
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('language: the page speaks French to French browsers, English to any other', async (browser, url) => {
  const cases = [
    ['fr-FR', 'fr', 'Commencer', 'Pavé numérique', /^SINOSTRA, composition de trois oscillations : PAS<>PAS fait un pas/],
    ['fr-CA', 'fr', 'Commencer', 'Pavé numérique', /^SINOSTRA, composition de trois oscillations/],
    ['en-GB', 'en', 'Start', 'Keypad', /^SINOSTRA, composition of three oscillations: PAS<>PAS makes one step/],
    ['de-DE', 'en', 'Start', 'Keypad', /^SINOSTRA, composition of three oscillations/],
  ];
  for (const [locale, lang, start, keypad, help] of cases) {
    const page = await openPage(browser, url, { locale, viewport: { width: 1024, height: 768 } });
    assert.strictEqual(await page.evaluate(() => document.documentElement.lang), lang, locale);
    assert.match(await page.locator('#aide').innerText(), help, locale);
    assert.strictEqual(await page.locator('#vue').innerText(), start, locale);
    assert.strictEqual(await page.locator('#son').innerText(), lang === 'fr' ? 'Son' : 'Sound', locale);
    assert.strictEqual(await page.locator('#pave').getAttribute('aria-label'), keypad, locale);
    // Every text the page shows has its line in every language.
    const missing = await page.evaluate(() => {
      const names = Array.from(document.querySelectorAll('[data-texte],[data-texte-label]'),
        (e) => e.dataset.texte || e.dataset.texteLabel);
      return Object.keys(TEXTS).flatMap((l) => names.concat(Object.keys(TEXTS.fr), Object.keys(TEXTS.en))
        .filter((n) => !filled(TEXTS[l][n])).map((n) => `${l}.${n}`));
      // A text, or a list of them (the rows of a table).
      function filled(t) { return Array.isArray(t) ? t.length > 0 && t.every(filled) : typeof t === 'string' && t !== ''; }
    });
    assert.deepStrictEqual(missing, [], 'texts without a translation');
    // The about text: the licence, with its link, and the fonts' acknowledgement.
    const about = page.locator('#apropos');
    assert(!(await about.getByRole('link').isVisible()), `${locale}: the about text starts closed`);
    await about.getByText(lang === 'fr' ? 'À propos' : 'About', { exact: true }).click();
    const licence = about.getByRole('link', { name: lang === 'fr' ? /GNU, version 3 ou ultérieure/ : /GNU General Public License, version 3 or later/ });
    assert.strictEqual(await licence.getAttribute('href'), 'https://www.gnu.org/licenses/gpl-3.0.html', locale);
    assert.match(await about.innerText(), lang === 'fr' ? /logiciel libre[^]*A\. V\. Hershey[^]*GNU Unifont/ : /free software[^]*Dr\. A\. V\. Hershey[^]*GNU Unifont/, locale);
    // The version the page runs, as the build gives it.
    assert.strictEqual(await page.locator('#version').innerText(), `Version ${VERSION}`, locale);
    if (locale === 'en-GB') {
      await leaveTitle(page);
      assert.strictEqual(await page.locator('#vue').innerText(), 'Change view');
      await clickAt(page, ...QUITTER);
      await page.getByText('Program ended').waitFor({ state: 'visible' });
      assert(await page.getByRole('button', { name: 'Start again' }).isVisible());
    }
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  }
});

// The service worker has taken the page over, its one cache filled.
async function takenOver(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: STEP_MS });
  return page.evaluate(() => caches.keys());
}
// The build's version of the page in folder dir, and the name of its cache
// when served at the address scope.
const VERSION_RE = /const CACHE = `\$\{SCOPE\}([^`]+)`;/;
const builtVersion = (dir) => VERSION_RE.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
const cacheName = (scope, version) => `sinostra ${scope} ${version}`;
// Deploys another build in dir: the worker's version and the page's title change.
function deployNext(dir, title) {
  const sw = path.join(dir, 'sw.js'), index = path.join(dir, 'index.html');
  const version = builtVersion(dir);
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(VERSION_RE, (m) => m.replace(version, `${version}-next`)));
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(/<title>[^<]*<\/title>/, `<title>${title}</title>`));
  return `${version}-next`;
}
// The line that says a new version waits, and its reload control.
const updateNote = (page) => page.getByRole('status').filter({ hasText: 'Une nouvelle version de SINOSTRA est prête.' });

test('offline: the installable page, once visited, runs with the network down', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1024, height: 768 } });
  const cdp = await page.context().newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepStrictEqual(manifest.errors, [], 'manifest errors');
  const m = JSON.parse(manifest.data);
  assert.strictEqual(m.name, 'SINOSTRA');
  // English first, French translated, as the page's own texts.
  assert.strictEqual(m.lang, 'en');
  assert.match(m.description, /^Composition of three/);
  assert.match(m.translations.fr.description, /^Composition de trois/);
  assert.strictEqual(m.display, 'standalone');
  assert.match(m.background_color, /^#[0-9a-f]{6}$/);
  assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
  for (const icon of m.icons) {
    const size = await page.evaluate((src) => new Promise((done) => {
      const img = new Image();
      img.onload = () => done(`${img.naturalWidth}x${img.naturalHeight}`);
      img.onerror = () => done('not loaded');
      img.src = src;
    }), icon.src);
    if (icon.sizes === 'any') assert.notStrictEqual(size, 'not loaded', icon.src);
    else assert.strictEqual(size, icon.sizes, icon.src);
  }
  assert.deepStrictEqual(await takenOver(page), [cacheName(url, builtVersion(WWW))]);
  // Installability is judged once a worker controls the page.
  const installable = await cdp.send('Page.getInstallabilityErrors');
  // (Test contexts are private windows, where no page can be installed.)
  assert.deepStrictEqual(installable.installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), [],
    'not installable');

  await page.context().setOffline(true);
  assert.strictEqual(await page.evaluate(() => fetch('sinostra.js?x', { cache: 'no-store' }).then(() => 'cache', () => 'none')),
    'cache', 'the worker does not answer offline');
  await page.reload();
  await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
  await leaveTitle(page);
  await clickAt(page, ...PAS);
  await waitPixels(page, 'a step offline', async () => (await column(page, 16, 48, 108)).every((p) => same(p, BLACK)));
  await page.screenshot({ path: path.join(SHOTS, 'offline-1024x768.png') });
  await soundPlays(page);
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('offline: a new version waits, says so, and its reload control loads it', async (browser) => {
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'sinostra-www-'));
  fs.cpSync(WWW, dir, { recursive: true });
  const server = await start(dir, 0);
  try {
    const url = `http://127.0.0.1:${server.address().port}/`;
    const page = await openPage(browser, url, { viewport: { width: 1024, height: 768 } });
    const old = builtVersion(dir);
    assert.deepStrictEqual(await takenOver(page), [cacheName(url, old)]);
    assert.strictEqual(await updateNote(page).count(), 0, 'a new version said before there is one');
    const next = deployNext(dir, 'SINOSTRA next');
    // Reloads keep the version the page runs, and say that another waits.
    for (let i = 0; i < 2; i++) {
      await page.reload();
      await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
      assert.strictEqual(await page.title(), 'SINOSTRA', `reload ${i + 1} runs another version than the one it shows`);
      await updateNote(page).waitFor({ state: 'visible' });
    }
    await checkLayout(page, 'a new version waiting');
    await page.screenshot({ path: path.join(SHOTS, 'update-1024x768.png') });
    // By keyboard, as any control.
    const reload = page.getByRole('button', { name: 'Recharger' });
    await reload.focus();
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
    assert.strictEqual(await page.title(), 'SINOSTRA next');
    await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
    await waitPixels(page, 'the old cache gone', async () =>
      (await page.evaluate(() => caches.keys())).join() === cacheName(url, next));
    assert.strictEqual(await updateNote(page).count(), 0, 'the new version still says another waits');
    await page.context().setOffline(true);
    await page.reload();
    assert.strictEqual(await page.title(), 'SINOSTRA next');
    await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('offline: two copies on one server keep their own caches, through a new version, with the server stopped', async (browser) => {
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'sinostra-www-'));
  for (const copy of ['essai', 'physique']) fs.cpSync(WWW, path.join(dir, copy), { recursive: true });
  let server = await start(dir, 0);
  const port = server.address().port;
  try {
    const url = `http://127.0.0.1:${port}/`;
    const [a, b] = [`${url}essai/`, `${url}physique/`];
    const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 } });
    const open = async (at) => {
      const page = await context.newPage();
      page.errors = [];
      page.on('pageerror', (e) => page.errors.push(e.message));
      await page.goto(at);
      await takenOver(page);
      return page;
    };
    const pa = await open(a);
    // Caches an older version left, named without their folder: this copy's
    // (it holds its page) and another copy's.
    await pa.evaluate(async ([mine, other]) => {
      await (await caches.open('sinostra-0.9.0-aaaa')).put(mine, new Response('old'));
      await (await caches.open('sinostra-0.9.0-bbbb')).put(other, new Response('old'));
    }, [a, `${url}chimie/`]);
    const pb = await open(b);
    const version = builtVersion(WWW);
    const keys = async () => (await pb.evaluate(() => caches.keys())).sort();
    assert.deepStrictEqual(await keys(), [cacheName(a, version), cacheName(b, version), 'sinostra-0.9.0-aaaa',
      'sinostra-0.9.0-bbbb'].sort(), 'the second copy dropped a cache not its own');
    // A new version of the second copy replaces its cache alone.
    const next = deployNext(path.join(dir, 'physique'), 'SINOSTRA physique');
    await pb.reload();
    await updateNote(pb).waitFor({ state: 'visible' });
    await Promise.all([pb.waitForEvent('load'), pb.getByRole('button', { name: 'Recharger' }).click()]);
    assert.strictEqual(await pb.title(), 'SINOSTRA physique');
    await waitPixels(pb, 'the second copy\'s old cache gone', async () => !(await keys()).includes(cacheName(b, version)));
    assert.deepStrictEqual(await keys(), [cacheName(a, version), cacheName(b, next), 'sinostra-0.9.0-aaaa',
      'sinostra-0.9.0-bbbb'].sort());
    // The first copy's next start drops the old cache that was its own, and only that.
    deployNext(path.join(dir, 'essai'), 'SINOSTRA essai');
    await pa.reload();
    await updateNote(pa).waitFor({ state: 'visible' });
    await Promise.all([pa.waitForEvent('load'), pa.getByRole('button', { name: 'Recharger' }).click()]);
    await waitPixels(pa, 'the first copy\'s old caches gone', async () => !(await keys()).includes('sinostra-0.9.0-aaaa'));
    assert.deepStrictEqual(await keys(), [cacheName(a, next), cacheName(b, next), 'sinostra-0.9.0-bbbb'].sort());
    // The server stopped: each copy starts from its own cache.
    await new Promise((done) => server.close(done));
    server = null;
    for (const [page, title] of [[pa, 'SINOSTRA essai'], [pb, 'SINOSTRA physique']]) {
      await page.reload();
      assert.strictEqual(await page.title(), title);
      await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
      await leaveTitle(page);
      await clickAt(page, ...PAS);
      await waitPixels(page, `${title}: a step with the server stopped`,
        async () => (await column(page, 16, 48, 108)).every((p) => same(p, BLACK)));
      assert.deepStrictEqual(page.errors, [], title);
    }
    await context.close();
  } finally {
    if (server) server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('insecure: over plain http the page says that sound and offline use need https', async () => {
  // A name of its own for the server: only localhost's addresses are secure over http.
  const browser = await chromium.launch({
    executablePath: execSync('command -v chromium').toString().trim(), headless: true,
    args: ['--host-resolver-rules=MAP sinostra.test 127.0.0.1'],
  });
  const server = await start(WWW, 0);
  try {
    for (const [locale, said] of [
      ['fr-FR', 'Pas de son ni de hors ligne : il leur faut une adresse https://, et la page est ouverte en http://.'],
      ['en-GB', 'No sound and no offline use: they need an https:// address, and the page was opened over http://.']]) {
      const page = await openPage(browser, `http://sinostra.test:${server.address().port}/`,
        { locale, viewport: { width: 1024, height: 768 } });
      assert.strictEqual(await page.evaluate(() => window.isSecureContext), false);
      const line = page.locator('#pertes');
      await line.waitFor({ state: 'visible' });
      assert.strictEqual(await line.textContent(), said, locale);
      // The sound asked for: the same reason, said once, and the button stays off.
      await leaveTitle(page);
      await page.locator('#son').click();
      await page.waitForTimeout(300);
      assert.strictEqual(await line.textContent(), said, locale);
      assert.strictEqual(await page.locator('#son').getAttribute('aria-pressed'), 'false', locale);
      await clickAt(page, ...PAS);
      await waitPixels(page, 'a step over http', async () => (await column(page, 16, 48, 108)).every((p) => same(p, BLACK)));
      await checkLayout(page, `${locale} over http`);
      assert.deepStrictEqual(page.errors.filter((e) => !/^sinostra: no sound: /.test(e)), [], locale);
      await page.context().close();
    }
  } finally {
    server.close();
    await browser.close();
  }
});

// Given the one-file build (the second argument).
if (SINGLE) test('one file: opened from disk with no network, it runs and draws a step', async (browser) => {
  // The README's figure holds, with room for growth, and is not far above the file either.
  const size = fs.statSync(SINGLE).size;
  const readme = fs.readFileSync(path.join(SOURCE, 'README.md'), 'utf8');
  const stated = /one\s+file\s+of\s+under\s+(\d+)\s+KB/.exec(readme);
  assert(stated, 'the README says no "one file of under N KB"');
  const limit = Number(stated[1]) * 1000;
  assert(size < limit && size > 0.7 * limit, `${path.basename(SINGLE)} is ${size} bytes, the README says under ${stated[1]} KB`);
  const fileUrl = `file://${SINGLE}`;
  const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 }, offline: true });
  const asked = [];
  await context.route('**/*', (route) => {
    asked.push(route.request().url());
    return route.request().url() === fileUrl ? route.continue() : route.abort();
  });
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('request', (r) => { if (!r.url().startsWith('data:') && r.url() !== fileUrl) asked.push(r.url()); });
  page.setDefaultTimeout(STEP_MS);
  await page.goto(fileUrl);
  await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
  await waitPixels(page, 'the title screen', async () => same((await pixels(page, 320, 2, 1, 1))[0], [255, 255, 255]));
  await leaveTitle(page);
  await clickAt(page, ...PAS);
  await waitPixels(page, 'a step', async () => (await column(page, 16, 48, 108)).every((p) => same(p, BLACK)));
  for (const [y0, y1] of CURSOR_LINES) {
    assert((await column(page, 16, y0, y1)).every((p) => same(p, BLACK)), `x 16, y ${y0}..${y1}: not all black`);
    assert(!(await column(page, 17, y0, y1)).every((p) => same(p, BLACK)), `x 17, y ${y0}..${y1}: all black`);
  }
  await page.screenshot({ path: path.join(SHOTS, 'single-file-1024x768.png') });
  await soundPlays(page);
  assert.deepStrictEqual(asked.filter((u) => u !== fileUrl), [], 'the file asked for more');
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

// A session made in the page, downloaded by "Enregistrer": the desktop
// program replays it without a window to the page's picture, and the page
// plays it (?demo=URL, a dropped file) to that picture too; a key takes over.
const POINTER_END = [300, 440];
// The canvas but the cursor's box at the pointer's last place.
const outsideCursor = (all) => all.map((p, i) => {
  const x = i % 640, y = Math.floor(i / 640);
  return x >= POINTER_END[0] && x < POINTER_END[0] + 16 && y >= POINTER_END[1] && y < POINTER_END[1] + 24 ? BLACK : p;
});
const differing = (a, b) => a.filter((p, i) => !same(p, b[i])).length;
let recorded = null;             // the session's text and the page's last picture

test('record: Enregistrer gives the session, which replays without a window to the same picture', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1024, height: 768 }, acceptDownloads: true });
  assert.strictEqual(await page.locator('#enregistrer').textContent(), 'Enregistrer');
  await leaveTitle(page);
  await clickAt(page, ...PAS);
  await page.waitForTimeout(200);
  await moveTo(page, 432, 70);
  await page.mouse.down();
  await moveTo(page, 432, 60, 4);
  await page.mouse.up();
  await clickAt(page, 460, 199);
  await page.locator('#pave').waitFor({ state: 'visible' });
  await page.keyboard.type('30', { delay: 200 });
  await page.keyboard.press('Enter');
  await page.locator('#pave').waitFor({ state: 'hidden' });
  await clickAt(page, 592, 274);
  await page.waitForTimeout(400);
  await page.keyboard.press('v');
  await page.waitForTimeout(300);
  await moveTo(page, ...POINTER_END);
  await page.mouse.down({ button: 'right' });
  await page.mouse.up({ button: 'right' });
  await page.waitForTimeout(500);
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#enregistrer').click()]);
  assert.strictEqual(download.suggestedFilename(), 'sinostra-session.txt');
  const text = fs.readFileSync(await download.path(), 'utf8');
  const picture = await pixels(page, 0, 0, 640, 480);
  assert(/^# sinostra .* recording/.test(text), `not a recording: ${text.slice(0, 80)}`);
  for (const c of ['press left', 'press right', 'type 3', 'type 0', 'type v'])
    assert(text.includes(`\n${c}\n`), `the recording has no '${c}'`);
  // The time between two typed keys is kept, for --play to type them at that pace.
  const between = /\ntype 3\nwait \d+ (\d+)ms\ntype 0\n/.exec(text);
  assert(between && Number(between[1]) >= 150, `no time kept between the typed keys: ${text}`);
  recorded = { text, picture };
  if (!fs.existsSync(NATIVE)) {
    console.log(`     (${NATIVE} not built: the replay without a window is left out)`);
  } else {
    const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'sinostra-web-'));
    fs.writeFileSync(path.join(dir, 'r.txt'), `${text}shot ${path.join(dir, 'r.png')}\n`);
    execSync(`"${NATIVE}" --script "${path.join(dir, 'r.txt')}"`);
    const replayed = await pngPixels(page, path.join(dir, 'r.png'));
    fs.rmSync(dir, { recursive: true });
    assert.strictEqual(differing(outsideCursor(picture), outsideCursor(replayed)), 0, 'the replay differs from the page');
  }
  await page.screenshot({ path: path.join(SHOTS, 'recorded-1024x768.png') });
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('play: ?demo=URL and a dropped file play the session to its picture; a key takes over', async (browser, url) => {
  assert(recorded, 'needs the recording test');
  const demo = path.join(WWW, 'test-demo.txt');
  fs.writeFileSync(demo, recorded.text);
  try {
    const page = await openPage(browser, `${url}?demo=test-demo.txt`, { viewport: { width: 1024, height: 768 } });
    assert.strictEqual(await page.title(), 'SINOSTRA - démonstration');
    assert.match(await page.locator('#aide').textContent(), /^Démonstration/);
    await page.waitForFunction(() => document.title === 'SINOSTRA', null, { timeout: 60000 });
    await page.screenshot({ path: path.join(SHOTS, 'played-1024x768.png') });
    const played = await pixels(page, 0, 0, 640, 480);
    assert.strictEqual(differing(outsideCursor(played), outsideCursor(recorded.picture)), 0, 'the play ends elsewhere');

    // Dropped on the page, the page starts again and plays it; a key ends that.
    await page.evaluate((t) => {
      const dt = new DataTransfer();
      dt.items.add(new File([t], 'lecon.txt', { type: 'text/plain' }));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    }, recorded.text);
    await page.waitForFunction(() => document.title === 'SINOSTRA - démonstration' && ecran.height === 480);
    await page.keyboard.press('x');
    await page.waitForFunction(() => document.title === 'SINOSTRA', null, { timeout: 2000 });
    assert.match(await page.locator('#aide').textContent(), /^SINOSTRA, composition/);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  } finally {
    fs.rmSync(demo);
  }
});

// A played shot is offered as a download under its plain name only: a name
// with a folder part, .., or a drive is not offered, with its line said.
test('play: a shot is offered under a plain name only', async (browser, url) => {
  const demo = path.join(WWW, 'test-names.txt');
  fs.writeFileSync(demo, 'wait 0 1000ms\nkey 32\nwait 20 300ms\nshot sub/x.png\nshot ../y.png\nshot C:\\z.png\nshot plain.png\n');
  try {
    const page = await openPage(browser, `${url}?demo=test-names.txt`, { viewport: { width: 1024, height: 768 }, acceptDownloads: true });
    const names = [];
    page.on('download', (d) => names.push(d.suggestedFilename()));
    await page.waitForFunction(() => document.title === 'SINOSTRA', null, { timeout: 20000 });
    await waitPixels(page, 'the download', async () => names.length > 0);
    await page.waitForTimeout(300);
    assert.deepStrictEqual(names, ['plain.png']);
    const refused = page.errors.filter((e) => / a played demonstration writes files under plain names only \(not written\)/.test(e));
    assert.deepStrictEqual(refused.map((e) => e.split(':').slice(0, 2).join(':')), ['demo:4', 'demo:5', 'demo:6']);
    assert.deepStrictEqual(page.errors.filter((e) => !refused.includes(e)), []);
    await page.context().close();
  } finally {
    fs.rmSync(demo);
  }
});

// The page reads a script by the desktop's rules, from its bytes: one it
// refuses (a NUL byte, a bad line) is not played, by ?demo= or dropped, and
// the program starts without it, saying why; so does an address the server
// cannot read (a cut %-escape), which the server answers and outlives.
test('play: a script the desktop refuses is not played; the page starts without it and says why', async (browser, url) => {
  const demo = path.join(WWW, 'test-refused.txt');
  fs.writeFileSync(demo, 'key 32\nwait 2\0\nkey 32\n');
  const refused = 'Démonstration refusée, le programme démarre sans elle : demo:2: a NUL byte: a script is text';
  const startsWithout = async (page, help) => {
    await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
    await page.waitForFunction((h) => document.getElementById('aide').textContent === h, help).catch(async () => {
      throw new Error(`the help line says: ${await page.locator('#aide').textContent()}`);
    });
    assert.strictEqual(await page.title(), 'SINOSTRA');
    assert(!(await page.evaluate(() => document.body.classList.contains('fini'))), 'the program ended');
    await leaveTitle(page);
  };
  try {
    const page = await openPage(browser, `${url}?demo=test-refused.txt`, { viewport: { width: 1024, height: 768 } });
    await startsWithout(page, refused);
    const dropBytes = (bytes) => page.evaluate((b) => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(b)], 'bad.txt'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    }, [...Buffer.from(bytes, 'latin1')]);
    await dropBytes('caption \xc1\x81\n');     // an overlong "A"
    await startsWithout(page, 'Démonstration refusée, le programme démarre sans elle : demo:1: a caption must be UTF-8 text');
    await dropBytes('key 32\nwait 2\0\nkey 32\n');
    await startsWithout(page, refused);
    // "Recommencer" starts it again the same way, not into an error.
    await page.goto(`${url}?demo=test-refused.txt`);
    await startsWithout(page, refused);
    await clickAt(page, ...QUITTER);
    await page.getByRole('button', { name: 'Recommencer' }).click();
    await startsWithout(page, refused);
    await page.goto(`${url}?demo=%E0%A4%A`);
    await startsWithout(page, `Démonstration introuvable : ${new URLSearchParams('demo=%E0%A4%A').get('demo')}`);
    assert.deepStrictEqual(page.errors.filter((e) => !/demo:\d+: |status of 400/.test(e)), []);
    await page.context().close();
  } finally {
    fs.rmSync(demo);
  }
  const status = (address) => new Promise((resolve, reject) => {
    require('http').get(url + address, (r) => { r.resume(); resolve(r.statusCode); }).on('error', reject);
  });
  assert.deepStrictEqual([await status('%E0%A4%A'), await status('index.html'), await status('%'), await status('sw.js')],
    [400, 200, 400, 200]);
});

// A played readout and data are offered as downloads, as its shots are.
test('play: a readout and the data are offered as downloads', async (browser, url) => {
  const demo = path.join(WWW, 'test-readout.txt');
  fs.writeFileSync(demo, 'wait 0 300ms\nkey 32\nwait 20 300ms\nmove 590 244\npress left\nrelease left\nwait 5 100ms\n' +
    'measure 0\nreadout r.txt\ndata d.csv\nwait 5 300ms\n');
  try {
    const page = await openPage(browser, `${url}?demo=test-readout.txt`, { viewport: { width: 1024, height: 768 }, acceptDownloads: true });
    const got = {};
    page.on('download', async (d) => { got[d.suggestedFilename()] = fs.readFileSync(await d.path(), 'utf8'); });
    await page.waitForFunction(() => document.title === 'SINOSTRA', null, { timeout: 20000 });
    await waitPixels(page, 'the downloads', async () => Object.keys(got).length === 2);
    const readout = await page.evaluate(() => Module.readout());
    assert(readout, 'the measure is on');
    assert.strictEqual(got['r.txt'], readout);
    assert.strictEqual(got['d.csv'].split('\r\n')[0].split(';')[0], 'colonne');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  } finally {
    fs.rmSync(demo);
  }
});

// The page's sound as samples: a tap of the test's own, on the audio thread
// behind the page's analyser, keeps every sample that reaches the output.
const TAP = `registerProcessor('tap', class extends AudioWorkletProcessor {
  constructor() { super(); this.block = new Float32Array(4800); this.n = 0; }
  process(inputs) {
    const x = inputs[0][0];
    for (let i = 0; i < 128; i++) {
      this.block[this.n++] = x ? x[i] : 0;
      if (this.n === this.block.length) {
        this.port.postMessage(this.block, [this.block.buffer]);
        this.block = new Float32Array(4800);
        this.n = 0;
      }
    }
    return true;
  }
});`;
async function tapSound(page) {
  await page.evaluate(async (src) => {
    const g = Module.soundGraph;
    await g.context.audioWorklet.addModule('data:text/javascript,' + encodeURIComponent(src));
    const tap = new AudioWorkletNode(g.context, 'tap', { numberOfOutputs: 0 });
    window.tapped = [];
    tap.port.onmessage = (e) => window.tapped.push(e.data);
    g.analyser.connect(tap);
  }, TAP);
}
const tapMark = (page) => page.evaluate(() => tapped.length);
// The samples tapped since mark, once the audio thread has handed them over.
async function tapSince(page, mark) {
  await page.waitForTimeout(300);
  const b64 = await page.evaluate((m) => {
    const all = tapped.slice(m), n = all.reduce((s, b) => s + b.length, 0);
    const f = new Float32Array(n);
    let at = 0;
    for (const b of all) { f.set(b, at); at += b.length; }
    const d = new Uint8Array(f.buffer);
    let s = '';
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s);
  }, mark);
  const d = Buffer.from(b64, 'base64');
  return new Float32Array(d.buffer, d.byteOffset, d.length / 4);
}
// What is heard while the page goes on for ms.
async function listen(page, ms) {
  const mark = await tapMark(page);
  await page.waitForTimeout(ms);
  return tapSince(page, mark);
}
const rms = (s) => Math.sqrt(s.reduce((a, v) => a + v * v, 0) / s.length);
const dBFS = (x) => 20 * Math.log10(Math.max(x, 1e-12));
// The largest step from one sample to the next, and where.
function largestJump(s) {
  let at = 1;
  for (let i = 1; i < s.length; i++) if (Math.abs(s[i] - s[i - 1]) > Math.abs(s[at] - s[at - 1])) at = i;
  return { size: Math.abs(s[at] - s[at - 1]), at };
}
// The pitch of a pure tone from its rising zero crossings, interpolated.
function pitch(s, rate) {
  const ups = [];
  for (let i = 1; i < s.length; i++) if (s[i - 1] < 0 && s[i] >= 0) ups.push(i - 1 + s[i - 1] / (s[i - 1] - s[i]));
  return (ups.length - 1) * rate / (ups[ups.length - 1] - ups[0]);
}
// The step allowed from one sample to the next for voices of these
// amplitudes (pixels) and frequencies: each tone's steepest slope, with its
// amplitude's 20 ms ramp, a shared period's phase gliding back (10 ms) and
// the sound's own 10 ms fade in.
const UNIT = 320 / 32768;         // full scale per pixel of amplitude
function allowedJump(voices) {
  return voices.reduce((s, [a, hz]) => s + 30 * UNIT / 960 + a * UNIT * (2 * Math.PI * hz / 48000 + Math.PI / 480 + 1 / 480), 0);
}
// The desktop's sound of the start-up values, from a script's `sound`.
function desktopLevel() {
  if (!fs.existsSync(NATIVE)) return null;
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'sinostra-wav-'));
  fs.writeFileSync(path.join(dir, 's.txt'), `key 32\nwait 20\nsound 0.1 ${path.join(dir, 'a.wav')}\nsound 0.5 ${path.join(dir, 'b.wav')}\n`);
  execSync(`"${NATIVE}" --son --script "${path.join(dir, 's.txt')}"`);
  const wav = fs.readFileSync(path.join(dir, 'b.wav'));
  fs.rmSync(dir, { recursive: true });
  const s = [];
  for (let i = 44; i + 1 < wav.length; i += 2) s.push(wav.readInt16LE(i) / 32768);
  return rms(s);
}
// A value typed into a line of the panel through the page's keyboard.
async function typeInto(page, x, y, digits) {
  await clickAt(page, x, y);
  await page.locator('#pave').waitFor({ state: 'visible' });
  await page.keyboard.type(digits);
  if (digits.length < 3) await page.keyboard.press('Enter');
  await page.locator('#pave').waitFor({ state: 'hidden' });
}
// The panel's lines of oscillation o (0..2), at x 460.
const LINE = { P: (o) => 90 + 81 * o, A: (o) => 106 + 81 * o, T: (o) => 118 + 81 * o };
const CONTINUE = [592, 274];
// The Son button on the main screen plays the start-up tone (every build of the page).
async function soundPlays(page) {
  await page.locator('#son').click();
  await page.waitForFunction(() => Module.soundGraph && Module.soundGraph.context.state === 'running');
  await tapSound(page);
  await page.waitForTimeout(200);
  const level = rms(await listen(page, 300));
  assert(Math.abs(level / (90 * UNIT / Math.SQRT2) - 1) < 0.01, `the sound's level is ${level.toFixed(4)}`);
}

test('sound: the Son button plays the resultant, in step with every edit, without a click', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1280, height: 800 } });
  const son = page.locator('#son');
  const vue = await page.locator('#vue').boundingBox();
  const box = await son.boundingBox();
  assert(Math.abs(box.x - vue.x) < 2 && box.y > vue.y, 'the Son button is not beside Changer de vue');
  assert.strictEqual(await son.textContent(), 'Son');
  assert.strictEqual(await son.getAttribute('aria-pressed'), 'false');
  assert.strictEqual(await page.evaluate(() => Module.soundGraph), undefined, 'audio before the button');
  await leaveTitle(page);
  await son.click();
  assert.strictEqual(await son.getAttribute('aria-pressed'), 'true');
  await page.waitForFunction(() => Module.soundGraph && Module.soundGraph.context.state === 'running');
  await tapSound(page);
  const rate = await page.evaluate(() => Module.soundGraph.context.sampleRate);

  // Three oscillations in step: the desktop's level (amplitude 90, RMS over sqrt 2 without it).
  const steady = await listen(page, 600);
  const want = desktopLevel() || 90 * UNIT / Math.SQRT2;
  const got = rms(steady.subarray(4800));
  assert(Math.abs(got / want - 1) < 0.01, `three in step: level ${got.toFixed(4)}, the desktop's ${want.toFixed(4)}`);
  assert(Math.abs(pitch(steady, rate) / 440 - 1) < 0.01, `period 100 sounds at ${pitch(steady, rate).toFixed(1)} Hz, not 440`);

  // Drags, a typed edit, view switches and a run, also with the page's CPU
  // throttled: the sound goes on without a jump the tones do not make.
  const cdp = await page.context().newCDPSession(page);
  for (const rate of [1, 4]) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    const mark = await tapMark(page);
    for (let i = 0; i < 3; i++) {
      await moveTo(page, 432, 48);
      await page.mouse.down();
      await moveTo(page, 432, 60, 3);
      await moveTo(page, 432, 70, 3);
      await moveTo(page, 432, 50, 5);
      await page.mouse.up();
      await page.waitForTimeout(150);
    }
    await typeInto(page, 460, LINE.A(0), '12');
    await page.keyboard.press('v');
    await page.waitForTimeout(150);
    await page.keyboard.press('v');
    await clickAt(page, ...CONTINUE);
    await page.waitForTimeout(400);
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'right' });
    await typeInto(page, 460, LINE.A(0), '30');
    await page.waitForTimeout(100);
    const heard = await tapSince(page, mark);
    const jump = largestJump(heard), allowed = allowedJump([[30, 440], [30, 440], [30, 440]]);
    assert(heard.length > 48000, `CPU x${rate}: only ${heard.length} samples heard`);
    assert(jump.size <= allowed, `CPU x${rate}: a jump of ${Math.round(jump.size * 32768)} at sample ${jump.at} ` +
      `of ${heard.length}, where the tones allow ${Math.round(allowed * 32768)}`);
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });

  // Opposition: the first two equal, the second at phase 180, the third silent.
  await typeInto(page, 460, LINE.A(2), '0');
  await typeInto(page, 460, LINE.P(1), '180');
  await page.waitForTimeout(200);
  const opposed = rms(await listen(page, 400));
  assert(dBFS(opposed) < -60, `two in opposition leave ${dBFS(opposed).toFixed(1)} dBFS`);
  await page.screenshot({ path: path.join(SHOTS, 'sound-1280x800.png') });

  // The pitch of a typed period: one oscillation alone, period 80 (550 Hz), then 250 (176 Hz).
  await typeInto(page, 460, LINE.A(1), '0');
  for (const [period, hz] of [['80', 550], ['250', 176]]) {
    await typeInto(page, 460, LINE.T(0), period);
    await page.waitForTimeout(200);
    const alone = await listen(page, 500);
    assert(Math.abs(pitch(alone, rate) / hz - 1) < 0.01, `period ${period} sounds at ${pitch(alone, rate).toFixed(1)} Hz, not ${hz}`);
    const level = rms(alone);
    assert(Math.abs(level / (30 * UNIT / Math.SQRT2) - 1) < 0.01, `period ${period}: level ${level.toFixed(4)}`);
  }

  // Off: the button is up, the graph falls silent and rests; on again it plays.
  await son.click();
  assert.strictEqual(await son.getAttribute('aria-pressed'), 'false');
  await page.waitForFunction(() => Module.soundGraph.context.state === 'suspended');
  await son.click();
  await page.waitForFunction(() => Module.soundGraph.context.state === 'running');
  await page.waitForTimeout(200);
  const again = rms(await listen(page, 300));
  assert(Math.abs(again / (30 * UNIT / Math.SQRT2) - 1) < 0.01, `on again: level ${again.toFixed(4)}`);
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

// Écouter plays the sum's plotted values as pitch: five steps at the
// start-up values plot 89, 89, 88, 87 and 85 px, heard from 1735 Hz down to
// 1655 Hz (440 Hz at 0, an octave each 45 px), for 20 ms a column; pressed
// while it plays, up once it is over.
test('listen: Écouter plays the plotted sum as pitch, pressed while it plays', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1280, height: 800 } });
  const listen = page.locator('#ecouter');
  assert.strictEqual(await listen.textContent(), 'Écouter');
  await leaveTitle(page);
  await listen.click();
  await page.waitForFunction(() => Module.soundGraph && Module.soundGraph.context.state === 'running');
  await tapSound(page);
  for (let i = 0; i < 5; i++) {
    await clickAt(page, ...PAS);
    await page.waitForTimeout(60);
  }
  const sums = (await page.evaluate(() => Module.dataCsv())).trim().split(/\r?\n/).slice(1).map((r) => Number(r.split(';')[5]));
  assert.deepStrictEqual(sums, [89, 89, 88, 87, 85]);
  const mark = await tapMark(page);
  await listen.click();
  await page.waitForFunction(() => document.getElementById('ecouter').getAttribute('aria-pressed') === 'true');
  await page.waitForFunction(() => document.getElementById('ecouter').getAttribute('aria-pressed') === 'false');
  const heard = await tapSince(page, mark);
  let first = heard.findIndex((v) => Math.abs(v) > 0.05), last = heard.length - 1;
  while (last > 0 && Math.abs(heard[last]) <= 0.05) last--;
  const rate = await page.evaluate(() => Module.soundGraph.context.sampleRate);
  const ms = (last - first) * 1000 / rate;
  assert(Math.abs(ms - 100) < 5, `the curve played ${ms.toFixed(1)} ms, five columns of 20`);
  const hz = (px) => 440 * 2 ** (px / 45);
  const begin = pitch(heard.subarray(first + 240, first + 1920), rate), end = pitch(heard.subarray(last - 960, last - 240), rate);
  assert(Math.abs(begin / hz(89) - 1) < 0.01, `89 px sounds at ${begin.toFixed(1)} Hz, not ${hz(89).toFixed(1)}`);
  assert(Math.abs(end / hz(85) - 1) < 0.01, `85 px sounds at ${end.toFixed(1)} Hz, not ${hz(85).toFixed(1)}`);
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

// Contraste: the main screen in the high-contrast palette (white paper,
// oscillation 1 in a pink red, the outer frame in black), kept for the next visit, the title in its
// own colours; off, the program's own palette again.
test('contrast: Contraste presents the main screen in the high-contrast palette, kept for the next visit', async (browser, url) => {
  const WHITE = [255, 255, 255], PINK = [238, 51, 119];
  const page = await openPage(browser, url, { viewport: { width: 1280, height: 800 } });
  const contrast = page.locator('#contraste');
  assert.strictEqual(await contrast.getAttribute('aria-label'), 'Contraste élevé');
  assert.strictEqual(await contrast.getAttribute('aria-pressed'), 'false');
  await leaveTitle(page);
  for (let i = 0; i < 5; i++) {
    await clickAt(page, ...PAS);
    await page.waitForTimeout(60);
  }
  await moveTo(page, 500, 400);
  const strip = async () => pixels(page, 0, 40, 420, 80);
  await waitPixels(page, 'oscillation 1 in red', async () => (await strip()).some((p) => same(p, RED)));
  const faithful = await strip();
  await contrast.click();
  assert.strictEqual(await contrast.getAttribute('aria-pressed'), 'true');
  await waitPixels(page, 'the paper white', async () => same((await pixels(page, 300, 40, 1, 1))[0], WHITE));
  // Pixel for pixel the same picture, each colour mapped.
  const mapped = await strip();
  const MAP = [[GREY, WHITE], [BLACK, BLACK], [RED, PINK], [[255, 85, 85], BLACK]];
  faithful.forEach((p, i) => {
    const m = MAP.find(([from]) => same(from, p));
    assert(m, `a colour of the faithful strip not mapped: ${p}`);
    assert(same(mapped[i], m[1]), `pixel ${i}: ${p} shown as ${mapped[i]}`);
  });
  await page.screenshot({ path: path.join(SHOTS, 'contrast-1280x800.png') });
  // The next visit: the title in its own colours, the main screen in high contrast.
  await page.reload();
  await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350);
  await waitPixels(page, 'the title in its own colours', async () => same((await pixels(page, 320, 2, 1, 1))[0], WHITE));
  assert.strictEqual(await contrast.getAttribute('aria-pressed'), 'true');
  await page.focus('#ecran');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => ecran.height === 480);
  await waitPixels(page, 'the main screen in high contrast', async () => same((await pixels(page, 300, 40, 1, 1))[0], WHITE));
  await contrast.click();
  await waitPixels(page, 'the faithful grey again', async () => same((await pixels(page, 300, 40, 1, 1))[0], GREY));
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

// What the browser refuses costs only its feature. Each case: a script run
// before the page's own, the line of losses it must give (empty: none), and
// whether the sound is lost.
const REFUSALS = [
  ['sessionStorage throws', () => Object.defineProperty(window, 'sessionStorage', {
    get() { throw new DOMException('refused', 'SecurityError'); } }), '', false],
  ['localStorage throws', () => Object.defineProperty(window, 'localStorage', {
    get() { throw new DOMException('refused', 'SecurityError'); } }), '', false],
  ['no service worker', () => Object.defineProperty(Navigator.prototype, 'serviceWorker', { get() { return undefined; } }),
    'Pas de hors ligne : le navigateur refuse le service worker ou les données du site.', false],
  ['the service worker refused', () => { ServiceWorkerContainer.prototype.register = () => Promise.reject(new Error('refused')); },
    'Pas de hors ligne : le navigateur refuse le service worker ou les données du site.', false],
  ['the audio context refused', () => { window.AudioContext = function () { throw new DOMException('refused', 'NotAllowedError'); }; },
    "Pas de son : le navigateur refuse l'audio.", true],
  ['the audio worklet refused', () => { AudioWorklet.prototype.addModule = () => Promise.reject(new DOMException('refused', 'AbortError')); },
    "Pas de son : le navigateur refuse l'audio.", true],
];
// A file dropped on the page starts it again to play the file.
async function dropFile(page, name, text) {
  await page.evaluate(([n, t]) => {
    const dt = new DataTransfer();
    dt.items.add(new File([t], n, { type: 'text/plain' }));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, [name, text]);
}
const DEMO = 'key 32\nwait 20\nmove 590 244\npress left\nrelease left\nwait 20\n';
// The program runs: it leaves the title, makes a step, the page says what
// is lost (lost: the line, empty if nothing), it plays a dropped demonstration.
async function stillWorks(page, label, lost) {
  await leaveTitle(page);
  await clickAt(page, ...PAS);
  await waitPixels(page, `${label}: a step`, async () => (await column(page, 16, 48, 108)).every((p) => same(p, BLACK)));
  await page.locator('#son').click();
  await page.waitForTimeout(300);
  const line = page.locator('#pertes');
  assert.strictEqual(await line.isVisible() ? await line.textContent() : '', lost, label);
  await dropFile(page, 'lecon.txt', `${DEMO}wait 1000\n`);
  await page.waitForFunction(() => document.title === 'SINOSTRA - démonstration' && ecran.height === 480);
  await waitPixels(page, `${label}: the dropped demonstration's step`,
    async () => (await column(page, 16, 48, 108)).every((p) => same(p, BLACK)));
}

test('refusals: each storage, the service worker and the audio refused cost only their feature', async (browser, url) => {
  for (const [label, refuse, lost, noSound] of REFUSALS) {
    const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 } });
    await context.addInitScript(refuse);
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error' && !/^sinostra: no sound: /.test(m.text())) page.errors.push(m.text()); });
    await page.goto(url);
    await page.waitForFunction(() => ecran.height === 350, null, { timeout: STEP_MS }).catch(() => {
      throw new Error(`${label}: the page does not start (${page.errors.join('; ')})`);
    });
    await stillWorks(page, label, lost);
    if (noSound) assert.strictEqual(await page.locator('#son').getAttribute('aria-pressed'), 'false', label);
    assert.deepStrictEqual(page.errors, [], label);
    await context.close();
  }
});

test('refusals: with site data blocked in the profile the page runs, plays a dropped file, says offline is lost', async (browser, url) => {
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'sinostra-profile-'));
  try {
    fs.mkdirSync(path.join(dir, 'Default'));
    // Chromium's setting "Block sites from saving data" (cookies and site data: 2, blocked).
    fs.writeFileSync(path.join(dir, 'Default', 'Preferences'),
      JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
    const context = await chromium.launchPersistentContext(dir, {
      executablePath: execSync('command -v chromium').toString().trim(), headless: true, locale: 'en-GB',
      viewport: { width: 1024, height: 768 },
    });
    const page = context.pages()[0] || await context.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    page.setDefaultTimeout(STEP_MS);
    await page.goto(url);
    assert.strictEqual(await page.evaluate(() => { try { return sessionStorage.length; } catch (e) { return e.name; } }),
      'SecurityError', 'site data is not blocked');
    await page.waitForFunction(() => ecran.height === 350);
    await leaveTitle(page);
    await clickAt(page, ...PAS);
    await waitPixels(page, 'a step', async () => (await column(page, 16, 48, 108)).every((p) => same(p, BLACK)));
    await soundPlays(page);
    assert.strictEqual(await page.locator('#pertes').textContent(),
      'No offline use: the browser refuses the service worker or site data.');
    await checkLayout(page, 'site data blocked');
    await dropFile(page, 'lesson.txt', `${DEMO}wait 1000\n`);
    await page.waitForFunction(() => document.title === 'SINOSTRA - demonstration' && ecran.height === 480);
    await page.screenshot({ path: path.join(SHOTS, 'site-data-blocked-1024x768.png') });
    assert.deepStrictEqual(page.errors, []);
    await context.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// A demonstration of nearly the largest size a script may have, as a long
// session recorded poll by poll would give: about two and a half hours at
// the 1.5 KB a second of a moving pointer.
function largeDemo() {
  const lines = ['key 32', 'wait 20'];
  let bytes = 0, moves = 0;
  while (bytes < 14 << 20) {
    const l = `move ${100 + moves % 300} ${100 + (moves * 7) % 200}\nwait 1 0ms`;
    lines.push(l);
    bytes += l.length + 1;
    moves++;
  }
  return { text: `${lines.join('\n')}\n`, moves };
}

test('memory: a 14 MiB demonstration plays, its recording is given whole, a dropped one plays, too large says why', async (browser, url) => {
  const demo = largeDemo();
  const file = path.join(WWW, 'test-large.txt');
  fs.writeFileSync(file, demo.text);
  try {
    const page = await (await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 }, acceptDownloads: true })).newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    page.setDefaultTimeout(STEP_MS);
    await page.goto(`${url}?demo=test-large.txt`);
    await page.waitForFunction(() => document.title === 'SINOSTRA - démonstration');
    await page.waitForFunction(() => document.title === 'SINOSTRA', null, { timeout: 60000 });
    assert.deepStrictEqual(await mode(page), [640, 480]);
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#enregistrer').click()]);
    const text = fs.readFileSync(await download.path(), 'utf8');
    assert(text.length > 2 * 3600 * 1500, `the recording has ${text.length} bytes`);
    assert.strictEqual((text.match(/\nmove /g) || []).length, demo.moves, 'moves left out of the recording');
    const last = text.slice(text.lastIndexOf('\nmove ') + 1).split('\n')[0];
    assert.strictEqual(last, `move ${100 + (demo.moves - 1) % 300} ${100 + ((demo.moves - 1) * 7) % 200}`, 'the recording is cut');

    // Dropped, far over what the page's session storage holds, it plays too.
    await page.evaluate(() => fetch('test-large.txt').then((r) => r.text()).then((t) => {
      const dt = new DataTransfer();
      dt.items.add(new File([t], 'long.txt', { type: 'text/plain' }));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    }));
    await page.waitForFunction(() => document.title === 'SINOSTRA - démonstration', null, { timeout: STEP_MS });
    await page.waitForFunction(() => document.title === 'SINOSTRA', null, { timeout: 60000 });
    // Over the limit of scripts, nothing starts and the page says why.
    await page.evaluate(() => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array((16 << 20) + 1).fill(10)], 'huge.txt', { type: 'text/plain' }));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => /^Fichier trop grand/.test(document.getElementById('aide').textContent));
    assert.strictEqual(await page.locator('#aide').textContent(), 'Fichier trop grand : un script a au plus 16 Mio (huge.txt).');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();

    // A browser that gives no more memory: the page says the program stopped, and why.
    const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 } });
    await context.addInitScript(() => {
      const refuse = () => { WebAssembly.Memory.prototype.grow = () => { throw new RangeError('refused'); }; };
      refuse();
      window.sinostraWorkerInit = `(${refuse})();`;   // and where the program runs, a worker
    });
    const starved = await context.newPage();
    await starved.goto(`${url}?demo=test-large.txt`);
    await starved.getByText(/^Programme arrêté par une erreur, souvent le manque de mémoire/).waitFor({ timeout: STEP_MS });
    await context.close();
  } finally {
    fs.rmSync(file);
  }
});

// The measure in the page: its button, the readout's text above the picture,
// the cursor over it, the pointer and the keys, and the data downloaded.
test('measure: the Mesurer button, the readout, the keys, the Données download', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1280, height: 800 } });
  const mesurer = page.locator('#mesurer'), lecture = page.locator('#lecture');
  assert.strictEqual(await mesurer.textContent(), 'Mesurer');
  assert.strictEqual(await page.locator('#donnees').textContent(), 'Données');
  await leaveTitle(page);
  for (let i = 0; i < 5; i++) {
    await clickAt(page, ...PAS);
    await page.waitForTimeout(60);
  }
  await moveTo(page, 500, 400);
  assert.strictEqual(await mesurer.getAttribute('aria-pressed'), 'false');
  assert(await lecture.isHidden(), 'a readout while the measure is off');
  const grey = (await pixels(page, 19, 301, 1, 1))[0];
  // Alt+R with the measure off does nothing: the view stays.
  await page.keyboard.press('Alt+r');
  await page.waitForTimeout(300);
  assert.strictEqual((await page.evaluate(() => Module.describe()))[1], 0, 'Alt+R with the measure off switched the view');
  await mesurer.click();
  await page.waitForFunction(() => document.getElementById('mesurer').getAttribute('aria-pressed') === 'true');
  const readout = async () => (await lecture.textContent()).split('\n');
  // On, at the newest column: five steps, times 1 to 5.
  assert.deepStrictEqual(await readout(), ['Colonne 4 : t = 5 pas   y1 = 28 px   y2 = 28 px   y3 = 28 px',
    'somme = 85 px (troncature de 85,6, comme chaque y)', 'Période commune 100 pas (Fresnel) : résultante A = 90 px, φ = 0°', '']);
  await waitPixels(page, 'the cursor at column 4', async () => same((await pixels(page, 19, 301, 1, 1))[0], [150, 0, 150]));
  await moveTo(page, 17, 400);
  await page.waitForFunction(() => Module.readout().startsWith('Colonne 2 : t = 3 pas   y1 = 29 px'));
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Alt+r');
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction(() => /^Colonne 2 [^]*\nRepère 3 : Δt = -1 pas/.test(Module.readout()));
  assert.strictEqual(await lecture.textContent(), await page.evaluate(() => Module.readout()));
  await page.screenshot({ path: path.join(SHOTS, 'measure-1280x800.png') });
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#donnees').click()]);
  assert(/^sinostra-\d{8}-\d{6}\.csv$/.test(download.suggestedFilename()), download.suggestedFilename());
  const rows = fs.readFileSync(await download.path(), 'utf8').split('\r\n');
  assert.strictEqual(rows[0], 'colonne;t;y1;y2;y3;somme;A1;T1;P1;A2;T2;P2;A3;T3;P3');
  assert.deepStrictEqual(rows.slice(1, 6).map((r) => r.split(';').slice(0, 6).join(';')),
    ['0;1;29;29;29;89', '1;2;29;29;29;89', '2;3;29;29;29;88', '3;4;29;29;29;87', '4;5;28;28;28;85']);
  assert.strictEqual(rows[6], '');
  // Off: no readout, the picture as it was.
  await mesurer.click();
  await page.waitForFunction(() => document.getElementById('mesurer').getAttribute('aria-pressed') === 'false');
  assert(await lecture.isHidden(), 'the readout stayed');
  await waitPixels(page, 'the cursor gone', async () => same((await pixels(page, 19, 301, 1, 1))[0], grey));
  assert.strictEqual(await page.evaluate(() => Module.readout()), null);
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('figure: the Lissajous button, the panel beside the picture named by its lines, Alt+Y, off again', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1280, height: 800 } });
  const button = page.locator('#lissajous'), figure = page.locator('#figure'), panel = page.locator('#figure-image');
  assert.strictEqual(await button.textContent(), 'Lissajous');
  await leaveTitle(page);
  for (let i = 0; i < 30; i++) {
    await clickAt(page, ...PAS);
    await page.waitForTimeout(30);
  }
  await moveTo(page, 500, 400);
  assert.strictEqual(await button.getAttribute('aria-pressed'), 'false');
  assert(await figure.isHidden(), 'a figure while it is off');
  const before = await pixels(page, 0, 0, 640, 480);
  const width = (await page.locator('#ecran').boundingBox()).width;
  await button.click();
  await page.waitForFunction(() => document.getElementById('lissajous').getAttribute('aria-pressed') === 'true');
  await page.waitForFunction(() => !document.getElementById('figure').hidden);
  // Equal oscillations (amplitude 30, period 100, phase 0): a segment along the diagonal.
  const label = await panel.getAttribute('aria-label');
  assert(/^X : y1 {2}Y : y2 .*Segment : périodes égales, Δφ = P2 − P1 = 0°/.test(label), label);
  const trail = await page.evaluate(() => {
    const d = document.getElementById('figure-image').getContext('2d').getImageData(0, 0, 320, 320).data;
    let on = 0, off = 0;
    for (let y = 0; y < 320; y++)
      for (let x = 0; x < 320; x++) {
        const i = (y * 320 + x) * 4;
        if (d[i] === 120 && d[i + 1] === 220 && d[i + 2] === 255) Math.abs((x - 160) - (160 - y)) <= 3 ? on++ : off++;
      }
    return [on, off];
  });
  assert(trail[0] > 20 && trail[1] === 0, `the trail along the diagonal: ${trail}`);
  // The picture beside it is the program's, only smaller to leave the panel room.
  const box = await panel.boundingBox(), picture = await page.locator('#ecran').boundingBox();
  assert(box.x >= picture.x + picture.width && Math.abs(box.height - picture.height) <= 1, JSON.stringify([box, picture]));
  assert(picture.width <= width, 'the picture grew');
  assert.deepStrictEqual(await pixels(page, 0, 0, 640, 480), before, 'the figure changed the program\'s picture');
  await page.screenshot({ path: path.join(SHOTS, 'figure-1280x800.png') });
  await page.locator('#ecran').focus();
  await page.keyboard.press('Alt+y');
  await page.waitForFunction(() => /^X : y1 {2}Y : y3/.test(document.getElementById('figure-image').getAttribute('aria-label')));
  await page.keyboard.press('Alt+l');
  await page.waitForFunction(() => document.getElementById('lissajous').getAttribute('aria-pressed') === 'false');
  assert(await figure.isHidden(), 'the figure stayed');
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

// The figure a played script draws in the page is the one `figure` writes
// from the same script on the desktop, pixel for pixel.
test('figure: the page\'s panel is the desktop\'s figure of the same script', async (browser, url) => {
  if (!fs.existsSync(NATIVE)) {
    console.log(`     (${NATIVE} not built: left out)`);
    return;
  }
  const script = 'wait 0 300ms\nkey 32\nwait 10 300ms\nset T2 50 P2 90\nlissajous on\nstep 70\nwait 5 300ms\n';
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'sinostra-figure-'));
  const demo = path.join(WWW, 'test-figure.txt');
  fs.writeFileSync(demo, script);
  try {
    fs.writeFileSync(path.join(dir, 's.txt'), `${script}figure ${path.join(dir, 'f.png')}\n`);
    // The page opens in French: so does the desktop's figure.
    const french = { ...process.env, LANG: 'fr_FR.UTF-8', LC_ALL: '', LC_MESSAGES: '' };
    execSync(`"${NATIVE}" --script "${path.join(dir, 's.txt')}"`, { env: french });
    const page = await openPage(browser, `${url}?demo=test-figure.txt`, { viewport: { width: 1280, height: 800 } });
    await page.waitForFunction(() => document.title === 'SINOSTRA', null, { timeout: 60000 });
    const b64 = await page.evaluate(() => {
      const c = document.getElementById('figure-image');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
      return c.width + ' ' + c.height + ' ' + btoa(s);
    });
    const [w, h, data] = b64.split(' ');
    const shown = Buffer.from(data, 'base64');
    const written = await pngPixels(page, path.join(dir, 'f.png'));
    assert.strictEqual(`${w}x${h}`, '320x480', 'the panel\'s size');
    assert.strictEqual(written.length, 320 * 480, 'the written figure\'s size');
    let differ = 0, lit = 0;
    for (let i = 0; i < written.length; i++) {
      const p = [shown[4 * i], shown[4 * i + 1], shown[4 * i + 2]];
      if (!same(p, written[i])) differ++;
      if (!same(written[i], BLACK)) lit++;
    }
    assert(lit > 1000, `a figure drawn: ${lit} pixels`);
    assert.strictEqual(differ, 0, 'pixels that differ');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  } finally {
    fs.rmSync(demo);
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// WEB_TESTS=REGEX runs only the tests whose names match.
const only = process.env.WEB_TESTS ? new RegExp(process.env.WEB_TESTS) : null;

test('lessons: the list plays each by keyboard; captions in the live region in both languages; a pause waits', async (browser, url) => {
  const names = fs.readdirSync(LESSONS).filter((f) => f.endsWith('.txt'))
    .map((f) => f.slice(0, -4)).sort();
  const cases = [['fr-FR', 'Leçons', 'Battements', /^Battements : deux oscillations/, /^Pauses : 0 sur 3 · Échap ou le bouton droit/],
                 ['en-GB', 'Lessons', 'Beats', /^Beats: two oscillations/, /^Pauses: 0 of 3 · Escape or the right button/]];
  for (const [locale, lessons, title, caption, state] of cases) {
    const page = await openPage(browser, url, { locale, viewport: { width: 1024, height: 768 } });
    const open = page.getByRole('button', { name: lessons });
    await open.waitFor({ state: 'visible' });
    assert(!(await page.locator('#liste-lecons').isVisible()), `${locale}: the list shows before it is asked for`);
    await open.focus();
    await page.keyboard.press('Enter');
    assert.strictEqual(await open.getAttribute('aria-expanded'), 'true', locale);
    assert(await page.locator('#liste-lecons').isVisible(), locale);
    const listed = await page.locator('#liste-lecons button').evaluateAll((bs) => bs.map((b) => b.dataset.lecon));
    assert.deepStrictEqual(listed, names, `${locale}: every lesson, and only those`);
    // The first lesson has the focus; Tab goes to the next, Enter plays it.
    await page.keyboard.press('Tab');
    assert.strictEqual(await page.evaluate(() => document.activeElement.textContent), title, locale);
    await page.keyboard.press('Enter');
    await page.waitForURL(/\?demo=lessons%2Fbattements\.txt$/);
    await page.waitForFunction(() => ecran.height === 480 && !legende.hidden, null, { timeout: 20000 });
    const band = page.locator('#legende');
    // The caption and where the lesson stands: each its own live region.
    assert.strictEqual(await page.locator('#legende-texte').getAttribute('role'), 'status');
    assert.strictEqual(await page.locator('#legende-etat').getAttribute('aria-live'), 'polite');
    await page.waitForFunction((re) => new RegExp(re).test(document.getElementById('legende-texte').textContent),
      caption.source, { timeout: 20000 });
    assert.match(await page.locator('#legende-etat').textContent(), state, locale);
    assert.match(await page.locator('#aide').textContent(), locale === 'fr-FR' ? /^Leçon : la légende/ : /^Lesson: the caption/);
    const c = await page.locator('#ecran').boundingBox(), b = await band.boundingBox();
    assert(b.y >= c.y + c.height, `${locale}: the caption is under the picture, not on it`);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  }

  // A pause waits for a key, which goes on and shows at once the caption
  // after it; the measure shows at the pause; a key between pauses does
  // nothing but say so; the arrows (when the measure is off: else they are
  // its) and Page Up, Page Down go to the previous pause (the page loads
  // again and replays up to it) and the next; the last caption stays until
  // the user acts; ?pause=N starts there; Escape at a pause hands over.
  const demo = path.join(WWW, 'test-lesson.txt');
  fs.writeFileSync(demo, 'wait 0 300ms\nkey 32\nwait 20 300ms\ncaption fr Première\ncaption en First\nmeasure 100\npause\n' +
    'caption fr Deuxième, dès la reprise\ncaption en Second\nmeasure off\nwait 0 4000ms\nkey 32\nwait 20 300ms\npause\n' +
    'caption fr Fin\ncaption en The end\nwait 0 300ms\n');
  const etat = (page, re, timeout) => page.waitForFunction((r) => new RegExp(r).test(document.getElementById('legende-etat').textContent),
    re.source, { timeout: timeout || STEP_MS });
  try {
    const page = await openPage(browser, `${url}?demo=test-lesson.txt`, { viewport: { width: 1024, height: 768 } });
    await etat(page, /^Pause 1 sur 2/);
    assert.strictEqual(await page.locator('#legende-texte').textContent(), 'Première');
    await page.waitForFunction(() => Module.readout() !== null && !document.getElementById('lecture').hidden);
    assert.match(await page.evaluate(() => Module.readout()), /^Colonne 100/, 'the measure at the pause');
    await page.waitForTimeout(1000);
    assert(same((await pixels(page, 20, 118, 1, 1))[0], RED), 'the pause did not wait: the view switched');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.getElementById('legende-texte').textContent === 'Deuxième, dès la reprise',
      null, { timeout: 1500 });
    assert.match(await page.locator('#legende-etat').textContent(), /^Pauses : 1 sur 2 · Échap ou le bouton droit/);
    assert(same((await pixels(page, 20, 118, 1, 1))[0], RED), 'the lesson ran past its wait');
    await page.keyboard.press('Space');
    await etat(page, /^Sans effet pendant la leçon/, 1500);
    assert.strictEqual(await page.title(), 'SINOSTRA - démonstration', 'a second key handed over');
    await etat(page, /^Pause 2 sur 2/);
    assert(!same((await pixels(page, 20, 118, 1, 1))[0], RED), 'the key did not go on with the lesson');
    // Back to the first pause: the page loads again, at that pause.
    await Promise.all([page.waitForNavigation(), page.keyboard.press('ArrowLeft')]);
    await etat(page, /^Pause 1 sur 2/);
    assert.strictEqual(await page.locator('#legende-texte').textContent(), 'Première');
    assert(same((await pixels(page, 20, 118, 1, 1))[0], RED), 'the first pause is not as played');
    assert(!/pause=/.test(page.url()), `the page keeps its pause for a later load: ${page.url()}`);
    // On to the second at once: the four seconds' wait is not waited.
    await page.keyboard.press('PageDown');
    await etat(page, /^Pause 2 sur 2/, 2500);
    assert.strictEqual(await page.locator('#legende-texte').textContent(), 'Deuxième, dès la reprise');
    assert(!same((await pixels(page, 20, 118, 1, 1))[0], RED), 'the second pause is not as played');
    // From the last pause to the end: the last caption stays until the user acts.
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => document.title === 'SINOSTRA', null, { timeout: STEP_MS });
    await etat(page, /^Fin de la leçon · vous avez la main/);
    assert.strictEqual(await page.locator('#legende-texte').textContent(), 'Fin');
    await page.waitForTimeout(500);
    assert(await page.locator('#legende').isVisible(), 'the last caption went before the user acted');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => legende.hidden, null, { timeout: 2000 });
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();

    // Started at the second pause; Escape there hands over and does nothing else.
    const second = await (await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 } })).newPage();
    second.errors = [];
    second.on('pageerror', (e) => second.errors.push(e.message));
    await second.goto(`${url}?demo=test-lesson.txt&pause=2`);
    await etat(second, /^Pause 2 sur 2/);
    assert.strictEqual(await second.locator('#legende-texte').textContent(), 'Deuxième, dès la reprise');
    await second.keyboard.press('Escape');
    await second.waitForFunction(() => document.title === 'SINOSTRA' && legende.hidden, null, { timeout: 2000 });
    await second.waitForTimeout(500);
    assert(!same((await pixels(second, 20, 118, 1, 1))[0], RED), 'Escape did something else, or the lesson went on');
    assert.deepStrictEqual(second.errors, []);
    await second.context().close();
  } finally {
    fs.rmSync(demo);
  }
});

// Each lesson at each of its pauses (?pause=N), in both languages: the
// caption there, and the one the script gives right after it, shown as soon
// as a key goes on.
test('lessons: every pause of every lesson shows its caption, and the caption after it at once', async (browser, url) => {
  const dir = LESSONS;
  for (const file of fs.readdirSync(dir).filter((f) => f.endsWith('.txt'))) {
    const lines = fs.readFileSync(path.join(dir, file), 'utf8').split('\n');
    for (const [locale, lang] of [['fr-FR', 'fr'], ['en-GB', 'en']]) {
      // For each pause: the caption in force there, and the first one before the next wait after it.
      const pauses = [];
      let caption = null, after = null;
      for (const l of lines) {
        if (l.startsWith(`caption ${lang} `)) {
          caption = l.slice(lang.length + 9);
          if (after) after.next = after.next || caption;
        } else if (l === 'pause') {
          after = { at: caption, next: null };
          pauses.push(after);
        } else if (/^wait /.test(l)) {
          after = null;
        }
      }
      const page = await openPage(browser, url, { locale, viewport: { width: 1024, height: 768 } });
      for (let n = 1; n <= pauses.length; n++) {
        const where = `${file} ${locale} pause ${n}`;
        await page.goto(`${url}?demo=lessons/${file}&pause=${n}`);
        await page.waitForFunction((k) => new RegExp(`^Pauses? ${k} (sur|of) `).test(document.getElementById('legende-etat').textContent),
          n, { timeout: STEP_MS });
        assert.strictEqual(await page.locator('#legende-texte').textContent(), pauses[n - 1].at, where);
        // The beats lesson measures at its second pause: the readout is there.
        if (file === 'battements.txt' && n === 2)
          assert.match(await page.evaluate(() => Module.readout()), /Δt = 220/, `${where}: the measure at the pause`);
        if (!pauses[n - 1].next) continue;
        await page.locator('#ecran').focus();
        await page.keyboard.press('Space');
        await page.waitForFunction((c) => document.getElementById('legende-texte').textContent === c, pauses[n - 1].next,
          { timeout: 1500 }).catch(() => { throw new Error(`${where}: the caption after the pause did not show`); });
      }
      assert.deepStrictEqual(page.errors, [], file);
      await page.context().close();
    }
  }
});

// The teacher's guides and the students' worksheets print as they show: the
// worksheet on one A4 page with its grid to draw on, blanks as lines (no
// underscores, nothing of a markup language left), tables as tables.
// The numbers the page shares with the program (TABLE) are the build's: the
// description read through them says what the program says of itself
// elsewhere (its setup, its plotted data, its picture), and each kind of
// input the page queues arrives as what it is.
test('table: the description as the page reads it is the program\'s state; each kind of input arrives', async (browser, url) => {
  const page = await openPage(browser, url);
  const state = () => page.evaluate(async () => {
    const d = Module.describe(), s = {};
    (await Module.setupNow()).split('&').forEach((f) => { const [k, v] = f.split('='); s[k] = v; });
    const rows = (await Module.dataCsv()).split('\r\n').filter(Boolean).slice(1).map((r) => r.split(';').map(Number));
    return { d, s, rows, T: TABLE };
  });
  const until = (what, fn, arg) => page.waitForFunction(fn, arg, { timeout: STEP_MS }).catch(() => {
    throw new Error(`timed out waiting for ${what}`);
  });
  let { d, T } = await state();
  assert.strictEqual(d[T.SCREEN], T.TITLE, 'the title screen');
  await leaveTitle(page);                                    // a key
  assert.strictEqual((await state()).d[T.SCREEN], T.MAIN, 'the main screen');
  // Intents: A2, T3 and P1 as the panel's fields give them.
  await page.evaluate(() => {
    Module.intent(TABLE.INTENT.set, 1, 17);
    Module.intent(TABLE.INTENT.set, 5, 250);
    Module.intent(TABLE.INTENT.set, 6, 90);
  });
  await until('the three values set',
    async () => (await Module.setupNow()).startsWith('A1=30&A2=17&A3=30&T1=100&T2=100&T3=250&P1=90&'));
  // Two steps by the pointer and its button on PAS<>PAS.
  for (let i = 0; i < 2; i++) {
    await clickAt(page, ...PAS);
    await page.waitForTimeout(100);
  }
  await until('two steps', async () => (await Module.dataCsv()).split('\r\n').filter(Boolean).length === 3);
  let s, rows;
  ({ d, s, rows } = await state());
  ['A', 'T', 'P'].forEach((p, kind) => {
    for (let o = 0; o < 3; o++) assert.strictEqual(d[T.VALUES[kind] + o], Number(s[p + (o + 1)]), `${p}${o + 1}`);
  });
  const [before, last] = rows;
  assert.strictEqual(d[T.T], last[1], 'the time');
  assert.strictEqual(d[T.PLOTTED], 1, 'a column plotted');
  assert.deepStrictEqual([0, 1, 2, 3].map((k) => d[T.Y + k]), last.slice(2, 6), 'y1, y2, y3 and the sum');
  assert.strictEqual(d[T.TREND], Math.sign(last[5] - before[5]), 'the sum\'s trend');
  const angle = (o) => Math.floor((d[T.VALUES[2] + o] + 360 * last[1] / d[T.VALUES[1] + o]) % 360 + 0.5) % 360;
  assert.deepStrictEqual([0, 1, 2].map((o) => d[T.ANGLE + o]), [0, 1, 2].map(angle), 'the vectors\' angles');
  assert.strictEqual(d[T.ZOOM], 0);
  assert.strictEqual(d[T.RUN], 0);
  assert.strictEqual(d[T.ENTRY], -1);
  assert.strictEqual(d[T.SOUND], 0);
  // The sound's button, an addition's key, and a key for the view.
  await page.locator('#son').click();
  await page.focus('#ecran');
  await page.keyboard.press('Alt+m');
  await page.locator('#vue').click();
  await until('the sound, the measure and the phasor view',
    async () => /&view=phasor&sound=on&measure=on/.test(await Module.setupNow()));
  ({ d, s } = await state());
  assert.strictEqual(d[T.ZOOM], 1, 'the view');
  assert.strictEqual(d[T.SOUND], 1, 'the sound');
  // A run, started by a click on CONTINUE and stopped by the panel's button.
  const corner = async () => (await pixels(page, 553, 263, 1, 1))[0];   // of CONTINUE's highlight
  const idle = await corner();
  await clickAt(page, 592, 274);
  await waitPixels(page, 'CONTINUE highlighted', async () => !same(await corner(), idle));
  assert.strictEqual((await state()).d[T.RUN], 1, 'a run');
  await page.locator('#b-continue').click();
  await waitPixels(page, 'the run stopped', async () => same(await corner(), idle));
  await until('no run', () => !Module.describe()[TABLE.RUN]);
  // A typed entry, waiting on A1's line of the panel in the three-trace view.
  await page.locator('#vue').click();
  await until('the three traces', () => Module.describe()[TABLE.ZOOM] === 0);
  await clickAt(page, 462, 106);
  await until('the keypad', () => document.getElementById('pave').classList.contains('montre'));
  assert.strictEqual((await state()).d[T.ENTRY], 0, 'the entry of A1');
  await page.keyboard.press('5');
  await page.keyboard.press('Enter');
  await until('A1 typed', async () => (await Module.setupNow()).startsWith('A1=5&'));
  assert.strictEqual((await state()).d[T.ENTRY], -1, 'no entry');
  // QUITTER, clicked by the panel's button, ends the program.
  await page.locator('#b-quitter').click();
  await page.getByText('Programme terminé').waitFor({ state: 'visible' });
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('guides: the guides and the worksheets print as they show, the worksheet on one page', async (browser) => {
  const docs = path.join(SOURCE, 'docs');
  const pages = (pdf) => (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
  for (const lang of ['fr', 'en']) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto('file://' + path.join(docs, `worksheet-${lang}.html`));
    const text = await page.evaluate(() => document.body.innerText);
    assert(!/_{3,}|<div|\*\*|^#/m.test(text), `worksheet-${lang}: markup or underscores printed: ${text}`);
    const blanks = await page.locator('.blanc').count();
    assert(blanks >= 15, `worksheet-${lang}: ${blanks} blanks to write in`);
    const grid = await page.locator('.dessin').boundingBox();
    assert(grid && grid.height > 300 && grid.width > 500, `worksheet-${lang}: room to draw ${JSON.stringify(grid)}`);
    assert.strictEqual(pages(await page.pdf({ format: 'A4' })), 1, `worksheet-${lang} on one page`);
    await page.goto('file://' + path.join(docs, `guide-${lang}.html`));
    const guide = await page.evaluate(() => document.body.innerText);
    assert(!/\|---|<div|`|_{3,}/.test(guide), `guide-${lang}: markup printed`);
    assert.strictEqual(await page.locator('table').count(), 7, `guide-${lang}: a table for each lesson`);
    assert.strictEqual(await page.locator('table tr td:first-child').count(), 27, `guide-${lang}: a row for each pause`);
    const n = pages(await page.pdf({ format: 'A4' }));
    assert(n >= 2 && n <= 4, `guide-${lang}: ${n} pages`);
    await context.close();
  }
});

// The program's code is fetched and compiled from the page's head: from its
// bytes where the server does not say application/wasm; a code that does not
// come stops the page with the reason.
test('start: the program runs from a server that mislabels its code, and says why when the code is missing', async (browser, url) => {
  const wasm = fs.readFileSync(path.join(WWW, 'sinostra.wasm'));
  const answers = [
    ['mislabelled', { status: 200, contentType: 'application/octet-stream', body: wasm }],
    ['missing', { status: 404, contentType: 'text/plain', body: 'none' }],
  ];
  for (const [what, answer] of answers) {
    const context = await browser.newContext({ locale: 'fr-FR' });
    await context.route('**/sinostra.wasm', (r) => r.fulfill(answer));
    const page = await context.newPage();
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(url);
    if (what === 'mislabelled') {
      await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350, null, { timeout: STEP_MS });
      await waitPixels(page, 'the title from mislabelled code', async () => same((await pixels(page, 320, 2, 1, 1))[0], [255, 255, 255]));
      assert.deepStrictEqual(errors, [], what);
    } else {
      await page.getByText('Programme arrêté par une erreur, souvent le manque de mémoire (sinostra.wasm: 404).')
        .waitFor({ timeout: STEP_MS });
    }
    await context.close();
  }
});

test('thread: the program runs in a worker; ?mainthread, or a browser without OffscreenCanvas, runs it on the page', async (browser, url) => {
  const cases = [
    ['by default', '', null, true],
    ['?mainthread', '?mainthread', null, false],
    ['no OffscreenCanvas', '', () => { delete window.OffscreenCanvas; }, false],
  ];
  for (const [what, query, init, inWorker] of cases) {
    const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 } });
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(url + query);
    await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350, null, { timeout: STEP_MS });
    await waitPixels(page, `${what}: the title`, async () => same((await pixels(page, 320, 2, 1, 1))[0], [255, 255, 255]));
    assert.strictEqual(page.workers().length, inWorker ? 1 : 0, `${what}: the workers`);
    // The page holds the program's own objects only when the program runs there.
    assert.strictEqual(await page.evaluate(() => typeof Module.answers), inWorker ? 'undefined' : 'object', what);
    await leaveTitle(page);
    const before = await pixels(page, 0, 0, 640, 480);
    await page.click('#b-pas');
    await page.waitForFunction(() => Module.describe()[2] === 1, null, { timeout: STEP_MS });
    await waitPixels(page, `${what}: the step drawn`, async () =>
      (await pixels(page, 0, 0, 640, 480)).some((p, i) => !same(p, before[i])));
    assert.deepStrictEqual(errors, [], what);
    await context.close();
  }
});

// The page's poster, the program's first picture made with the page: what
// was put on its canvas, kept as it was put, and the program's code held back
// (served pages) until the test lets it come.
const KEEP_POSTER = () => {
  window.__poster = null;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    if (this.canvas.id === 'affiche') window.__poster = { w: image.width, h: image.height, data: image.data.slice() };
    return put.call(this, image, ...rest);
  };
};
async function holdProgram(context) {
  let release;
  const held = new Promise((done) => { release = done; });
  await context.route('**/sinostra.wasm', async (route) => { await held; await route.continue(); });
  return release;
}
const posterShows = (page) => page.evaluate(() => {
  const p = document.getElementById('affiche');
  return !!p && !p.hidden && !!window.__poster;
});

test('poster: the title shows at once, pixel for pixel the program\'s first frame, until that frame is up', async (browser, url) => {
  const cases = [
    ['French', url, 'fr-FR', true],
    ['English', url, 'en-GB', true],
    ['?mainthread', `${url}?mainthread`, 'fr-FR', true],
    ['?embed', `${url}?embed`, 'en-US', true],
  ];
  if (SINGLE) cases.push(['one file', `file://${SINGLE}`, 'fr-FR', false]);
  for (const [what, address, locale, served] of cases) {
    const context = await browser.newContext({ locale, viewport: { width: 1280, height: 800 } });
    await context.addInitScript(KEEP_POSTER);
    const release = served ? await holdProgram(context) : () => {};
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(address);
    await page.waitForFunction(() => window.__poster !== null, null, { timeout: STEP_MS });
    if (served) {
      // The program cannot have drawn: the poster is what shows, where its picture will be, seen through its canvas.
      assert(await posterShows(page), `${what}: the poster is not shown`);
      const [poster, canvas, seen] = await page.evaluate(() => [affiche, ecran].map((c) => {
        const r = c.getBoundingClientRect();
        return [r.x, r.y, r.width, r.height];
      }).concat([getComputedStyle(ecran).backgroundColor]));
      assert.deepStrictEqual(poster, canvas, `${what}: the poster is not where the program's picture is`);
      assert.strictEqual(seen, 'rgba(0, 0, 0, 0)', `${what}: the program's canvas covers the poster`);
      assert.strictEqual(await page.evaluate(() => affiche.getAttribute('aria-hidden')), 'true', what);
      await page.screenshot({ path: path.join(SHOTS, `poster-${what.replace(/\W+/g, '')}-1280x800.png`) });
    }
    release();
    await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350, null, { timeout: STEP_MS });
    await waitPixels(page, `${what}: the title`, async () => same((await pixels(page, 320, 2, 1, 1))[0], [255, 255, 255]));
    // Every byte of every pixel, the program's as the page shows them (opaque) against the poster's.
    const [size, wrong] = await page.evaluate(() => {
      const p = window.__poster, shown = Module.screenPixels(0, 0, 640, 350);
      return [[p.w, p.h], shown.findIndex((v, i) => v !== p.data[i] || (i % 4 === 3 && v !== 255))];
    });
    assert.deepStrictEqual(size, [640, 350], what);
    assert.strictEqual(wrong, -1, `${what}: the poster differs from the program's title at ${(wrong >> 2) % 640},${Math.floor((wrong >> 2) / 640)}`);
    // Once the program's frame is up, the poster goes and the canvas is black under its pictures again.
    await page.waitForFunction(() => !document.getElementById('affiche'), null, { timeout: STEP_MS });
    assert.strictEqual(await page.evaluate(() => getComputedStyle(ecran).backgroundColor), 'rgb(0, 0, 0)', what);
    assert.deepStrictEqual(errors, [], what);
    await context.close();
  }
});

test('poster: not where the program starts on another screen than its title', async (browser, url) => {
  const lesson = fs.readdirSync(LESSONS).find((f) => f.endsWith('.txt'));
  for (const query of ['#A1=20&T2=37', `?demo=lessons/${lesson}`, `?demo=lessons/${lesson}&pause=1`]) {
    const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 } });
    await context.addInitScript(KEEP_POSTER);
    const page = await context.newPage();
    await page.goto(url + query);
    await page.waitForFunction(() => ecran.height === 480, null, { timeout: STEP_MS });
    const poster = await page.evaluate(() => [window.__poster === null, !document.getElementById('affiche') || affiche.hidden]);
    assert.deepStrictEqual(poster, [true, true], `${query}: the poster was drawn (or shows)`);
    assert.strictEqual(await page.evaluate(() => getComputedStyle(ecran).backgroundColor), 'rgb(0, 0, 0)', query);
    await context.close();
  }
});

test('poster: its frame lays out no panel; the panel comes whole with the page\'s script', async (browser, url) => {
  const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1280, height: 800 } });
  await context.addInitScript(KEEP_POSTER);
  let release;
  const held = new Promise((done) => { release = done; });
  await context.route('**/page.js', async (route) => { await held; await route.continue(); });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const loaded = page.goto(url);
  await page.waitForFunction(() => window.__poster !== null, null, { timeout: STEP_MS });
  // The panel's buttons: whether each is rendered, with its text.
  const panel = () => page.evaluate(() => [...document.querySelectorAll('#cote button')]
    .map((b) => [b.checkVisibility(), b.textContent.trim() !== '']));
  const before = await panel();
  assert(await posterShows(page), 'the poster is not shown');
  release();
  await loaded;
  await page.waitForFunction(() => !document.documentElement.classList.contains('affiche-seule'), null, { timeout: STEP_MS });
  const after = await panel();
  const shown = after.flatMap(([rendered], i) => rendered ? [i] : []);
  assert(shown.length > 10, `only ${shown.length} buttons of the panel are rendered once the page's script has run`);
  assert.deepStrictEqual(shown.filter((i) => !after[i][1]), [], 'a button of the panel has no text');
  assert.deepStrictEqual(shown.filter((i) => before[i][0]), [], 'the panel is rendered under the poster');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

// Before any script of the page: whether a frame had begun when the page's
// script first laid the page out (it shows the panel, which the poster's
// frame leaves out, just before).
const NOTE_FIRST_FRAME = () => {
  window.__framed = false;
  requestAnimationFrame(() => { window.__framed = true; });
  window.__scriptAfterFrame = null;
  new MutationObserver((changes, watch) => {
    const html = document.documentElement;
    if (!changes.some((c) => c.target === html) || html.classList.contains('affiche-seule')) return;
    window.__scriptAfterFrame = window.__framed;
    watch.disconnect();
  }).observe(document, { attributes: true, attributeFilter: ['class'], subtree: true });
};

test('poster: the page\'s script runs once the poster\'s frame is made, and the program starts', async (browser, url) => {
  // Loaded again and again (the page's script at hand in the cache after the first): each time after the frame.
  for (const [locale, width, height] of [['fr-FR', 1280, 800], ['en-GB', 1024, 768], ['fr-FR', 800, 600]]) {
    const context = await browser.newContext({ locale, viewport: { width, height } });
    await context.addInitScript(NOTE_FIRST_FRAME);
    const page = await context.newPage();
    for (let load = 0; load < 2; load++) {
      await page.goto(url);
      await page.waitForFunction(() => window.__scriptAfterFrame !== null, null, { timeout: STEP_MS });
      assert.strictEqual(await page.evaluate(() => window.__scriptAfterFrame), true,
        `${locale} ${width}x${height}, load ${load + 1}: the page's script ran before the first frame`);
      await page.waitForFunction(() => ecran.width === 640 && ecran.height === 350, null, { timeout: STEP_MS });
      await waitPixels(page, `${locale}: the title`, async () => same((await pixels(page, 320, 2, 1, 1))[0], [255, 255, 255]));
    }
    await context.close();
  }
});

test('poster: a key or a right press made before the program is ready leaves the title, as one made on it does', async (browser, url) => {
  const presses = [
    ['a key', async (page) => { await page.focus('#ecran'); await page.keyboard.press('Space'); }],
    ['the right button', async (page) => {
      const b = await page.locator('#ecran').boundingBox();
      await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2, { button: 'right' });
    }],
  ];
  for (const [what, press] of presses) {
    const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 } });
    await context.addInitScript(KEEP_POSTER);
    const release = await holdProgram(context);
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.goto(url);
    await page.waitForFunction(() => window.__poster !== null, null, { timeout: STEP_MS });
    await press(page);
    assert(await posterShows(page), `${what}: the program started before it was let`);
    release();
    // The main screen comes with nothing more, its traces' view (the key that left the title went no further).
    await waitPixels(page, `${what}: the main screen`, async () => same((await pixels(page, 300, 40, 1, 1))[0], GREY));
    assert((await pixels(page, 10, 32, 471, 254)).some((p) => same(p, RED)), `${what}: the view changed`);
    assert.strictEqual(await page.evaluate(() => !!document.getElementById('affiche')), false, `${what}: the poster stays`);
    assert.deepStrictEqual(page.errors, [], what);
    await context.close();
  }
});

test('thread: during a run the worker tells the page of its frames four times a second', async (browser, url) => {
  const page = await openPage(browser, url, { viewport: { width: 1024, height: 768 } });
  await leaveTitle(page);
  await page.evaluate(() => {
    const show = Module.onShow;
    window.shows = [];
    Module.onShow = function () {
      shows.push(Module.describe()[TABLE.T]);
      show.apply(this, arguments);
    };
  });
  await clickAt(page, ...CONTINUE);
  await page.waitForFunction(() => shows.length > 0 && Module.describe()[TABLE.RUN] === 1, null, { timeout: STEP_MS });
  const start = await page.evaluate(() => shows.length);
  await page.waitForTimeout(2000);
  // About 120 frames shown meanwhile; each news with the run's time on.
  const told = await page.evaluate(() => shows.slice());
  const n = told.length - start;
  assert.ok(n >= 4 && n <= 12, `${n} frames told in 2 s`);
  assert.ok(told.every((t, i) => i === 0 || t >= told[i - 1]) && told[told.length - 1] > told[start], `times told: ${told}`);
  // The run stopped from the page: the page learns it.
  await page.locator('#b-continue').click();
  await page.waitForFunction(() => Module.describe()[TABLE.RUN] === 0, null, { timeout: STEP_MS });
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

async function main() {
  fs.mkdirSync(SHOTS, { recursive: true });
  const chosen = tests.filter((t) => !only || only.test(t.name));
  const failed = await runTests(WWW, chosen, RUN_MS, 'web tests');
  console.log(`${chosen.length - failed} of ${chosen.length} web tests passed; screenshots in ${SHOTS}`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => { console.error(e); process.exit(1); });
