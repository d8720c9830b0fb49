// What Orca says of the page, step by step: node speech.test.js WWW_DIR OUT_DIR,
// inside the D-Bus session that speech.sh makes. Chromium on an Xvfb display
// of its own is driven by real key presses (xdotool), as a user would, so
// that Orca follows the focus; the page is only read (the DevTools protocol)
// to know when it is ready. Each step's utterances, in French and English,
// are written to OUT_DIR/speech-LOCALE.txt and checked: what is said, and
// how often.
'use strict';
const assert = require('assert');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { start } = require('./server');

const WWW = path.resolve(process.argv[2]);
const OUT = path.resolve(process.argv[3]);
const ORCA_START_MS = 7000;      // Orca takes this long to listen to a new application
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const children = [];
function run(cmd, args, env, log) {
  const c = spawn(cmd, args, { env: Object.assign({}, process.env, env), stdio: ['ignore', log || 'ignore', log || 'ignore'] });
  children.push(c);
  return c;
}
function stopAll() { for (const c of children.reverse()) if (c.exitCode === null) c.kill(); }

// An Xvfb display of its own, its number chosen by the server.
function display() {
  return new Promise((done, fail) => {
    const x = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x900x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
    children.push(x);
    x.stdout.once('data', (d) => done(':' + String(d).trim()));
    x.once('exit', () => fail(new Error('Xvfb did not start')));
  });
}

// Orca without a synthesizer: every utterance goes to its debug log.
function orca(dir, log, env) {
  fs.mkdirSync(dir, { recursive: true });
  const general = { speechServerFactory: 'orca.nospeechfactory', enableSpeech: true, firstStart: false,
    sayAllOnLoad: false, enableEchoByCharacter: false, enableKeyEcho: false, verbalizePunctuationStyle: 3,
    onlySpeakDisplayedText: false };
  fs.writeFileSync(path.join(dir, 'user-settings.conf'), JSON.stringify({ general, keybindings: {},
    profiles: { default: Object.assign({ profile: ['Default', 'default'] }, general) }, pronunciations: {} }));
  return run('orca', ['-u', dir, `--debug-file=${log}`], Object.assign({ SPEECHD_ADDRESS: 'unix_socket:/nonexistent/speechd.sock' }, env));
}

// The utterances in Orca's log after byte `from`, each with its time of day in ms.
function utterances(log, from) {
  const text = fs.existsSync(log) ? fs.readFileSync(log, 'latin1').slice(from) : '';
  const out = [];
  for (const m of text.matchAll(/^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'(?:\{.*\}| .*)?$/gm)) {
    const at = ((Number(m[1]) * 60 + Number(m[2])) * 60 + Number(m[3])) * 1000;
    out.push({ at, text: Buffer.from(m[4], 'latin1').toString('utf8') });
  }
  return out;
}
const dayMs = () => { const d = new Date(); return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds(); };

// One locale's session: Chromium opened on the page, the steps made by keys,
// what Orca said at each. Returns [{ step, said: [texts] }].
async function session(url, locale, env, log, work) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sinostra-speech-'));
  // Chromium on Linux takes the page's languages from its profile, not from --lang.
  fs.mkdirSync(path.join(profile, 'Default'));
  fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify({
    intl: { accept_languages: `${locale},${locale.slice(0, 2)}`, selected_languages: `${locale},${locale.slice(0, 2)}` } }));
  const chrome = run('chromium', ['--no-sandbox', '--force-renderer-accessibility', `--user-data-dir=${profile}`,
    `--lang=${locale}`, '--no-first-run', '--no-default-browser-check', '--disable-gpu', '--window-position=0,0',
    '--window-size=1280,900', '--remote-debugging-port=0', '--password-store=basic', url],
  Object.assign({ LANG: `${locale.replace('-', '_')}.UTF-8`, LANGUAGE: locale.replace('-', '_') }, env));
  let browser;
  try {
    const portFile = path.join(profile, 'DevToolsActivePort');
    for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) await sleep(100);
    const port = fs.readFileSync(portFile, 'utf8').split('\n')[0];
    browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
    const page = browser.contexts()[0].pages().find((p) => p.url().startsWith(url));
    await page.waitForFunction(() => window.Module && Module.describe && Module.describe()[0] === 1, null, { timeout: 30000 });
    assert.strictEqual(await page.evaluate(() => navigator.language), locale, 'the browser\'s language');
    const win = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'chromium'], { env: Object.assign({}, process.env, env) })
      .toString().trim().split('\n')[0];
    const xdo = (...a) => execFileSync('xdotool', a, { env: Object.assign({}, process.env, env) });
    xdo('windowfocus', '--sync', win);
    await sleep(ORCA_START_MS);
    const focus = () => page.evaluate(() => document.activeElement.id);
    const steps = [];
    const from = fs.existsSync(log) ? fs.statSync(log).size : 0;
    const mark = (step) => steps.push({ step, at: dayMs() });
    let presses = 0;             // the key presses of a lesson's work, counted from its start
    const key = async (k, wait = 1500) => { xdo('key', '--clearmodifiers', k); presses++; await sleep(wait); };
    // Tab (or Shift+Tab) until the element id has the focus, each press a step of its own.
    const tabTo = async (id, back) => {
      for (let i = 0; i < 30 && await focus() !== id; i++) {
        mark(`${back ? 'Shift+Tab' : 'Tab'} (to ${id})`);
        await key(back ? 'shift+Tab' : 'Tab', 700);
      }
      assert.strictEqual(await focus(), id, `${locale}: Tab never reached #${id}`);
    };
    // Tab or Shift+Tab, whichever way is shorter along the page.
    const goTo = async (id) => tabTo(id, await page.evaluate((t) => !(document.activeElement.compareDocumentPosition(
      document.getElementById(t)) & Node.DOCUMENT_POSITION_FOLLOWING), id));
    // A key (Enter unless said) on the control id, reached by Tab, as a step of its own.
    const press = async (id, step, wait = 2000, k = 'Return') => {
      await goTo(id);
      mark(step);
      await key(k, wait);
    };
    // A parameter's value typed into its field, digit by digit, then Enter.
    const set = async (line, v) => {
      await goTo(`p-${line}`);
      mark(`${[...String(v)].join(' ')} Enter in p-${line}: ${v}`);
      for (const d of String(v)) await key(d, 150);
      await key('Return', 1800);
    };
    await tabTo('ecran');
    mark('Space on the canvas: the main screen');
    await key('space', 2500);
    await tabTo('b-pas');
    mark('Enter on PAS<>PAS: a step');
    await key('Return', 2500);
    await tabTo('b-continue');
    mark('Enter on CONTINUE: the run starts');
    await key('Return', 2000);
    // As after a click on the picture's own CONTINUE: the focus on the canvas while the run goes on.
    await tabTo('ecran', true);
    mark('the run goes on for ten seconds, the canvas focused');
    await sleep(10000);
    await tabTo('b-continue');
    mark('Enter on Stop: the run stops');
    await key('Return', 3000);
    await tabTo('p-3');
    mark('Up held two seconds on period 1');
    xdo('keydown', 'Up');
    await sleep(2000);
    xdo('keyup', 'Up');
    await sleep(3500);
    await tabTo('touches', true);
    mark('Enter on the keyboard help: the dialog opens');
    await key('Return', 2500);
    mark('Escape: the dialog closes');
    await key('Escape', 2000);
    // Bref on: a step says only t, the sum and its way; off again.
    await press('bref', 'Enter on Bref: brief announcements');
    await press('b-pas', 'Enter on PAS<>PAS, brief: a step', 2500);
    await press('bref', 'Enter on Bref: full announcements again');
    await press('contraste', 'Enter on Contraste: high contrast');
    await press('contraste', 'Enter on Contraste: the program\'s palette');
    await press('ecouter', 'Enter on Écouter: the curve as sound', 4000);

    // A lesson's work, the student's worksheet by keyboard alone: each
    // configuration set in the panel, then Alt+I (the state and the
    // theory) or a run; every key press counted.
    presses = 0;
    await press('b-raz', 'Enter on R-A-Z: a fresh plot');
    const ask = async (what) => { mark(`Alt+I: ${what}`); await key('alt+i', 3000); };
    // 1. Periods: 100, then 50, over 400 steps.
    for (const [line, v] of [[3, 100], [1, 0], [2, 0]]) await set(line, v);
    await press('b-continue', 'Enter on CONTINUE: period 100 runs', 6000);
    await press('b-continue', 'Enter on Arrêter: the run stops', 2500);
    await ask('period 100');
    await set(3, 50);
    await ask('period 50');
    // 2. Two amplitudes of 30: in phase, in opposition, in quadrature.
    await set(4, 50);
    await set(1, 30);
    await ask('in phase');
    for (const v of [180, 90]) {
      await set(7, v);
      await ask(`phases 0 and ${v}`);
    }
    // 3. 30 at 0°, 20 at 90°, 10 at 180°, one period.
    await set(1, 20);
    await set(2, 10);
    await set(5, 50);
    await set(8, 180);
    await ask('30 at 0°, 20 at 90°, 10 at 180°');
    // 4. Three equal amplitudes at 0°, 120° and 240°.
    for (const [line, v] of [[1, 30], [2, 30], [7, 120], [8, 240]]) await set(line, v);
    await ask('0°, 120°, 240°');
    // 5. Periods 120, 60 and 40; a phase changed; the sound.
    for (const [line, v] of [[3, 120], [4, 60], [5, 40]]) await set(line, v);
    await ask('periods 120, 60, 40');
    await set(6, 90);
    await ask('a phase changed');
    await press('son', 'Enter on Son: the sound');
    await press('son', 'Enter on Son: silence');
    // 6. Beats: 20 and 22, then 20 and 21.
    for (const [line, v] of [[2, 0], [6, 0], [7, 0], [3, 20], [4, 22]]) await set(line, v);
    await ask('periods 20 and 22');
    await set(4, 21);
    await ask('periods 20 and 21');
    work.presses = presses;
    mark('end');
    // Orca writes its log in blocks: a focus moved after the end makes it write out the last step's.
    xdo('key', '--clearmodifiers', 'shift+Tab');
    await sleep(2500);
    const said = utterances(log, from);
    return steps.slice(0, -1).map((s, i) => ({ step: s.step, ms: steps[i + 1].at - s.at,
      said: said.filter((u) => u.at >= s.at && u.at < steps[i + 1].at).map((u) => u.text) }));
  } finally {
    if (browser) await browser.close().catch(() => {});
    chrome.kill();
    await sleep(500);
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The checks, by locale: what each step must say, and how much at most;
// of a lesson's work, what each Alt+I must say of the sum.
const SAYS = {
  'fr-FR': { canvas: /Écran de SINOSTRA/, main: /Écran principal/, step: /Un pas : t = 1/, run: /Défilement continu/,
    stop: /Défilement arrêté à t = \d+/, period: /Période 1 : (\d+)/, help: /Aide clavier/,
    bref: /^Bref : moins de paroles toggle button not pressed/, briefStep: /^t = \d+, somme -?\d+ px(, en \w+|, stable)?\.$/,
    contrast: /^Contraste élevé toggle button/, listen: /^La courbe de la somme en son : [\d,]+ s ; plus elle monte/,
    work: { 'period 100': /Une seule oscillation \(la 1\) : T = 100 pas/, 'period 50': /T = 50 pas, A = 30 px/,
      'in phase': /Période commune 50 pas \(Fresnel\) : résultante A = 60 px, φ = 0°/,
      'phases 0 and 180': /Les oscillations 1 et 2 se compensent/, 'phases 0 and 90': /résultante A = 42,43 px, φ = 45°/,
      '30 at 0°, 20 at 90°, 10 at 180°': /résultante A = 28,28 px, φ = 45°/,
      '0°, 120°, 240°': /Les oscillations 1, 2 et 3 se compensent/,
      'periods 120, 60, 40': /la somme a pour période 120 pas \(harmoniques 3, 2 et 1\)/,
      'a phase changed': /la somme a pour période 120 pas/,
      'periods 20 and 22': /battements tous les 220 pas/, 'periods 20 and 21': /battements tous les 420 pas/ } },
  'en-US': { canvas: /SINOSTRA screen/, main: /Main screen/, step: /One step: t = 1/, run: /Running/,
    stop: /Run stopped at t = \d+/, period: /Period 1: (\d+)/, help: /Keyboard help/,
    bref: /^Brief: say less toggle button not pressed/, briefStep: /^t = \d+, sum -?\d+ px(, \w+)?\.$/,
    contrast: /^High contrast toggle button/, listen: /^The sum's curve as sound: [\d.]+ s; the higher it goes/,
    work: { 'period 100': /A single oscillation \(number 1\): T = 100 steps/, 'period 50': /T = 50 steps, A = 30 px/,
      'in phase': /Equal periods of 50 steps \(Fresnel\): resultant A = 60 px, φ = 0°/,
      'phases 0 and 180': /Oscillations 1 and 2 cancel/, 'phases 0 and 90': /resultant A = 42.43 px, φ = 45°/,
      '30 at 0°, 20 at 90°, 10 at 180°': /resultant A = 28.28 px, φ = 45°/,
      '0°, 120°, 240°': /Oscillations 1, 2 and 3 cancel/,
      'periods 120, 60, 40': /the sum's period is 120 steps \(harmonics 3, 2 and 1\)/,
      'a phase changed': /the sum's period is 120 steps/,
      'periods 20 and 22': /beats every 220 steps/, 'periods 20 and 21': /beats every 420 steps/ } },
};

function check(locale, steps) {
  const L = SAYS[locale];
  const at = (re) => steps.find((s) => re.test(s.step));
  const all = (s) => s.said.join(' | ');
  const onCanvas = steps.filter((s) => /to ecran/.test(s.step)).pop();
  assert.match(all(onCanvas), L.canvas, `${locale}: Tab to the canvas says ${all(onCanvas)}`);
  assert.match(all(at(/main screen/)), L.main, `${locale}: leaving the title says ${all(at(/main screen/))}`);
  assert.match(all(at(/a step/)), L.step, `${locale}: the step says ${all(at(/a step/))}`);
  assert.match(all(at(/run starts/)), L.run, `${locale}: the run's start says ${all(at(/run starts/))}`);
  const run = at(/ten seconds/);
  assert(run.said.length <= 5, `${locale}: ${run.said.length} utterances in a run of ten seconds: ${all(run)}`);
  assert.match(all(at(/run stops/)), L.stop, `${locale}: the stop says ${all(at(/run stops/))}`);
  const held = at(/Up held/);
  const values = held.said.filter((t) => L.period.test(t));
  assert(values.length >= 1 && held.said.length <= 4, `${locale}: a held key says ${held.said.length} things: ${all(held)}`);
  assert.match(all(at(/dialog opens/)), L.help, `${locale}: the help dialog says ${all(at(/dialog opens/))}`);
  // Bref and Contraste say their names and states; a brief step says little; Écouter what it plays.
  const tabbed = (id, re) => steps.some((s) => s.step === `Tab (to ${id})` && s.said.some((t) => re.test(t)));
  assert(tabbed('bref', L.bref), `${locale}: Tab to Bref did not say ${L.bref}`);
  assert.deepStrictEqual(at(/Bref: brief/).said, ['pressed'], `${locale}: Bref pressed says ${all(at(/Bref: brief/))}`);
  assert.match(all(at(/brief: a step/)), L.briefStep, `${locale}: a brief step says ${all(at(/brief: a step/))}`);
  assert.match(at(/brief: a step/).said[0], L.briefStep);
  assert(steps.some((s) => s.said.some((t) => L.contrast.test(t))), `${locale}: Contraste's name never said`);
  assert.deepStrictEqual(at(/Contraste: high/).said, ['pressed'], `${locale}: Contraste says ${all(at(/Contraste: high/))}`);
  assert(at(/Écouter/).said.some((t) => L.listen.test(t)), `${locale}: Écouter says ${all(at(/Écouter/))}`);
  // The lesson's work: each Alt+I says what the theory says of the sum then.
  for (const [what, re] of Object.entries(L.work)) {
    const s = steps.find((x) => x.step === `Alt+I: ${what}`);
    assert(s && s.said.some((t) => re.test(t)), `${locale}: Alt+I (${what}) says ${s ? all(s) : 'nothing'}`);
  }
}

// An Orca of its own for one locale's session, stopped after it: one left
// running after a long session's browser has closed can fall silent.
async function withOrca(dir, log, env, fn) {
  // Orca will not start while another runs for the same user, on any display: it waits its turn.
  const others = () => { try { return execFileSync('pgrep', ['-u', String(process.getuid()), '-x', 'orca']).length > 0; } catch (e) { return false; } };
  for (let i = 0; i < 300 && others(); i++) await sleep(1000);
  fs.rmSync(log, { force: true });
  const reader = orca(dir, log, env);
  await sleep(ORCA_START_MS);
  if (reader.exitCode !== null) throw new Error(`Orca did not start (exit code ${reader.exitCode}): another Orca runs for this user`);
  try {
    const r = await fn();
    // A second Orca started meanwhile takes this one's place: what was said is lost.
    if (reader.exitCode !== null) throw new Error('Orca stopped during the session: another Orca replaced it');
    return r;
  } finally {
    if (reader.exitCode === null) {
      reader.kill();
      await new Promise((done) => reader.once('exit', done));
    }
  }
}

async function main() {
  const x = await display();
  const env = { DISPLAY: x };
  const server = await start(WWW, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  let failed = 0;
  const presses = {};
  try {
    for (const locale of ['fr-FR', 'en-US']) {
      const work = {};
      const log = path.join(OUT, `orca-debug-${locale}.log`);
      let text = '';
      try {
        const steps = await withOrca(path.join(OUT, 'orca-settings'), log, env, () => session(url, locale, env, log, work));
        text = steps.map((s) => `${s.step} (${s.said.length} in ${s.ms} ms)\n` +
          s.said.map((t) => `    ${t}\n`).join('')).join('') + `a lesson's work: ${work.presses} key presses\n`;
        fs.writeFileSync(path.join(OUT, `speech-${locale}.txt`), text);
        presses[locale] = work.presses;
        check(locale, steps);
        console.log(`ok   what Orca says, ${locale}`);
      } catch (e) {
        failed++;
        console.log(`FAIL what Orca says, ${locale}\n     ${e.message}\n${text}`);
      }
    }
    // The same work takes the same keys in either language.
    console.log(`a lesson's work: ${presses['fr-FR']} key presses in French, ${presses['en-US']} in English`);
    if (presses['fr-FR'] !== presses['en-US']) failed++;
  } finally {
    server.close();
    stopAll();
  }
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => { console.error(e); stopAll(); process.exit(1); });
