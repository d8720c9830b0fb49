// Setups and lessons as links, in headless Chromium: node links.test.js WWW_DIR SINGLE_HTML.
// What the program was given is read through the page's description and
// Module.describe (the program's own state), never from the address.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { runTests } = require('./runner');

const { WWW, LESSONS } = require('./build');
const SINGLE = process.argv[3] && path.resolve(process.argv[3]);
const STEP_MS = 10000;

async function open(browser, url, options) {
  const context = await browser.newContext(Object.assign({ locale: 'fr-FR', viewport: { width: 1024, height: 768 } },
    options));
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.setDefaultTimeout(STEP_MS);
  await page.goto(url);
  return page;
}
// The program's state as it describes it: screen, view, t, A1..A3, T1..T3, P1..P3, run, entry, sound.
const described = (page) => page.evaluate(() => Module.describe && Module.describe());
async function settledOn(page, want) {
  await page.waitForFunction((w) => {
    const d = Module.describe && Module.describe();
    return d && d[0] === 2 && d[13] === -1 && Object.keys(w).every((k) => d[k] === w[k]);
  }, want);
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('a setup link gives the program its values; a bad field is said and left out', async (browser, url) => {
  const page = await open(browser, `${url}#A1=20&T2=37&P3=90&view=phasor&A2=31&sound=maybe`);
  await settledOn(page, { 1: 1, 3: 20, 7: 37, 11: 90 });
  const d = await described(page);
  assert.deepStrictEqual(d.slice(3, 12), [20, 30, 30, 100, 37, 100, 0, 0, 90]);
  const summary = await page.locator('#resume').textContent();
  assert(/20/.test(summary) && /37/.test(summary) && /90/.test(summary), summary);
  assert(/phaseurs/.test(await page.locator('#etat').textContent()));
  await page.waitForFunction(() => /A2=31/.test(document.getElementById('aide').textContent));
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
  // A fragment that is not percent-encoding is no dead page: its good fields are taken.
  const odd = await open(browser, `${url}#T1=50&x=%E0%A4%A`);
  await settledOn(odd, { 6: 50 });
  await odd.waitForFunction(() => /x=/.test(document.getElementById('aide').textContent));
  assert.deepStrictEqual(odd.errors, []);
  await odd.context().close();
});

test('"Lien" copies the link of the state now, which gives that state back', async (browser, url) => {
  const page = await open(browser, `${url}#T1=250&P2=45`, { permissions: ['clipboard-read', 'clipboard-write'] });
  await settledOn(page, { 6: 250, 10: 45 });
  await page.click('#lien');
  await page.waitForFunction(() => /copié/.test(document.getElementById('annonce').textContent));
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert(/#A1=30&A2=30&A3=30&T1=250&T2=100&T3=100&P1=0&P2=45&P3=0&view=traces$/.test(link), link);
  const again = await open(browser, link);
  await settledOn(again, { 6: 250, 10: 45 });
  await again.context().close();
  // Where the clipboard is refused, the link is shown selected.
  await page.evaluate(() => { navigator.clipboard.writeText = () => Promise.reject(new Error('no')); });
  await page.click('#lien');
  await page.waitForFunction(() => /sélectionné/.test(document.getElementById('annonce').textContent));
  assert(await page.locator('#lien-texte').isVisible());
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'lien-texte');
  await page.context().close();
});

test('a lesson link of the longest lesson is short and plays from the one file offline', async (browser, url) => {
  const longest = fs.readdirSync(LESSONS).filter((f) => f.endsWith('.txt')).map((f) => fs.readFileSync(path.join(LESSONS, f), 'utf8'))
    .sort((a, b) => b.length - a.length)[0];
  const page = await open(browser, url);
  const link = await page.evaluate((t) => Module.lessonLink(t), longest);
  assert(link.length < 2000, `the link is ${link.length} characters`);
  await page.context().close();
  if (!SINGLE) return;
  const file = `file://${SINGLE}`;
  const played = await open(browser, file + link.slice(link.indexOf('#')), { offline: true });
  await played.waitForFunction(() => !document.getElementById('legende').hidden &&
    document.title === 'SINOSTRA - démonstration');
  await played.waitForFunction(() => /^Pause 1 sur/.test(document.getElementById('legende-etat').textContent),
    null, { timeout: 60000 });
  assert.deepStrictEqual(played.errors, []);
  await played.context().close();
});

test('the one file lists the six lessons inside it and plays one, opened from disk offline', async (browser) => {
  if (!SINGLE) return;
  const page = await open(browser, `file://${SINGLE}`, { offline: true });
  await page.waitForFunction(() => !document.getElementById('lecons').hidden);
  await page.click('#lecons');
  const names = await page.locator('#liste-lecons button').allTextContents();
  assert.strictEqual(names.length, fs.readdirSync(LESSONS).filter((f) => f.endsWith('.txt')).length, names.join(', '));
  assert(names.includes('Battements'), names.join(', '));
  await page.locator('#liste-lecons button', { hasText: 'Battements' }).click();
  await page.waitForFunction(() => !document.getElementById('legende').hidden &&
    document.title === 'SINOSTRA - démonstration');
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('"Ouvrir..." plays a lesson file chosen from the disk', async (browser, url) => {
  const page = await open(browser, url);
  await page.waitForFunction(() => Module.describe && Module.describe()[0] === 1);
  await page.setInputFiles('#fichier', path.join(LESSONS, 'battements.txt'));
  await page.waitForFunction(() => !document.getElementById('legende').hidden, null, { timeout: STEP_MS });
  assert.strictEqual(await page.locator('#ouvrir').getAttribute('type'), 'button');
  await page.context().close();
});

test('?embed keeps the canvas and the panel, without the help line', async (browser, url) => {
  const page = await open(browser, `${url}?embed`);
  await page.waitForFunction(() => Module.describe && Module.describe()[0] === 1);
  assert(!(await page.locator('#aide').isVisible()));
  assert(await page.locator('#ecran').isVisible());
  assert(await page.locator('#b-pas').isVisible());
  await page.context().close();
});

runTests(WWW, tests, 300000, 'link tests').then((failed) => {
  console.log(`${tests.length - failed} of ${tests.length} link tests passed`);
  process.exitCode = failed ? 1 : 0;
});
