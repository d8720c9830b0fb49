// The page as a keyboard and screen-reader user meets it, in headless
// Chromium: node focus.test.js WWW_DIR. Where the focus goes, which keys
// reach the program, what a refused value shows, what is said and how often.
'use strict';
const assert = require('assert');
const path = require('path');
const { runTests, until } = require('./runner');

const { WWW } = require('./build');
const STEP_MS = 10000;
const RUN_MS = 180000;
const D = { screen: 0, zoom: 1, t: 2, maxi: 3, periode: 6, phase: 9, run: 12, entry: 13 };

async function openPage(browser, url, locale = 'fr-FR', options = {}) {
  const context = await browser.newContext(Object.assign({ locale, viewport: { width: 1280, height: 800 } }, options));
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.setDefaultTimeout(STEP_MS);
  await page.goto(url);
  await page.waitForFunction(() => Module.describe && Module.describe()[0] === 1);
  // Every change of the live texts and of the canvas's description, as a screen reader is told them.
  await page.evaluate(() => {
    window.heard = [];
    window.changes = { etat: 0, resume: 0, lecture: 0 };
    const watch = (id, fn) => new MutationObserver(fn).observe(document.getElementById(id),
      { childList: true, characterData: true, subtree: true });
    watch('annonce', () => heard.push(document.getElementById('annonce').textContent.trim()));
    watch('etat', () => changes.etat++);
    watch('resume', () => changes.resume++);
    watch('lecture-dite', () => changes.lecture++);
  });
  return page;
}
const state = (page) => page.evaluate(() => Module.describe());
const focused = (page) => page.evaluate(() => document.activeElement.id);
const heardSoon = (page, re) => until(page, `an announcement like ${re}`,
  () => page.evaluate((s) => heard.some((h) => new RegExp(s).test(h)), re.source));
async function toMain(page) {
  await page.focus('#ecran');
  await page.keyboard.press('Space');
  await until(page, 'the main screen', async () => (await state(page))[D.screen] === 2);
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('the title: no values in the fields before the program has them; an arrow there leaves the title and steps', async (browser, url) => {
  const page = await openPage(browser, url);
  const fields = () => page.evaluate(() => [...document.querySelectorAll('#parametres input')]
    .map((f) => [f.value, f.getAttribute('aria-valuenow')]));
  assert((await fields()).every(([v, now]) => v === '' && now === null), `title: ${JSON.stringify(await fields())}`);
  await page.focus('#p-3');
  await page.keyboard.press('ArrowUp');
  await heardSoon(page, /^Période 1 : 101\.$/);
  const s = await state(page);
  assert.strictEqual(s[D.screen], 2);
  assert.strictEqual(s[D.periode], 101);
  assert.deepStrictEqual((await fields()).slice(0, 3), [['30', '30'], ['101', '101'], ['0', '0']]);
  await page.context().close();
});

test('a refused value shows beside its field, the field marked invalid, until a value is taken', async (browser, url) => {
  for (const [locale, says] of [['fr-FR', /^500 refusé pour Période 2 \(de 5 à 400\)/], ['en-GB', /^500 refused for Period 2 \(5 to 400\)/]]) {
    const page = await openPage(browser, url, locale);
    await toMain(page);
    await page.focus('#p-4');
    await page.keyboard.type('500');
    await page.keyboard.press('Enter');
    await until(page, 'the refusal shown', () => page.locator('#refus').isVisible());
    assert.match(await page.locator('#refus').textContent(), says);
    assert.strictEqual(await page.locator('#p-4').getAttribute('aria-invalid'), 'true');
    assert.strictEqual(await page.locator('#p-4').getAttribute('aria-describedby'), 'refus');
    const color = await page.evaluate(() => getComputedStyle(document.getElementById('refus')).color);
    assert.strictEqual(color, 'rgb(255, 180, 168)');
    await page.keyboard.type('200');
    await page.keyboard.press('Enter');
    await until(page, 'the refusal gone', async () => !(await page.locator('#refus').isVisible()));
    assert.strictEqual((await state(page))[D.periode + 1], 200);
    assert.strictEqual(await page.locator('#p-4').getAttribute('aria-invalid'), null);
    await page.context().close();
  }
});

test('focus: the keypad\'s last digit leaves it on the field, QUITTER on Recommencer', async (browser, url) => {
  const page = await openPage(browser, url);
  await toMain(page);
  await page.focus('#p-3');
  await page.keyboard.type('999');
  await page.keyboard.press('Enter');
  await until(page, 'the keypad', () => page.locator('#pave').isVisible());
  for (const digit of ['2', '0', '0']) {
    await page.locator('#pave button', { hasText: new RegExp(`^${digit}$`) }).focus();
    await page.keyboard.press('Enter');
  }
  await until(page, 'the entry taken', async () => (await state(page))[D.periode] === 200);
  await until(page, 'the keypad hidden', async () => !(await page.locator('#pave').isVisible()));
  assert.strictEqual(await focused(page), 'p-3', 'the focus is lost with the keypad');
  await page.keyboard.press('Enter');           // on the field: nothing happens to the view
  await page.waitForTimeout(300);
  assert.strictEqual((await state(page))[D.zoom], 0, 'the Enter after the keypad switched the view');
  await page.focus('#b-quitter');
  await page.keyboard.press('Enter');
  await page.locator('#fin').waitFor({ state: 'visible' });
  await until(page, 'the focus on Recommencer', async () => (await focused(page)) === 'encore');
  await page.context().close();
});

test('keys: the page opens on the canvas; no key reaches the program from elsewhere; ? keeps a typed value; Alt+M anywhere', async (browser, url) => {
  const page = await openPage(browser, url);
  assert.strictEqual(await focused(page), 'ecran');
  await toMain(page);
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('s');
  await page.keyboard.press('Space');
  await page.waitForTimeout(300);
  assert.strictEqual((await state(page))[D.zoom], 0, 'a key on the page switched the view');
  await page.focus('#p-0');
  await page.keyboard.type('12');
  await page.keyboard.press('?');
  assert(await page.locator('#dialogue-touches').isVisible(), '? in a field opens no help');
  await page.keyboard.press('Escape');
  assert.strictEqual(await focused(page), 'p-0');
  assert.strictEqual(await page.locator('#p-0').inputValue(), '12', 'the help threw the typed value away');
  await page.keyboard.press('Enter');
  await until(page, 'amplitude 1 at 12', async () => (await state(page))[D.maxi] === 12);
  await page.focus('#vue');
  await page.keyboard.press('Alt+m');
  await until(page, 'the measure on', () => page.evaluate(() => Module.readout() !== null));
  assert.strictEqual((await state(page))[D.zoom], 0);
  await page.context().close();
});

test('what is said: a saved file, the view during an entry, a held key, a run, Alt+I', async (browser, url) => {
  const page = await openPage(browser, url, 'fr-FR', { acceptDownloads: true });
  await toMain(page);
  await page.focus('#donnees');
  await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  await heardSoon(page, /^Fichier enregistré : sinostra-.*\.csv\.$/);
  // The view's button while an entry waits: said, and the entry still waits.
  await page.focus('#p-4');
  await page.keyboard.type('999');
  await page.keyboard.press('Enter');
  await until(page, 'the entry waiting', async () => (await state(page))[D.entry] === 4);
  await heardSoon(page, /^999 refusé pour Période 2 \(de 5 à 400\)/);
  await page.focus('#vue');
  await page.keyboard.press('Enter');
  await heardSoon(page, /^Une saisie attend : Période 2\./);
  await page.focus('#p-4');
  await page.keyboard.type('100');
  await page.keyboard.press('Enter');
  await until(page, 'the entry taken', async () => (await state(page))[D.entry] === -1);
  assert.strictEqual((await state(page))[D.zoom], 0);
  // A held key: its first value and the one it stops at, nothing between.
  await page.focus('#p-3');
  await page.evaluate(() => { heard.length = 0; });
  for (let i = 0; i < 30; i++) await page.keyboard.down('ArrowUp');
  await page.keyboard.up('ArrowUp');
  await until(page, 'period 1 at 130', async () => (await state(page))[D.periode] === 130);
  await heardSoon(page, /^Période 1 : 130\.$/);
  await page.waitForTimeout(500);
  assert.deepStrictEqual(await page.evaluate(() => heard), ['Période 1 : 101.', 'Période 1 : 130.']);
  // A run of six seconds with the measure on: the description changes at its start and stop, the
  // readout and the time are said now and then.
  await page.focus('#mesurer');
  await page.keyboard.press('Enter');
  await page.focus('#b-continue');
  await page.keyboard.press('Enter');
  await until(page, 'the run', async () => (await state(page))[D.run]);
  await heardSoon(page, /^Défilement continu\.$/);
  await page.evaluate(() => { heard.length = 0; changes.etat = changes.resume = changes.lecture = 0; });
  await page.waitForTimeout(6000);
  const c = await page.evaluate(() => Object.assign({ heard: heard.slice() }, changes));
  assert(c.etat <= 1 && c.resume === 0, `the description changed ${c.etat} + ${c.resume} times in 6 s`);
  assert(c.lecture >= 1 && c.lecture <= 2, `the readout was said ${c.lecture} times in 6 s`);
  assert(c.heard.length >= 1 && c.heard.length <= 2 && c.heard.every((h) => /^t = \d+, somme -?\d+ px\.$/.test(h)),
    `during the run: ${JSON.stringify(c.heard)}`);
  await page.keyboard.press('Alt+i');
  await heardSoon(page, /^Écran principal, les trois courbes, t = \d+, défilement en cours, son coupé\. Oscillation 1 .*Colonne/);
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

async function main() {
  const failed = await runTests(WWW, tests, RUN_MS, 'focus tests');
  console.log(`${tests.length - failed} of ${tests.length} focus tests passed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => { console.error(e); process.exit(1); });
