// The keyboard panel and the screen-reader texts of the page. Each control
// gives the program the input a user would give it: a click on one of its
// buttons or panel lines, the digits of a typed entry, a key. So the picture,
// the program's rules (ranges, the stop by the right button, the entry that
// cannot be cancelled) and the recorded session are those of the mouse. What
// the program then shows is read back (Module.describe) and put into words:
// the canvas's description, a summary of the oscillations, announcements.
'use strict';
(function () {
  // The program's numbers, from page_table.js: Module.describe()'s slots
  // (screen, view, t, amplitudes, periods and phases, a run, the entry
  // waiting, the sound; the column plotted last: whether there is one, y1, y2,
  // y3 and the sum, the sum's trend (-1 falls, 0 stays, 1 rises, 2 unknown),
  // the vectors' angles), its title and main screens, the program's buttons
  // the panel clicks itself, what a user means (input/intent.h) and each
  // kind of parameter's range (amplitude, period, phase), here with its name.
  var { SCREEN, ZOOM, T, VALUES, RUN, ENTRY, SOUND, PLOTTED, Y, TREND, ANGLE } = TABLE;
  var { TITLE, MAIN, BUTTON, INTENT, RANGE } = TABLE;
  var KINDS = ['amplitude', 'periode', 'phase'].map(function (name, k) {
    return { min: RANGE[k][0], max: RANGE[k][1], name: name };
  });
  var SETTLE_MS = 3000;        // the longest a reaction may take before the panel goes on
  var RUN_NEWS_MS = 3000;      // at most one announcement of a run's start or stop this often
  var RUN_LOOK_MS = 1000;      // how often the description follows a run
  var RUN_QUIET_MS = 5000;     // a run's time, and the readout during a run, said at most this often
  var READOUT_QUIET_MS = 600;  // the readout said once it has stayed this long (a held arrow: where it stops)

  var $ = function (id) { return document.getElementById(id); };
  var canvas = Module.canvas;
  var shown = null;            // the description last put into words
  var typed = null;            // a value typed into a waiting entry: { line, digits, done }
  var waiters = [];            // resolved when the program has taken its input
  var queue = Promise.resolve();
  var ended = false;
  var playing = false;         // a demonstration plays: its captions speak, the panel's news keep quiet
  var refused = -1;            // the line whose typed value the program refused, until one is taken
  var lastEntry = -1;          // the line whose entry waited last
  var editing = false;         // the panel types a value itself: the entry it opens is not news

  function lineName(line) {
    var k = KINDS[Math.floor(line / 3)];
    return fill(text('champ'), { grandeur: text(k.name), n: line % 3 + 1 });
  }
  // The same line after "Saisie" / "Entry", as each language says it.
  function ofLine(line) { return fill(text('de_' + KINDS[Math.floor(line / 3)].name), { n: line % 3 + 1 }); }
  function value(d, line) { return d[VALUES[Math.floor(line / 3)] + line % 3]; }
  function describe() { return Module.describe ? Module.describe() : null; }
  // The user asked for brief announcements (the Bref toggle).
  function brief() { return $('bref').getAttribute('aria-pressed') === 'true'; }

  // Polite announcements; the same text twice is still read twice.
  function say(words) {
    var a = $('annonce');
    a.textContent = a.textContent === words ? words + '\u00a0' : words;
  }

  // ---- The program's input ----------------------------------------------
  function click(p) {
    Module.input.point(p[0], p[1]);
    Module.input.buttons(1);
    Module.input.buttons(0);
  }
  // Resolves once the program has taken all its input and waits for more
  // (or has shown a frame, for what keeps running), or after SETTLE_MS.
  function settled(orShown) {
    return new Promise(function (done) {
      var w = { done: done, shown: !!orShown };
      waiters.push(w);
      setTimeout(function () { release(w); }, SETTLE_MS);
    });
  }
  function release(w) {
    var i = waiters.indexOf(w);
    if (i >= 0) { waiters.splice(i, 1); w.done(); }
  }
  // Actions run one after the other, each on the state its predecessor left.
  function act(fn) {
    // A look after each, so that a control whose value was not taken shows the program's again:
    // at once, before the next action says what it types.
    queue = queue.then(function () { return ended || !Module.input ? null : fn(); })
      .catch(function (e) { console.error(e); })
      .then(look);
    return queue;
  }
  // The main screen, left as a user would leave the title: with a key.
  async function main() {
    var d = describe();
    if (d && d[SCREEN] === TITLE) {
      Module.input.key(32);
      await settled();
      d = describe();
    }
    return d && d[SCREEN] === MAIN ? d : null;
  }
  // What stops a click from doing what it says: an entry waiting (on
  // another line than the one edited), or a run (no edit, and no button but
  // the right one, while it goes on).
  function busy(d, line) {
    if (d[ENTRY] >= 0 && d[ENTRY] !== line) say(fill(text('ann_saisie_attend'), { champ: lineName(d[ENTRY]) }));
    else if (d[RUN]) say(text('ann_en_cours'));
    else return false;
    return true;
  }

  function programButton(name) {
    return act(async function () {
      var d = await main();
      if (!d) return;
      if (name === 'continue' && d[RUN]) {      // the right button stops a run
        Module.input.buttons(2);
        Module.input.buttons(0);
        await settled();
        return;
      }
      if (busy(d, -1)) return;
      // A step and R-A-Z as the program's one place for what a user means
      // gives them (input/intent.h); a run goes on until stopped, and QUITTER ends.
      if (name in INTENT) Module.intent(INTENT[name], 0, 1);
      else click(BUTTON[name]);
      if (name !== 'quitter') await settled(name === 'continue');
    });
  }

  // A value for a panel line, as the program's one place for what a user
  // means gives it: a click on the line (in the three-trace view, the view
  // given back after), then its digits and Enter.
  // v may be a function of the line's value, known once the title is left.
  function edit(line, v) {
    return act(async function () {
      var d = await main();
      if (!d || busy(d, line)) return;
      if (typeof v === 'function') {
        var k = KINDS[Math.floor(line / 3)];
        v = Math.min(k.max, Math.max(k.min, v(value(d, line))));
        if (v === value(d, line)) return;
      }
      typed = { line: line, digits: String(v), done: true };   // taken or refused, the next look says
      editing = true;
      Module.intent(INTENT.set, line, v);
      await settled();
      editing = false;
    });
  }

  // ---- What the screen shows, in words --------------------------------------
  // whole: with the time during a run too.
  function stateText(d, whole) {
    if (d[SCREEN] === TITLE) return text('etat_titre');
    if (d[SCREEN] !== MAIN) return '';
    // A run's time changes with every step: it is left out, said now and then (runNews, Alt+I).
    var s = text(brief() && !whole ? 'etat_bref' : 'etat_principal');
    s = fill(d[RUN] && !whole ? s.replace('{temps}, ', '') : s, {
      vue: text(d[ZOOM] ? 'vue_phaseurs' : 'vue_traces'),
      temps: d[T] < 0 ? text('temps_zero') : fill(text('temps'), { t: d[T] }),
      run: text(d[RUN] ? 'run_oui' : 'run_non'),
      son: text(d[SOUND] ? 'son_oui' : 'son_non')
    });
    if (d[ENTRY] >= 0) s += ' ' + fill(text('etat_saisie'), { champ: lineName(d[ENTRY]) });
    return s;
  }

  // The values the program plotted last and its vectors' angles then, as it computed them
  // (the sum's way unsaid when no step before it stands).
  function plotted(d) {
    if (!d[PLOTTED]) return '';
    return fill(text('ann_valeurs'), {
      y1: d[Y], y2: d[Y + 1], y3: d[Y + 2], s: d[Y + 3], sens: text('sens')[d[TREND] + 1] || '',
      a1: d[ANGLE], a2: d[ANGLE + 1], a3: d[ANGLE + 2]
    });
  }

  // The oscillations, and what the program's theory says of their sum (brief: not that).
  function summary(d, whole) {
    var s = [];
    for (var o = 0; o < 3; o++)
      s.push(fill(text('etat_osc'), { n: o + 1, a: d[VALUES[0] + o], p: d[VALUES[1] + o], ph: d[VALUES[2] + o] }));
    if (whole || !brief()) s.push(Module.theory(d) + '.');
    return s.join(' ');
  }

  // Only what changed is written: a run looks every second.
  function put(e, what, v) {
    v = String(v);
    var now = what === 'text' ? e.textContent : what === 'value' ? e.value : e.getAttribute(what);
    if (now === v) return;
    if (what === 'text') e.textContent = v;
    else if (what === 'value') e.value = v;
    else e.setAttribute(what, v);
  }
  // The title's own texts are the program's, in French.
  function showTitle(e) {
    if (e.dataset.title) return;
    e.dataset.title = '1';
    e.textContent = text('etat_titre') + ' ';
    var s = document.createElement('span');
    s.lang = 'fr';
    s.textContent = text('titre_textes');
    e.appendChild(s);
  }
  function showState(d) {
    var etat = $('etat');
    if (d[SCREEN] === TITLE) showTitle(etat);
    else {
      delete etat.dataset.title;
      put(etat, 'text', stateText(d));
    }
    put($('resume'), 'text', d[SCREEN] === MAIN ? summary(d) : '');
    var stop = d[RUN] && d[SCREEN] === MAIN;
    label($('b-continue'), stop ? 'arreter' : 'continue', stop ? 'arreter_nom' : 'continue_nom');
    // Before the main screen the program has no values to show.
    for (var line = 0; line < 9; line++) {
      var f = $('p-' + line);
      if (d[SCREEN] !== MAIN) {
        f.removeAttribute('aria-valuenow');
        if (!f.dataset.typing) put(f, 'value', '');
        continue;
      }
      put(f, 'aria-valuenow', value(d, line));
      if (f !== document.activeElement || !f.dataset.typing) put(f, 'value', value(d, line));
    }
    if (refused >= 0 && d[ENTRY] !== refused) showRefusal(-1, '');
  }
  // A refused value, beside its field (and its field marked invalid) until a value is taken.
  function showRefusal(line, words) {
    if (refused >= 0) {
      $('p-' + refused).removeAttribute('aria-invalid');
      $('p-' + refused).removeAttribute('aria-describedby');
    }
    refused = line;
    $('refus').textContent = words;
    $('refus').hidden = line < 0;
    if (line < 0) return;
    $('p-' + line).setAttribute('aria-invalid', 'true');
    $('p-' + line).setAttribute('aria-describedby', 'refus');
  }

  // Run news: the latest change said once the quiet time since the last is over.
  var runSaid = { at: -Infinity, running: false, timer: null };
  function runNews() {
    clearTimeout(runSaid.timer);
    var wait = runSaid.at + RUN_NEWS_MS - performance.now();
    if (wait > 0) { runSaid.timer = setTimeout(runNews, wait); return; }
    var d = shown;
    if (d && d[RUN] && runSaid.running) {      // the run goes on: where it stands, now and then
      runSaid.at = performance.now();
      if (!playing) say(fill(text(brief() || !d[PLOTTED] ? 'ann_t' : 'ann_t_plein'), { t: Math.max(d[T], 0), s: d[Y + 3] }));
      return;
    }
    if (!d || !!d[RUN] === runSaid.running) return;
    runSaid.running = !!d[RUN];
    runSaid.at = performance.now();
    if (!playing) say(runSaid.running ? text('ann_depart') : fill(text('ann_arret'), { t: Math.max(d[T], 0) }));
  }

  // What changed since the last look, announced as the program took it.
  function news(a, d) {
    var out = [];
    if (a[SCREEN] !== d[SCREEN] && d[SCREEN] === MAIN) out.push(text('ann_principal'));
    if (a[SCREEN] === MAIN && d[SCREEN] === MAIN && a[ZOOM] !== d[ZOOM])
      out.push(text(d[ZOOM] ? 'ann_vue_phaseurs' : 'ann_vue_traces'));
    if (a[SOUND] !== d[SOUND]) out.push(text(d[SOUND] ? 'ann_son_oui' : 'ann_son_non'));
    var changed = false;
    for (var line = 0; line < 9 && a[SCREEN] === MAIN; line++) {
      if (value(a, line) === value(d, line)) continue;
      changed = true;
      out.push(fill(text('ann_pris'), { champ: lineName(line), v: value(d, line) }));
    }
    if (typed && typed.done) {
      var k = KINDS[Math.floor(typed.line / 3)];
      if (d[ENTRY] === typed.line) {
        var no = fill(text('ann_refus'), { v: typed.digits || '0', champ: lineName(typed.line), min: k.min, max: k.max });
        out.push(no);
        showRefusal(typed.line, no);
      }
      else if (!changed) out.push(fill(text('ann_pris'), { champ: lineName(typed.line), v: value(d, typed.line) }));
      changed = true;
      typed = null;
    }
    if (d[ENTRY] >= 0 && a[ENTRY] !== d[ENTRY] && !editing) {
      var kk = KINDS[Math.floor(d[ENTRY] / 3)];
      out.push(fill(text('ann_saisie'), { de_champ: ofLine(d[ENTRY]), min: kk.min, max: kk.max }));
    }
    if (!d[RUN] && !a[RUN] && d[SCREEN] === MAIN && d[T] > a[T])
      out.push(brief() ? fill(text('ann_pas_bref'), { t: d[T], s: d[Y + 3], sens: text('sens')[d[TREND] + 1] || '' }) :
        fill(text('ann_pas'), { t: d[T] }) + ' ' + plotted(d));
    if (!changed && d[T] < 0 && a[T] >= 0 && d[SCREEN] === MAIN) out.push(text('ann_raz'));
    out = out.filter(Boolean);
    if (out.length) say(out.join(' '));
  }

  function look() {
    var d = describe();
    if (!d || ended) return;
    var a = shown;
    // While its entry waits, a line holds the value being typed, not yet taken.
    if (a && d[ENTRY] >= 0) {
      var at = VALUES[Math.floor(d[ENTRY] / 3)] + d[ENTRY] % 3;
      d[at] = a[at];
    }
    shown = d;
    if (d[ENTRY] >= 0) lastEntry = d[ENTRY];
    showState(d);
    if (a && !playing) news(a, d);
    if (!a || !!a[RUN] !== !!d[RUN] || (d[RUN] && performance.now() - runSaid.at >= RUN_QUIET_MS)) runNews();
  }
  // A look soon (not inside the program's own call), then the waiters it
  // satisfies go on: those for any frame shown, or all once the program idles.
  var soon = { timer: null, idle: false, at: -Infinity };   // at: when the last look ended
  function lookSoon(ms, idle) {
    soon.idle = soon.idle || !!idle;
    if (soon.timer !== null && ms > 0) return;
    clearTimeout(soon.timer);
    soon.timer = setTimeout(function () {
      var all = soon.idle;
      soon.timer = null;
      soon.idle = false;
      look();
      soon.at = performance.now();
      waiters.filter(function (w) { return all || w.shown; }).forEach(release);
    }, ms);
  }

  // The program's signals: it waits for input (all it was given is taken),
  // it showed a frame (a run is followed from afar), a key went in.
  Module.onIdle = function () { lookSoon(0, true); };
  // A run is followed once a second from the last look, however often a
  // frame's news comes (from a worker, a few times a second); a timer's
  // whole milliseconds rounded up, so that a second is never a little short.
  Module.onShow = function () {
    var wanted = waiters.some(function (w) { return w.shown; });
    lookSoon(wanted ? 0 : Math.max(1, Math.ceil(soon.at + RUN_LOOK_MS - performance.now()) + 1));
  };
  // Digits and Enter typed into a waiting entry (from the panel, the keypad
  // or the canvas) make a value, which the next look finds taken or refused.
  Module.onKeyIn = function (code) {
    var line = shown && shown[ENTRY];
    if (line === null || line < 0) return;
    if (!typed || typed.line !== line || typed.done) typed = { line: line, digits: '', done: false };
    if (code >= 48 && code <= 57) typed.digits += String.fromCharCode(code);
    if (code === 13 || typed.digits.length === 3) typed.done = true;
  };
  var previous = { onExit: Module.onExit, onSound: Module.onSound, onMode: Module.onMode, onDemo: Module.onDemo,
    onWantKey: Module.onWantKey, onReadout: Module.onReadout };
  Module.onExit = function (code) {
    previous.onExit(code);
    $('encore').focus();               // the focus stays on the page's one control left
    ended = true;
    waiters.splice(0).forEach(function (w) { w.done(); });
    say(code === 0 ? text('ann_fin') : $('fin-texte').textContent);
  };
  Module.onSound = function (on) { previous.onSound(on); lookSoon(0); };
  Module.onMode = function (w, h) { previous.onMode(w, h); lookSoon(0); };
  // The keypad hides under the focus once the entry is taken: the focus goes to the line's field.
  Module.onWantKey = function (on) {
    var inPad = $('pave').contains(document.activeElement);
    previous.onWantKey(on);
    if (!on && inPad && lastEntry >= 0) $('p-' + lastEntry).focus();
  };
  // The readout, spoken apart from what shows: once it settles, and during a run now and then.
  var readoutSaid = { timer: null, at: -Infinity };
  function sayReadout() {
    var lines = Module.readout ? Module.readout() : null;
    if (!lines || playing) return;
    readoutSaid.at = performance.now();
    var r = $('lecture-dite');
    var words = lines.trim().replace(/\n/g, '. ');
    r.textContent = r.textContent === words ? words + '\u00a0' : words;
  }
  Module.onReadout = function (lines) {
    previous.onReadout(lines);
    clearTimeout(readoutSaid.timer);
    if (lines === null) return;
    var wait = shown && shown[RUN] ? Math.max(READOUT_QUIET_MS, readoutSaid.at + RUN_QUIET_MS - performance.now()) :
      READOUT_QUIET_MS;
    readoutSaid.timer = setTimeout(sayReadout, wait);
  };
  Module.onSaved = function (name) { say(fill(text('ann_enregistre'), { nom: name })); };
  Module.onDemo = function (on) {
    previous.onDemo(on);
    if (playing && !on) say(text('ann_main'));
    playing = on;
  };

  // ---- The controls --------------------------------------------------------
  // A button's visible label, the program's own (in French: so marked) but
  // Arrêter, and its name, which says what it does in the page's language.
  function label(b, name, full) {
    if (b.dataset.label === name) return;
    b.dataset.label = name;
    var shown = document.createElement('span');
    shown.textContent = text(name);
    if (name !== 'arreter') shown.lang = 'fr';
    b.replaceChildren(shown);
    b.setAttribute('aria-label', text(full));
  }
  // The page's markup holds them, with their texts (index.html): here they come to life.
  ['pas', 'continue', 'raz', 'quitter'].forEach(function (n) {
    var b = $('b-' + n);
    label(b, n, n + '_nom');
    b.addEventListener('mousedown', function (e) { e.preventDefault(); });
    b.addEventListener('click', function (e) {
      programButton(n);
      if (e.detail) canvas.focus();    // a pointer's click leaves the keys to the canvas
    });
  });

  // A parameter: a spin button. Arrows one unit (with Shift ten), Page Up and
  // Down ten, Home and End its bounds, or a value typed and Enter.
  function parameter(line) {
    var k = KINDS[Math.floor(line / 3)];
    var f = $('p-' + line);
    f.inputMode = 'numeric';
    f.autocomplete = 'off';
    f.setAttribute('role', 'spinbutton');
    f.setAttribute('aria-label', lineName(line));
    f.setAttribute('aria-valuemin', k.min);
    f.setAttribute('aria-valuemax', k.max);
    var target = null;           // the value last asked for, until the program answers
    var held = null;             // while a key repeats, the value it has reached: asked for when it is let go
    function ask(v) {
      target = v;
      f.value = v;
      f.setAttribute('aria-valuenow', v);
      delete f.dataset.typing;
      edit(line, v).then(function () {
        if (target === v) target = null;
        if (f === document.activeElement) f.select();
      });
    }
    // The value a key makes of now, null for a key that is not a step.
    function stepped(key, big, now) {
      switch (key) {
      case 'ArrowUp': return now + big;
      case 'ArrowDown': return now - big;
      case 'PageUp': return now + 10;
      case 'PageDown': return now - 10;
      case 'Home': return k.min;
      case 'End': return k.max;
      }
      return null;
    }
    f.addEventListener('keydown', function (e) {
      if (e.altKey || e.ctrlKey || e.metaKey) return;
      var big = e.shiftKey ? 10 : 1, v = null;
      var title = !shown || shown[SCREEN] !== MAIN;
      if (title && stepped(e.key, big, 0) !== null) {     // the values are known once the title is left
        e.preventDefault();
        edit(line, function (now) { return stepped(e.key, big, now); });
        return;
      }
      var now = held !== null ? held : target !== null ? target : title ? null : value(shown, line);
      if (now !== null) v = stepped(e.key, big, now);
      switch (e.key) {
      case 'Escape': delete f.dataset.typing; f.value = now === null ? '' : now; e.preventDefault(); return;
      case 'Enter':
        e.preventDefault();
        if (!/^\d{1,3}$/.test(f.value.trim())) { say(fill(text('ann_invalide'), { min: k.min, max: k.max })); return; }
        ask(Number(f.value.trim()));   // out of range, the program refuses it
        return;
      }
      if (v === null) return;
      e.preventDefault();
      v = Math.min(k.max, Math.max(k.min, v));
      if (e.repeat) {              // shown at once, asked for once the key is let go
        held = v;
        f.value = v;
        return;
      }
      if (v !== now || shown[ENTRY] === line) ask(v);
    });
    f.addEventListener('keyup', function () {
      if (held === null) return;
      var v = held;
      held = null;
      if (v !== (target !== null ? target : value(shown, line))) ask(v);
    });
    // Digits typed replace the value shown.
    f.addEventListener('focus', function () { f.select(); });
    f.addEventListener('input', function () { f.dataset.typing = '1'; });
    f.addEventListener('blur', function () {
      if (dialog.open) return;     // the help opened over it: what was typed waits for its return
      delete f.dataset.typing;
      if (held !== null) { ask(held); held = null; }
      if (shown) f.value = shown[SCREEN] === MAIN ? value(shown, line) : '';
    });
  }
  for (var line = 0; line < 9; line++) parameter(line);

  // The page opens with the focus on the canvas (named and described in the markup): the
  // program's keys go to it, and no key reaches the program from anywhere else.
  canvas.focus({ preventScroll: true });

  // The view's button types a key, which a waiting entry does not take: it says so instead.
  $('vue').addEventListener('click', function (e) {
    if (!shown || shown[ENTRY] < 0) return;
    e.stopImmediatePropagation();
    say(fill(text('ann_saisie_attend'), { champ: lineName(shown[ENTRY]) }));
  }, true);

  // The sum's curve as sound (Écouter, or Alt+C anywhere), pressed while it plays; a press then stops it.
  var listen = $('ecouter');
  function hear() {
    var was = listen.getAttribute('aria-pressed') === 'true';
    if (!Module.playPlot) return;
    Module.playPlot().then(function (s) {
      if (was) return;
      say(s < 0 ? text('sans_son') : !s ? text('tableau_vide') : fill(text(brief() ? 'ann_courbe_bref' : 'ann_courbe'),
        { s: s.toLocaleString(LANGUAGE, { maximumFractionDigits: 1 }) }));
    });
  }
  listen.addEventListener('mousedown', function (e) { e.preventDefault(); });
  listen.addEventListener('click', function (e) {
    hear();
    if (e.detail) canvas.focus();
  });
  Module.onPlot = function (on) { listen.setAttribute('aria-pressed', String(on)); };

  // Alt+I, anywhere: the whole state now, and the measure's readout.
  document.addEventListener('keydown', function (e) {
    var k = e.key.toLowerCase();
    if (!e.altKey || e.ctrlKey || e.metaKey || (k !== 'i' && k !== 'c')) return;
    e.preventDefault();
    e.stopPropagation();
    if (k === 'c') { hear(); return; }
    var d = describe();
    if (!d) return;
    var lines = Module.readout ? Module.readout() : null;
    var main = d[SCREEN] === MAIN;
    say([stateText(d, true), main ? summary(d, true) : '', main ? plotted(d) : '',
      lines ? lines.trim().replace(/\n/g, '. ') : ''].join(' ').trim());
  });

  // The keyboard help: its button, or ? anywhere but on the canvas (whose keys are the program's).
  // Its list is written when it first opens.
  var dialog = $('dialogue-touches');
  function openHelp() {
    if (dialog.open) return;
    var list = $('dt-liste');
    if (!list.rows.length) text('liste_touches').forEach(function (pair) {
      var tr = list.insertRow();
      tr.insertCell().textContent = pair[0];
      tr.insertCell().textContent = pair[1];
    });
    dialog.showModal();
  }
  $('touches').addEventListener('click', openHelp);

  // The plotted data as a table to browse, from the program's CSV: t, y1, y2, y3, the sum
  // (its fields 1 to 5), t heading each row. Escape closes it, as any modal dialog; the focus
  // goes back to its button.
  var table = $('dialogue-tableau');
  function row(parent, cells, head) {
    var tr = parent.insertRow();
    cells.forEach(function (v, i) {
      var c = document.createElement(head || !i ? 'th' : 'td');
      if (head || !i) c.scope = head ? 'col' : 'row';
      c.textContent = v;
      tr.appendChild(c);
    });
  }
  $('tableau').addEventListener('click', function () {
    if (table.open || !Module.dataCsv) return;
    Module.dataCsv().then(function (csv) {
      if (table.open) return;
      var t = $('tb-table'), rows = csv.trim().split(/\r?\n/).slice(1);
      t.textContent = '';
      t.createCaption().textContent = text(rows.length ? 'tableau_legende' : 'tableau_vide');
      row(t.createTHead(), ['t', 'y1', 'y2', 'y3', text('somme')], true);
      var body = t.createTBody();
      rows.forEach(function (r) { row(body, r.split(';').slice(1, 6)); });
      table.showModal();
    });
  });
  $('tb-fermer').addEventListener('click', function () { table.close(); });
  table.addEventListener('close', function () { $('tableau').focus(); });
  $('dt-fermer').addEventListener('click', function () { dialog.close(); });
  document.addEventListener('keydown', function (e) {
    if (e.key !== '?' || e.target === canvas || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    e.stopPropagation();
    openHelp();
  });
})();
