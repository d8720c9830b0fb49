// The page without a mouse and told to a screen reader, in headless Chromium:
// node a11y.test.js WWW_DIR [ONE_FILE.html]. axe-core (WCAG 2.1 A and AA) on each screen;
// every function carried out with the keyboard alone, the canvas checked
// after each; the accessibility tree's names, values and live texts; a
// session made with the keyboard replayed without a window.
'use strict';
const assert = require('assert');
const { execSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { AxeBuilder } = require('@axe-core/playwright');
const { runTests, launch, pngPixels, until } = require('./runner');

const { WWW, NATIVE } = require('./build');
const SINGLE = process.argv[3] && path.resolve(process.argv[3]);
const STEP_MS = 10000;
const RUN_MS = 120000;
// Module.describe(): screen, view, t, amplitudes, periods, phases, run, entry, sound.
const D = { screen: 0, zoom: 1, t: 2, maxi: 3, periode: 6, phase: 9, run: 12, entry: 13, sound: 14 };

// The page at url, once ready() holds in it (by default: the title shown).
async function openPage(browser, url, locale, options, ready) {
  const context = await browser.newContext(Object.assign({ locale, viewport: { width: 1280, height: 800 } }, options));
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.setDefaultTimeout(STEP_MS);
  await page.goto(url);
  await listen(page);
  await page.waitForFunction(ready ||
    (() => ecran.width === 640 && ecran.height === 350 && Module.describe && Module.describe()[0] === 1));
  return page;
}
// Every announcement, as a screen reader would hear them one after the other.
const listen = (page) => page.evaluate(() => {
  const a = document.getElementById('annonce');
  window.heard = [];
  new MutationObserver(() => heard.push(a.textContent.trim())).observe(a, { childList: true, characterData: true, subtree: true });
});
const state = (page) => page.evaluate(() => Module.describe());
const said = (page) => page.evaluate(() => document.getElementById('annonce').textContent.trim());
const focused = (page) => page.evaluate(() => document.activeElement.id);
// The canvas's pixels in a rectangle, as one string to compare.
const pixels = (page, x, y, w, h) => page.evaluate(([x0, y0, w0, h0]) =>
  Array.from(Module.screenPixels(x0, y0, w0, h0)).join(','), [x, y, w, h]);
const saysSoon = (page, re) => until(page, `an announcement like ${re}`, async () => re.test(await said(page)));
// Tab (or Shift+Tab) until the element id has the focus; the ids met on the way.
async function tabTo(page, id, back) {
  const met = [];
  for (let i = 0; i < 30; i++) {
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
    const now = await focused(page);
    met.push(now);
    if (now === id) return met;
  }
  throw new Error(`Tab never reached #${id}: ${met.join(' ')}`);
}

// Tab or Shift+Tab, whichever way the element id lies from the focus.
async function go(page, id) {
  const ahead = await page.evaluate((t) => !!(document.activeElement.compareDocumentPosition(document.getElementById(t)) &
    Node.DOCUMENT_POSITION_FOLLOWING), id);
  if (await focused(page) !== id) await tabTo(page, id, !ahead);
}

async function axe(page, where) {
  const r = await new AxeBuilder({ page }).withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).analyze();
  const found = r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  assert.deepStrictEqual(found, [], `axe on ${where}`);
  assert(r.passes.length > 10, `axe checked too little on ${where}`);
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

// A lesson that leaves the title, makes a step by PAS<>PAS (which the panel
// would announce), then waits at two pauses, each with its caption.
const LESSON = 'a11y-lesson.txt';
const LESSON_TEXT = 'wait 0 300ms\nkey 32\nwait 20 300ms\nmove 592 244\npress left\nrelease left\nwait 20 300ms\n' +
  'caption fr Première légende\ncaption en First caption\npause\nkey 32\nwait 20 300ms\n' +
  'caption fr Deuxième légende\ncaption en Second caption\npause\nkey 32\nwait 20 300ms\n';
const LESSON_SAYS = {
  'fr-FR': { first: 'Première légende', second: 'Deuxième légende', pause: /^Pause 1 sur 2 · une touche : la suite/,
    over: 'Fin de la démonstration : vous avez la main.' },
  'en-GB': { first: 'First caption', second: 'Second caption', pause: /^Pause 1 of 2 · a key goes on/,
    over: 'The demonstration is over: you have the controls.' },
};

test('axe: no WCAG 2.1 A or AA violation on the title, the main screen, the measure, the figure, an entry waiting, the help, the end, a lesson at a pause', async (browser, url) => {
  fs.writeFileSync(path.join(WWW, LESSON), LESSON_TEXT);
  try {
    for (const locale of ['fr-FR', 'en-GB']) {
      await axeScreens(browser, url, locale);
      await axeLesson(browser, url, locale);
    }
  } finally {
    fs.rmSync(path.join(WWW, LESSON));
  }
});

// A lesson at its pause: its caption in its own polite region, the panel's
// announcements quiet until the lesson hands over.
async function axeLesson(browser, url, locale) {
  const L = LESSON_SAYS[locale];
  const page = await openPage(browser, `${url}?demo=${LESSON}`, locale, {},
    () => /^Pause 1 /.test(document.getElementById('legende-etat').textContent));
  assert.strictEqual(await page.locator('#legende-texte').textContent(), L.first);
  assert.match(await page.locator('#legende-etat').textContent(), L.pause);
  assert.strictEqual((await state(page))[D.t], 1, `${locale}: the lesson's step was not taken`);
  await axe(page, `a lesson at a pause (${locale})`);
  const t = await tree(page);
  assert(t.status.includes(L.first), `${locale}: the caption is not in the tree: ${t.status}`);
  await page.keyboard.press('Space');
  await until(page, 'the second pause', () => page.evaluate(() => /^Pause 2 /.test(document.getElementById('legende-etat').textContent)));
  assert.strictEqual(await page.locator('#legende-texte').textContent(), L.second);
  assert.strictEqual((await state(page))[D.zoom], 1, `${locale}: the key at the pause did not go on`);
  assert.deepStrictEqual(await page.evaluate(() => heard), [], `${locale}: the panel spoke over the lesson`);
  await page.keyboard.press('Escape');
  await saysSoon(page, new RegExp(`^${L.over}$`));
  assert(await page.locator('#legende').isHidden(), `${locale}: the caption stays after Escape`);
  assert.deepStrictEqual(await page.evaluate(() => heard), [L.over]);
  // Handed over, the panel speaks again.
  await page.focus('#b-pas');
  await page.keyboard.press('Enter');
  await saysSoon(page, locale === 'fr-FR' ? /^Un pas : t = 2\. / : /^One step: t = 2\. /);
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
}

// The program's own screens, and the help.
async function axeScreens(browser, url, locale) {
  const page = await openPage(browser, url, locale);
  await axe(page, `the title (${locale})`);
  await page.focus('#vue');
  await page.keyboard.press('Enter');
  await until(page, 'the main screen', async () => (await state(page))[D.screen] === 2);
  await axe(page, `the main screen (${locale})`);
  for (const id of ['contraste', 'bref']) {
    await page.focus(`#${id}`);
    await page.keyboard.press('Enter');
  }
  await until(page, 'the high contrast and the brief announcements', () => page.evaluate(() =>
    ['contraste', 'bref'].every((id) => document.getElementById(id).getAttribute('aria-pressed') === 'true')));
  await axe(page, `the high contrast and the brief announcements (${locale})`);
  for (const id of ['contraste', 'bref']) {
    await page.focus(`#${id}`);
    await page.keyboard.press('Enter');
  }
  await page.focus('#mesurer');
  await page.keyboard.press('Enter');
  await until(page, 'the readout', () => page.evaluate(() => Module.readout()));
  await axe(page, `the measure (${locale})`);
  await page.keyboard.press('Enter');
  await page.focus('#lissajous');
  await page.keyboard.press('Enter');
  await until(page, 'the figure', () => page.evaluate(() => !document.getElementById('figure').hidden));
  await axe(page, `the figure (${locale})`);
  await page.keyboard.press('Enter');
  await page.focus('#p-3');
  await page.keyboard.type('999');
  await page.keyboard.press('Enter');
  await until(page, 'the entry waiting', async () => (await state(page))[D.entry] === 3);
  assert(await page.locator('#pave').isVisible(), 'no keypad while the entry waits');
  await axe(page, `an entry waiting (${locale})`);
  await page.keyboard.type('200');
  await page.keyboard.press('Enter');
  await page.focus('#touches');
  await page.keyboard.press('Enter');
  await axe(page, `the keyboard help (${locale})`);
  await page.keyboard.press('Escape');
  await page.focus('#b-pas');
  await page.keyboard.press('Enter');
  await until(page, 'a step', async () => (await state(page))[D.t] === 0);
  await page.focus('#tableau');
  await page.keyboard.press('Enter');
  await page.locator('#tb-table tbody tr').first().waitFor();
  await axe(page, `the data's table (${locale})`);
  await page.keyboard.press('Escape');
  await page.focus('#b-quitter');
  await page.keyboard.press('Enter');
  await page.locator('#fin').waitFor({ state: 'visible' });
  await axe(page, `the end (${locale})`);
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
}

let session = null;              // the keyboard's session and the page's last picture

test('keyboard alone: every function, the canvas checked after each', async (browser, url) => {
  const page = await openPage(browser, url, 'fr-FR', { acceptDownloads: true });
  // The page opens on the canvas; the help is just before it, then the canvas again; its ring shows.
  assert.strictEqual(await focused(page), 'ecran');
  assert.deepStrictEqual(await tabTo(page, 'touches', true), ['touches']);
  await page.keyboard.press('Enter');
  assert(await page.locator('#dialogue-touches').isVisible(), 'the help button opens no help');
  assert.match(await page.locator('#dialogue-touches').textContent(), /Début, Fin/);
  assert.match(await page.locator('#dialogue-touches').textContent(),
    /Échap sur l'écran pendant une leçonprendre la main.*une touche sur l'écran à une pausecontinuer la leçon.*Flèche gauche, flèche droite \(Page préc., Page suiv.\) à une pausela pause précédente, la suivante/);
  await page.keyboard.press('Escape');
  assert(!(await page.locator('#dialogue-touches').isVisible()));
  await tabTo(page, 'ecran');
  // The canvas's ring is its frame's colour, around it.
  const ring = () => page.evaluate(() => getComputedStyle(document.getElementById('cadre')).backgroundColor);
  assert.strictEqual(await ring(), 'rgb(255, 210, 74)', 'no focus ring around the canvas');
  await page.screenshot({ path: path.join(WWW, '..', 'shots', 'keyboard-canvas-focus.png') });
  // ? on a control opens the help too; on the canvas it is the program's key.
  await page.keyboard.press('Space');                                   // leave the title
  await until(page, 'the main screen', async () => (await state(page))[D.screen] === 2);
  assert.strictEqual(await focused(page), 'ecran');
  const order = await tabTo(page, 'p-0');
  assert.notStrictEqual(await ring(), 'rgb(255, 210, 74)', 'a ring around the canvas without the focus');
  assert.deepStrictEqual(order, ['b-pas', 'b-continue', 'b-raz', 'b-quitter', 'vue', 'son', 'ecouter', 'enregistrer',
    'mesurer', 'lissajous', 'donnees', 'tableau', 'contraste', 'bref', 'lien', 'ouvrir', 'p-0']);
  await page.keyboard.press('?');
  assert(await page.locator('#dialogue-touches').isVisible(), '? opens no help');
  await page.keyboard.press('Escape');
  assert.strictEqual(await focused(page), 'p-0');
  assert.deepStrictEqual(await tabTo(page, 'ecran', true),
    ['ouvrir', 'lien', 'bref', 'contraste', 'tableau', 'donnees', 'lissajous', 'mesurer', 'enregistrer', 'ecouter', 'son',
      'vue', 'b-quitter', 'b-raz', 'b-continue', 'b-pas', 'ecran']);

  // One step: column 0 and the time read-out are drawn, t = 1 said.
  await tabTo(page, 'b-pas');
  let col = await pixels(page, 15, 20, 401, 460);
  await page.keyboard.press('Enter');
  await saysSoon(page, /^Un pas : t = 1\. /);
  assert.notStrictEqual(await pixels(page, 15, 20, 401, 460), col, 'the step drew nothing');
  assert.strictEqual((await state(page))[D.t], 1);
  col = await pixels(page, 15, 20, 401, 460);
  await page.keyboard.press('Space');
  await saysSoon(page, /^Un pas : t = 2\. /);
  assert.notStrictEqual(await pixels(page, 15, 20, 401, 460), col, 'the second step drew nothing');

  // A run, then its stop by the same button.
  await tabTo(page, 'b-continue');
  await page.keyboard.press('Enter');
  await saysSoon(page, /^Défilement continu\.$/);
  assert.strictEqual(await page.locator('#b-continue').textContent(), 'Arrêter');
  const t0 = (await state(page))[D.t];
  const plot = await pixels(page, 15, 292, 400, 180);
  await until(page, 'the run going on', async () => (await state(page))[D.t] > t0 + 50);
  assert.notStrictEqual(await pixels(page, 15, 292, 400, 180), plot, 'the run draws nothing');
  await page.keyboard.press('Enter');
  await until(page, 'the run stopped', async () => !(await state(page))[D.run]);
  const stoppedAt = (await state(page))[D.t];
  await saysSoon(page, new RegExp(`^Défilement arrêté à t = ${stoppedAt}\\.$`));
  assert.strictEqual(await page.locator('#b-continue').textContent(), 'CONTINUE');
  await page.waitForTimeout(200);
  assert.strictEqual((await state(page))[D.t], stoppedAt, 'the run goes on after its stop');

  // R-A-Z: the time read-out blanked, time back to 0.
  await tabTo(page, 'b-raz');
  await page.keyboard.press('Enter');
  await saysSoon(page, /^Remise à zéro/);
  assert.strictEqual((await state(page))[D.t], -1);

  // The nine parameters: arrows, Shift, Page Up/Down, Home/End, typed values.
  const panelLine = (line) => pixels(page, 462, [106, 118, 90][Math.floor(line / 3)] - 5 + 81 * (line % 3), 20, 11);
  async function param(line, keys, want, announced) {
    await go(page, `p-${line}`);
    const before = await panelLine(line);
    for (const k of keys) {
      if (/^\d+$/.test(k)) await page.keyboard.type(k);
      else await page.keyboard.press(k);
    }
    await saysSoon(page, announced);
    const s = await state(page);
    const kind = Math.floor(line / 3);
    assert.strictEqual(s[[D.maxi, D.periode, D.phase][kind] + line % 3], want, `parameter ${line} after ${keys}`);
    assert.strictEqual(s[D.entry], -1);
    assert.strictEqual(await page.locator(`#p-${line}`).getAttribute('aria-valuenow'), String(want));
    assert.strictEqual(await page.locator(`#p-${line}`).inputValue(), String(want));
    if (keys.length) assert.notStrictEqual(await panelLine(line), before, `the program's panel line ${line} did not change`);
  }
  await param(0, ['ArrowDown'], 29, /^Amplitude 1 : 29\.$/);
  await param(0, ['Shift+ArrowDown'], 19, /^Amplitude 1 : 19\.$/);
  await param(0, ['PageUp'], 29, /^Amplitude 1 : 29\.$/);
  await param(1, ['Home'], 0, /^Amplitude 2 : 0\.$/);
  await param(1, ['End'], 30, /^Amplitude 2 : 30\.$/);
  await param(2, ['12', 'Enter'], 12, /^Amplitude 3 : 12\.$/);
  await param(3, ['ArrowUp'], 101, /^Période 1 : 101\.$/);
  await param(4, ['Home'], 5, /^Période 2 : 5\.$/);
  await param(5, ['98', 'Enter'], 98, /^Période 3 : 98\.$/);
  await param(6, ['End'], 359, /^Phase 1 : 359\.$/);
  await param(7, ['PageUp'], 10, /^Phase 2 : 10\.$/);
  await param(8, ['180', 'Enter'], 180, /^Phase 3 : 180\.$/);
  // Out of range: the program refuses it and its entry waits, with its keypad, for a right value.
  await go(page, 'p-4');
  await page.keyboard.type('401');
  await page.keyboard.press('Enter');
  await saysSoon(page, /^401 refusé pour Période 2 \(de 5 à 400\) : la saisie attend une valeur\./);
  assert.strictEqual((await state(page))[D.entry], 4);
  assert(await page.locator('#pave').isVisible());
  await go(page, 'p-0');
  await page.keyboard.press('ArrowDown');
  await saysSoon(page, /^Une saisie attend : Période 2\./);
  await param(4, ['ArrowUp'], 6, /^Période 2 : 6\.$/);
  assert(!(await page.locator('#pave').isVisible()));
  await param(4, ['100', 'Enter'], 100, /^Période 2 : 100\.$/);

  // The view: the three traces give way to the enlarged phasor diagram, and back.
  await tabTo(page, 'vue', true);
  const upper = await pixels(page, 15, 30, 460, 260);
  await page.keyboard.press('Enter');
  await saysSoon(page, /^Vue : le diagramme des phaseurs agrandi\.$/);
  assert.strictEqual((await state(page))[D.zoom], 1);
  assert.notStrictEqual(await pixels(page, 15, 30, 460, 260), upper);
  // A parameter in that view: the traces for the entry, as a user would,
  // then the view chosen again; only the value taken is said.
  await go(page, 'p-6');
  await page.keyboard.press('Home');
  await saysSoon(page, /^Phase 1 : 0\.$/);
  assert.strictEqual((await state(page))[D.zoom], 1);
  const heard = await page.evaluate(() => heard.slice(-2));
  assert.deepStrictEqual(heard, ['Vue : le diagramme des phaseurs agrandi.', 'Phase 1 : 0.']);

  // The sound, then the session saved.
  await tabTo(page, 'son');
  await page.keyboard.press('Space');
  await saysSoon(page, /^Son activé\.$/);
  assert.strictEqual(await page.locator('#son').getAttribute('aria-pressed'), 'true');
  await page.keyboard.press('Space');
  await saysSoon(page, /^Son coupé\.$/);
  await tabTo(page, 'b-pas', true);
  await page.keyboard.press('Enter');
  await saysSoon(page, /^Un pas : t = 0\. /);
  await tabTo(page, 'enregistrer');
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  session = { text: fs.readFileSync(await download.path(), 'utf8'), picture: await pixels(page, 0, 0, 640, 480) };
  assert.strictEqual(await focused(page), 'enregistrer');

  // The measure: on, its cursor moved by the arrows on the canvas, its
  // readout told to the screen reader; the data saved; the measure off.
  await go(page, 'mesurer');
  await page.keyboard.press('Enter');
  const readout = () => page.evaluate(() => Module.readout());
  const first = await until(page, 'the readout', readout);
  assert.strictEqual(await page.locator('#mesurer').getAttribute('aria-pressed'), 'true');
  assert.strictEqual(await focused(page), 'mesurer');
  assert.strictEqual(await page.locator('#lecture').textContent(), first);
  const tr = await tree(page);
  assert(tr.status.includes(first.split('\n')[0]), `the readout is not in the tree: ${tr.status}`);
  await go(page, 'ecran');
  const before = await pixels(page, 0, 0, 640, 480);
  await page.keyboard.press('Shift+ArrowRight');
  await until(page, 'the cursor moved', async () => (await readout()) !== first);
  assert((await pixels(page, 0, 0, 640, 480)) !== before, 'the measuring cursor did not move on the canvas');
  await go(page, 'donnees');
  const [csv] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  assert.match(csv.suggestedFilename(), /^sinostra-.*\.csv$/);
  const rows = fs.readFileSync(await csv.path(), 'utf8').trim().split(/\r?\n/);
  assert(rows.length >= 2 && rows.every((r) => r.split(';').length === 15), `data: ${rows.slice(0, 2)}`);
  assert.strictEqual(rows[1].split(';').slice(6).join(';'), '29;101;0;30;100;10;12;98;180', 'data: not the parameters set');
  await go(page, 'mesurer');
  await page.keyboard.press('Space');
  await until(page, 'the measure off', async () => (await readout()) === null);
  assert.strictEqual(await page.locator('#mesurer').getAttribute('aria-pressed'), 'false');

  // The figure: on by its button, its state and its panel's name said; off by Space.
  await go(page, 'lissajous');
  await page.keyboard.press('Enter');
  await until(page, 'the figure', () => page.evaluate(() => !document.getElementById('figure').hidden));
  assert.strictEqual(await page.locator('#lissajous').getAttribute('aria-pressed'), 'true');
  assert.strictEqual(await focused(page), 'lissajous');
  const named = await page.locator('#figure-image').getAttribute('aria-label');
  assert(/^X : y1 {2}Y : y2 /.test(named), `the panel's name: ${named}`);
  await page.keyboard.press('Space');
  await until(page, 'the figure off', () => page.evaluate(() => document.getElementById('figure').hidden));
  assert.strictEqual(await page.locator('#lissajous').getAttribute('aria-pressed'), 'false');

  // QUITTER ends the program; Recommencer starts it again.
  await tabTo(page, 'b-quitter', true);
  await page.keyboard.press('Enter');
  await page.locator('#fin').waitFor({ state: 'visible' });
  await saysSoon(page, /^Fin du programme ; le bouton Recommencer le relance\.$/);
  await tabTo(page, 'encore');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module.describe && Module.describe()[0] === 1);

  // The lessons: their button after the parameters, its list opened and
  // closed by the keyboard, the first lesson played; a key takes over.
  await page.locator('#lecons').waitFor({ state: 'visible' });
  assert.deepStrictEqual((await tabTo(page, 'lecons')).slice(-4), ['p-2', 'p-5', 'p-8', 'lecons']);
  const lecons = page.locator('#lecons');
  assert.strictEqual(await lecons.getAttribute('aria-expanded'), 'false');
  await page.keyboard.press('Enter');
  assert.strictEqual(await lecons.getAttribute('aria-expanded'), 'true');
  assert.strictEqual(await page.evaluate(() => document.activeElement.dataset.lecon), 'amplitude-periode');
  await page.keyboard.press('Escape');
  assert.strictEqual(await lecons.getAttribute('aria-expanded'), 'false');
  assert(await page.locator('#liste-lecons').isHidden(), 'Escape leaves the list open');
  assert.strictEqual(await focused(page), 'lecons');
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  await page.waitForURL(/\?demo=lessons%2Famplitude-periode\.txt$/);
  await page.waitForFunction(() => /^Une seule oscillation/.test(document.getElementById('legende-texte').textContent),
    null, { timeout: 20000 });
  assert.strictEqual((await state(page))[D.screen], 2, 'the lesson did not leave the title');
  assert.match(await page.locator('#legende-etat').textContent(), /^Pauses : 0 sur \d+ · Échap ou le bouton droit/);
  await page.keyboard.press('Escape');
  await saysSoon(page, /^Fin de la démonstration : vous avez la main\.$/);
  assert(await page.locator('#legende').isHidden());
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('record: the keyboard\'s session replays without a window to the same picture', async () => {
  assert(session, 'needs the keyboard test');
  for (const c of ['press left', 'press right', 'type 401', 'key 32'])
    assert(session.text.includes(`\n${c}\n`), `the recording has no '${c}'`);
  if (!fs.existsSync(NATIVE)) {
    console.log(`     (${NATIVE} not built: the replay is left out)`);
    return;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sinostra-a11y-'));
  try {
    fs.writeFileSync(path.join(dir, 's.txt'), `${session.text}shot ${path.join(dir, 's.png')}\n`);
    execSync(`"${NATIVE}" --script "${path.join(dir, 's.txt')}"`);
    const browser = await launch();
    const replayed = await pngPixels(await browser.newPage(), path.join(dir, 's.png'));
    await browser.close();
    // The page shows the cursor where its last click was; the shot has none.
    const moves = [...session.text.matchAll(/^move (\d+) (\d+)$/gm)];
    const [cx, cy] = moves[moves.length - 1].slice(1).map(Number);
    assert.strictEqual(replayed.length, 640 * 480);
    const a = session.picture.split(',').map(Number);
    let differ = 0;
    replayed.forEach((p, i) => {
      const x = i % 640, y = Math.floor(i / 640);
      if (x >= cx && x < cx + 16 && y >= cy && y < cy + 24) return;
      if (p.some((c, k) => c !== a[4 * i + k])) differ++;
    });
    assert.strictEqual(differ, 0, 'the replay differs from the page');
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
});

// The accessibility tree as a screen reader gets it (the DevTools protocol).
async function tree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const text = (n) => (n.role && n.role.value === 'StaticText' ? n.name.value : '') +
    (n.childIds || []).map((c) => byId.has(c) ? text(byId.get(c)) : '').join('');
  const v = (n, k) => n[k] && n[k].value;
  return {
    canvas: nodes.find((n) => v(n, 'role') === 'Canvas'),
    spin: (name) => nodes.find((n) => v(n, 'role') === 'spinbutton' && v(n, 'name') === name),
    button: (name) => nodes.find((n) => v(n, 'role') === 'button' && v(n, 'name') === name),
    group: (name) => nodes.find((n) => v(n, 'role') === 'group' && v(n, 'name') === name && !v(n, 'ignored')),
    dialog: (name) => nodes.find((n) => v(n, 'role') === 'dialog' && v(n, 'name') === name),
    headers: nodes.filter((n) => v(n, 'role') === 'columnheader').map((n) => v(n, 'name')),
    status: nodes.filter((n) => v(n, 'role') === 'status').map(text).join(' '),
    live: nodes.filter((n) => (n.properties || []).some((p) => p.name === 'live' && p.value.value === 'polite') &&
      v(n, 'role') !== 'StaticText').map(text).join(' ').trim(),
  };
}

test('the accessibility tree: names, values, the live texts after a step, an edit and a refused value', async (browser, url) => {
  const LANG = {
    'fr-FR': { canvas: 'Écran de SINOSTRA', title: /^Écran titre\./, step: 'Un pas : t = 1.', main: /^Écran principal, les trois courbes, t = 1, à l'arrêt, son coupé\. Les touches vont au programme ; avec un lecteur d'écran, en mode focus .*\. Oscillation 1 : amplitude 30, période 100, phase 0°\..*Période commune 100 pas \(Fresnel\) : résultante A = 90 px, φ = 0°\.$/,
      amp: 'Amplitude 1', per: 'Période 2', edit: 'Amplitude 1 : 0.', refused: '500 refusé pour Période 2 (de 5 à 400) : la saisie attend une valeur.',
      beats: /Périodes 100 et 110 pas : battements tous les 1100 pas, amplitude de 0 à 60 px\./,
      pas: 'PAS<>PAS, un pas de temps', help: 'Aide clavier (?)', keypad: 'Pavé numérique' },
    'en-GB': { canvas: 'SINOSTRA screen', title: /^Title screen\./, step: 'One step: t = 1.', main: /^Main screen, the three traces, t = 1, stopped, sound off\. Keys go to the program; with a screen reader, in its focus mode .*\. Oscillation 1: amplitude 30, period 100, phase 0°\..*Equal periods of 100 steps \(Fresnel\): resultant A = 90 px, φ = 0°\.$/,
      amp: 'Amplitude 1', per: 'Period 2', edit: 'Amplitude 1: 0.', refused: '500 refused for Period 2 (5 to 400): the entry waits for a value.',
      beats: /Periods 100 and 110 steps: beats every 1100 steps, amplitude from 0 to 60 px\./,
      pas: 'PAS<>PAS, one time step', help: 'Keyboard help (?)', keypad: 'Keypad' },
  };
  for (const [locale, L] of Object.entries(LANG)) {
    const page = await openPage(browser, url, locale);
    let t = await tree(page);
    assert.strictEqual(t.canvas.name.value, L.canvas);
    assert.match(t.canvas.description.value, L.title);
    assert(t.button(L.help) && t.button(L.pas), `${locale}: buttons unnamed`);
    await page.focus('#b-pas');
    await page.keyboard.press('Enter');
    await page.waitForFunction((s) => document.getElementById('annonce').textContent.includes(s), L.step);
    t = await tree(page);
    assert(t.live.startsWith(L.step + ' '), `${locale}: live text ${t.live}`);
    assert.match(t.canvas.description.value, L.main);
    assert.strictEqual(String(t.spin(L.amp).value.value), '30');
    await page.focus('#p-0');
    await page.keyboard.press('Home');
    await page.waitForFunction((s) => document.getElementById('annonce').textContent === s, L.edit);
    t = await tree(page);
    assert.strictEqual(t.live, L.edit);
    assert.strictEqual(String(t.spin(L.amp).value.value), '0');
    // The two left: one period changed to 110, the other refused.
    await page.focus('#p-5');
    await page.keyboard.type('110');
    await page.keyboard.press('Enter');
    await until(page, 'period 3 at 110', async () => (await state(page))[D.periode + 2] === 110);
    await page.focus('#p-4');
    await page.keyboard.type('500');
    await page.keyboard.press('Enter');
    await page.waitForFunction((s) => document.getElementById('annonce').textContent.startsWith(s), L.refused);
    t = await tree(page);
    assert(t.live.startsWith(L.refused), `${locale}: live text ${t.live}`);
    assert(t.group(L.keypad), `${locale}: no keypad while the entry waits`);
    assert.strictEqual(String(t.spin(L.per).value.value), '100');
    assert.match(t.canvas.description.value, L.beats);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  }
});

// After a step, from the panel or on the canvas, the live text says the
// values plotted at the new t, the sum's way and the vectors' angles: as the
// data the page's "Données" gives have them (the angles from their
// parameters, phase + 360 t / T).
test('a step says the plotted values, the sum\'s way and the angles, as the data have them', async (browser, url) => {
  const LANG = {
    'fr-FR': (t, y, sens, a) => `Un pas : t = ${t}. y1 = ${y[0]} px, y2 = ${y[1]} px, y3 = ${y[2]} px, somme = ${y[3]} px` +
      `${['', ', en baisse', ', stable', ', en hausse'][sens]}. Angles des vecteurs : ${a.join('°, ')}°.`,
    'en-GB': (t, y, sens, a) => `One step: t = ${t}. y1 = ${y[0]} px, y2 = ${y[1]} px, y3 = ${y[2]} px, sum = ${y[3]} px` +
      `${['', ', falling', ', steady', ', rising'][sens]}. Vector angles: ${a.join('°, ')}°.`,
  };
  for (const [locale, says] of Object.entries(LANG)) {
    const page = await openPage(browser, url, locale);
    await page.focus('#ecran');
    await page.keyboard.press('Space');
    await until(page, 'the main screen', async () => (await state(page))[D.screen] === 2);
    // Periods 100, 5, 100 and phases 60, 0, 350: the three vectors apart, the sum falling then rising.
    for (const [line, v] of [[4, 5], [6, 60], [8, 350]]) {
      await page.focus(`#p-${line}`);
      await page.keyboard.type(String(v));
      await page.keyboard.press('Enter');
      const k = [D.maxi, D.periode, D.phase][Math.floor(line / 3)] + line % 3;
      await until(page, `panel line ${line} at ${v}`, async () => (await state(page))[k] === v);
    }
    const box = await page.locator('#ecran').boundingBox();
    const onCanvas = () => page.mouse.click(box.x + 592.5 * box.width / 640, box.y + 244.5 * box.height / 480);
    const panel = async () => { await page.focus('#b-pas'); await page.keyboard.press('Enter'); };
    // The first step has no step before it to rise or fall from.
    for (const [t, step] of [[0, panel], [1, panel], [2, onCanvas], [3, onCanvas], [4, panel]]) {
      await step();
      await until(page, `t = ${t}`, async () => (await state(page))[D.t] === t);
      const [csv] = await Promise.all([page.waitForEvent('download'), page.locator('#donnees').click()]);
      const rows = fs.readFileSync(await csv.path(), 'utf8').trim().split(/\r?\n/).slice(1).map((r) => r.split(';').map(Number));
      const last = rows[rows.length - 1], before = rows[rows.length - 2];
      assert.strictEqual(last[1], t, `${locale}: the data's last row ${last}`);
      const sens = t === 0 ? 0 : Math.sign(last[5] - before[5]) + 2;
      const angles = [0, 1, 2].map((k) => Math.round((last[8 + 3 * k] + 360 * t / last[7 + 3 * k]) % 360) % 360);
      const want = says(t, last.slice(2, 6), sens, angles);
      await until(page, want, () => page.evaluate((w) => heard.includes(w), want));
    }
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  }
});

// Bref: the step's sentence, a run's summary and the description say less;
// its button says its state and keeps it for the next visit; Alt+I still
// says everything.
test('brief: Bref makes a step, a run and the description say less, and is kept', async (browser, url) => {
  const LANG = {
    'fr-FR': { name: 'Bref : moins de paroles', fullStep: /^Un pas : t = \d+\. y1 = -?\d+ px, .* Angles des vecteurs : /,
      briefStep: /^t = \d+, somme -?\d+ px(, en baisse|, stable|, en hausse)?\.$/, theory: 'Période commune 100 pas',
      fullRun: /^t = \d+, somme -?\d+ px\.$/, briefRun: /^t = \d+\.$/,
      fullState: /^Écran principal, les trois courbes, t = \d+, à l'arrêt, son coupé\.$/,
      briefState: /^Vue : les trois courbes, t = \d+, à l'arrêt\.$/ },
    'en-GB': { name: 'Brief: say less', fullStep: /^One step: t = \d+\. y1 = -?\d+ px, .* Vector angles: /,
      briefStep: /^t = \d+, sum -?\d+ px(, falling|, steady|, rising)?\.$/, theory: 'Equal periods of 100 steps',
      fullRun: /^t = \d+, sum -?\d+ px\.$/, briefRun: /^t = \d+\.$/,
      fullState: /^Main screen, the three traces, t = \d+, stopped, sound off\.$/,
      briefState: /^View: the three traces, t = \d+, stopped\.$/ },
  };
  for (const [locale, L] of Object.entries(LANG)) {
    const page = await openPage(browser, url, locale);
    const button = page.locator('#bref');
    assert.strictEqual(await button.getAttribute('aria-label'), L.name);
    const step = async (re) => {
      await page.evaluate(() => { heard.length = 0; });
      await page.focus('#b-pas');
      await page.keyboard.press('Enter');
      await until(page, `a step saying ${re}`, () => page.evaluate((r) => heard.some((h) => new RegExp(r).test(h)), re.source));
    };
    // A run of six seconds: its summary, said once five seconds have passed (beside the start's news).
    const run = async (re) => {
      await page.focus('#b-continue');
      await page.keyboard.press('Enter');
      await until(page, 'the run', async () => (await state(page))[D.run]);
      await page.evaluate(() => { heard.length = 0; });
      await page.waitForTimeout(6500);
      const during = await page.evaluate(() => heard.filter((h) => h.startsWith('t = ')));
      await page.keyboard.press('Enter');
      await until(page, 'the stop', async () => !(await state(page))[D.run]);
      assert(during.length >= 1 && during.every((h) => re.test(h)), `${locale}: the run said ${JSON.stringify(during)}`);
    };
    const description = async (re, theory) => {
      await until(page, `the state ${re}`, async () => re.test(await page.locator('#etat').textContent()));
      assert.strictEqual((await page.locator('#resume').textContent()).includes(L.theory), theory, `${locale}: the summary`);
    };
    await step(L.fullStep);
    await description(L.fullState, true);
    await run(L.fullRun);
    await button.focus();
    await page.keyboard.press('Space');
    assert.strictEqual(await button.getAttribute('aria-pressed'), 'true');
    const pressed = (await tree(page)).button(L.name).properties.find((p) => p.name === 'pressed');
    assert.strictEqual(pressed.value.value, 'true', `${locale}: Bref's state in the tree`);
    await step(L.briefStep);
    await description(L.briefState, false);
    await run(L.briefRun);
    // Alt+I: the whole state all the same.
    await page.evaluate(() => { heard.length = 0; });
    await page.keyboard.press('Alt+i');
    await until(page, 'the whole state', () => page.evaluate((t) => heard.some((h) => h.includes(t)), L.theory));
    // Kept for the next visit.
    await page.reload();
    await page.waitForFunction(() => Module.describe && Module.describe()[0] === 1);
    assert.strictEqual(await button.getAttribute('aria-pressed'), 'true', `${locale}: Bref forgotten on reload`);
    await button.focus();
    await page.keyboard.press('Space');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  }
});

// Écouter, or Alt+C anywhere (the canvas too, whose view it leaves alone):
// named, its state said, and what it plays said before it plays.
test('listen: Écouter and Alt+C say what they play, and nothing plotted says so', async (browser, url) => {
  const LANG = {
    'fr-FR': { name: 'Écouter la courbe de la somme', none: /^Rien n'est tracé/,
      full: /^La courbe de la somme en son : 0,\d s ; plus elle monte, plus c'est aigu ; un clic à chaque passage par zéro\.$/,
      brief: /^Courbe : 0,\d s\.$/ },
    'en-GB': { name: 'Listen to the sum\'s curve', none: /^Nothing is plotted/,
      full: /^The sum's curve as sound: 0\.\d s; the higher it goes, the higher the pitch; a click at each zero crossing\.$/,
      brief: /^Curve: 0\.\d s\.$/ },
  };
  for (const [locale, L] of Object.entries(LANG)) {
    const page = await openPage(browser, url, locale);
    const listen = page.locator('#ecouter');
    // Among all that was said: a step's news may come after it.
    const heardSoon = (re) => until(page, `an announcement like ${re}`,
      () => page.evaluate((r) => heard.some((h) => new RegExp(r).test(h)), re.source));
    assert.strictEqual(await listen.getAttribute('aria-label'), L.name);
    assert.strictEqual(await listen.getAttribute('aria-keyshortcuts'), 'Alt+C');
    await page.focus('#vue');
    await page.keyboard.press('Enter');
    await until(page, 'the main screen', async () => (await state(page))[D.screen] === 2);
    await listen.focus();
    await page.keyboard.press('Enter');
    await saysSoon(page, L.none);
    for (let i = 0; i < 10; i++) {
      await page.focus('#b-pas');
      await page.keyboard.press('Enter');
      await until(page, `step ${i}`, async () => (await state(page))[D.t] >= i);
    }
    await page.focus('#ecran');
    await page.keyboard.press('Alt+c');
    await heardSoon(L.full);
    assert.strictEqual((await state(page))[D.zoom], 0, `${locale}: Alt+C switched the view`);
    await until(page, 'the curve played', () => page.evaluate(() => document.getElementById('ecouter').getAttribute('aria-pressed') === 'false'));
    await page.focus('#bref');
    await page.keyboard.press('Enter');
    await listen.focus();
    await page.keyboard.press('Enter');
    await heardSoon(L.brief);
    await page.focus('#bref');
    await page.keyboard.press('Enter');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  }
});

// The table of the plotted data: opened by its button with the keyboard, its
// rows the data's (t, y1, y2, y3 and the sum of each row of the CSV), named,
// a blanked trace's cells empty, closed by Escape with the focus back on its
// button; with nothing plotted it says so.
test('the data\'s table: the CSV\'s rows under t, y1, y2, y3, sum; Escape closes it', async (browser, url) => {
  const LANG = { 'fr-FR': ['Tableau', 'Tableau des données tracées', 'somme', /^Rien n'est tracé/],
    'en-GB': ['Table', 'Table of the plotted data', 'sum', /^Nothing is plotted/] };
  for (const [locale, [button, title, sum, none]] of Object.entries(LANG)) {
    const page = await openPage(browser, url, locale);
    const open = async () => {
      await tabTo(page, 'tableau');
      await page.keyboard.press('Enter');
      await page.locator('#dialogue-tableau').waitFor();
      return tree(page);
    };
    const cells = () => page.evaluate(() => [...document.querySelectorAll('#tb-table tr')]
      .map((tr) => [...tr.cells].map((c) => c.textContent).join(';')));
    await page.focus('#ecran');
    await page.keyboard.press('Space');
    await until(page, 'the main screen', async () => (await state(page))[D.screen] === 2);
    await page.focus('#ecran');
    assert.strictEqual(await page.locator('#tableau').textContent(), button);
    await open();
    assert.match(await page.locator('#tb-table caption').textContent(), none);
    assert.strictEqual(await page.locator('#tb-table tbody tr').count(), 0);
    const close = async () => {
      await page.keyboard.press('Escape');
      await until(page, 'the table closed', async () => !(await page.locator('#dialogue-tableau').isVisible()) &&
        (await focused(page)) === 'tableau');
      // Two frames, so that the dialog's closing is over before the next key.
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    };
    await close();
    // Steps, a view switch that blanks the three traces, more steps.
    const step = async (t) => {
      await page.focus('#b-pas');
      await page.keyboard.press('Enter');
      await until(page, `t = ${t}`, async () => (await state(page))[D.t] === t);
    };
    for (const t of [1, 2, 3]) await step(t);
    await page.focus('#vue');
    await page.keyboard.press('Enter');
    await until(page, 'the phasors', async () => (await state(page))[D.zoom] === 1);
    for (const t of [4, 5]) await step(t);
    await page.focus('#ecran');
    const t = await open();
    assert(t.dialog(title), `${locale}: the table's dialog is not named ${title}`);
    assert.deepStrictEqual(t.headers, ['t', 'y1', 'y2', 'y3', sum]);
    assert.strictEqual(await page.evaluate(() => document.activeElement.closest('dialog') !== null), true);
    const [csv] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => Module.downloadData())]);
    const rows = fs.readFileSync(await csv.path(), 'utf8').trim().split(/\r?\n/).slice(1)
      .map((r) => r.split(';').slice(1, 6).join(';'));
    const shown = await cells();
    assert.strictEqual(shown[0], `t;y1;y2;y3;${sum}`);
    assert.deepStrictEqual(shown.slice(1), rows);
    assert(rows.length === 5 && rows.some((r) => /^\d+;;;;/.test(r)), `${locale}: no blanked trace in ${rows}`);
    await close();
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
  }
});

// The description's sum is the program's theory (its table is the C++
// tests'): a pair that cancels and what it leaves, harmonics, periods too far
// apart to beat.
test('the description states the program\'s theory of the sum', async (browser, url) => {
  const page = await openPage(browser, url, 'en-GB');
  // Panel line (kind * 3 + oscillation), value, what the description then says of the sum.
  const CASES = [
    [7, 180, null], [2, 20, null],
    [5, 50, 'Oscillations 1 and 2 cancel; a single oscillation (number 3): T = 50 steps, A = 20 px, φ = 0°.'],
    [7, 0, 'Periods 50 and 100 steps: the sum\'s period is 100 steps (harmonics 2 and 1).'],
    [3, 400, 'Periods 50, 100 and 400 steps: the sum\'s period is 400 steps (harmonics 8, 4 and 1).'],
    [2, 0, 'Periods 100 and 400 steps: the sum\'s period is 400 steps (harmonics 4 and 1).'],
  ];
  for (const [line, v, said] of CASES) {
    await page.focus(`#p-${line}`);
    await page.keyboard.type(String(v));
    await page.keyboard.press('Enter');
    const k = [D.maxi, D.periode, D.phase][Math.floor(line / 3)] + line % 3;
    await until(page, `panel line ${line} at ${v}`, async () => (await state(page))[k] === v);
    if (!said) continue;
    await until(page, said, async () => (await page.locator('#resume').textContent()).endsWith(' ' + said));
    assert.match((await tree(page)).canvas.description.value, new RegExp(said.replace(/[().]/g, '\\$&') + '$'));
  }
  assert.deepStrictEqual(page.errors, []);
  await page.context().close();
});

test('one file: the panel runs from disk and says its step', async (browser) => {
  if (!SINGLE) return;
  const page = await browser.newPage({ locale: 'en-GB' });
  await page.goto(`file://${SINGLE}`);
  await page.waitForFunction(() => window.Module && Module.describe && Module.describe()[0] === 1);
  await page.focus('#b-pas');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('annonce').textContent.startsWith('One step: t = 1. y1 = '));
  assert.strictEqual(await page.locator('#ecran').getAttribute('aria-label'), 'SINOSTRA screen');
  await page.close();
});

// WEB_TESTS=REGEX runs only the tests whose names match.
const only = process.env.WEB_TESTS ? new RegExp(process.env.WEB_TESTS) : null;

async function main() {
  const chosen = tests.filter((t) => !only || only.test(t.name));
  const failed = await runTests(WWW, chosen, RUN_MS, 'accessibility tests');
  console.log(`${chosen.length - failed} of ${chosen.length} accessibility tests passed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => { console.error(e); process.exit(1); });
