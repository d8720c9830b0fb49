// The page's half of the web backend: its listeners turn input into the
// program's events and send them to it (program.send); the sound plays here,
// on the audio thread, from the parameters the program gives; what the
// program saves is offered as a download. The program itself runs in a
// worker or in this page (program.js), and reaches this half through Module.
'use strict';
var WEB = {
  canvas: Module.canvas,
  buttons: 0,             // mouse buttons held, as the program numbers them
  touch: null,            // the gesture of the fingers on the canvas
  // Keys without a character: 0 then the PC scan code.
  SCAN: {
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    F11: 133, F12: 134, ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
    Home: 71, End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83
  },
  // Tab is left to the browser: it moves the focus on to the page's controls.
  CONTROL: { Enter: 13, Backspace: 8, Escape: 27 },
  // Keys whose browser meaning (scrolling) would fight the program's.
  TAKEN: ['Backspace', ' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
          'PageUp', 'PageDown', 'Home', 'End'],
  TAP_MS: 120,            // a second finger within this time makes a right click
  DRAG_PX: 8,             // a finger moved farther than this (CSS pixels) drags at once

  push: function(kind, a, b) {
    program.send(kind, a, b);
    if (kind === TABLE.EVENT.key && Module.onKeyIn) Module.onKeyIn(a);
  },
  // Screen pixels of the current mode, inside the screen.
  place: function(e) {
    var c = WEB.canvas, r = c.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * c.width / r.width);
    var y = Math.floor((e.clientY - r.top) * c.height / r.height);
    return [Math.min(Math.max(x, 0), c.width - 1), Math.min(Math.max(y, 0), c.height - 1)];
  },
  pointAt: function(p) { WEB.push(TABLE.EVENT.pointer, p[0], p[1]); },
  setButtons: function(held) {
    for (var b = 0; b < 3; b++) {
      var bit = 1 << b;
      if ((held & bit) !== (WEB.buttons & bit)) WEB.push(TABLE.EVENT.button, b, held & bit ? 1 : 0);
    }
    WEB.buttons = held;
  },
  // A press given late (made before the program was ready) may be over: nothing to hold.
  capture: function(e) {
    try { WEB.canvas.setPointerCapture(e.pointerId); } catch (x) { /* that pointer is up */ }
  },
  // Pointer events number the buttons as the program does: 1 left, 2 right, 4 middle.
  mouse: function(e) {
    if (e.type === 'pointerdown') {
      WEB.canvas.focus();
      WEB.capture(e);
    }
    WEB.pointAt(WEB.place(e));
    WEB.setButtons(e.type === 'pointercancel' ? 0 : e.buttons & 7);
  },
  // One finger: a tap clicks, a held or moved finger drags, both from where
  // it landed; it waits a moment in case a second finger makes a right click.
  finger: function(e) {
    var t = WEB.touch;
    var p = WEB.place(e);
    if (e.type === 'pointerdown') {
      WEB.capture(e);
      if (!t) {
        t = WEB.touch = { id: e.pointerId, at: p, x: e.clientX, y: e.clientY, pressed: false, right: false, count: 1 };
        t.timer = setTimeout(function() { WEB.fingerPress(t); }, WEB.TAP_MS);
        return;
      }
      t.count++;
      if (!t.pressed && !t.right) {
        clearTimeout(t.timer);
        t.right = true;
        WEB.pointAt(t.at);
        WEB.setButtons(2);
      }
      return;
    }
    if (!t) return;
    if (e.type === 'pointermove') {
      if (e.pointerId !== t.id || t.right) return;
      if (!t.pressed && Math.hypot(e.clientX - t.x, e.clientY - t.y) > WEB.DRAG_PX) WEB.fingerPress(t);
      if (t.pressed) WEB.pointAt(p);
      return;
    }
    // A finger lifted or lost.
    if (e.pointerId === t.id && !t.pressed && !t.right) WEB.fingerPress(t);
    if (--t.count > 0) return;
    clearTimeout(t.timer);
    WEB.setButtons(0);
    WEB.touch = null;
  },
  fingerPress: function(t) {
    if (t.pressed || t.right || WEB.touch !== t) return;
    clearTimeout(t.timer);
    t.pressed = true;
    WEB.pointAt(t.at);
    WEB.setButtons(1);
  },
  // The program's codes of a key press, layout-aware.
  codes: function(e) {
    var k = e.key;
    if (e.isComposing || e.metaKey) return [];
    if (k in WEB.CONTROL) return [WEB.CONTROL[k]];
    if (k in WEB.SCAN) return [0, WEB.SCAN[k]];
    var cp = k.length > 0 ? k.codePointAt(0) : 0;
    if (String.fromCodePoint(cp) !== k) return [];      // a named key (Shift, Dead...)
    // Control letters; with Alt too it may be AltGr, which types characters.
    if (e.ctrlKey && !e.altKey) return /^[a-z]$/i.test(k) ? [k.toLowerCase().charCodeAt(0) - 96] : [];
    return cp >= 1 && cp <= 255 ? [cp] : [];
  },
  // The additions' keys, named as their table names them (extras/commands.h),
  // in its order: "Alt+" asks for Alt, "Shift+" before a named key for
  // Shift (a letter's case is not looked at). The program hands those that
  // are not an addition's now on as the keys they are, but for Alt keys.
  shortcuts: [],          // { name, alt, shift, key (as e.key gives it, a letter in lower case), repeats }
  readShortcuts: function(text) {
    WEB.shortcuts = text.split('\n').filter(Boolean).map(function(line) {
      var name = line.slice(2), k = name.replace(/^Alt\+/, '').replace(/^Shift\+/, '');
      return { name: name, alt: /^Alt\+/.test(name), shift: /(^|\+)Shift\+/.test(name),
               key: k.length === 1 ? k.toLowerCase() : 'Arrow' + k, repeats: line[0] === '1' };
    });
  },
  shortcutKey: function(e) {
    if (e.ctrlKey || e.metaKey) return -1;
    var k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    for (var i = 0; i < WEB.shortcuts.length; i++) {
      var s = WEB.shortcuts[i];
      if (s.alt === e.altKey && s.key === k && (k.length === 1 || s.shift === e.shiftKey)) return i;
    }
    return -1;
  },
  // A shortcut, with the keys it is to the program if it is not taken now.
  pushShortcut: function(i, codes) {
    WEB.push(TABLE.EVENT.shortcut, i, codes.length ? codes.length | codes[0] << 8 | (codes[1] || 0) << 16 : 0);
  },
  key: function(e) {
    // Alt+D and Alt+M work anywhere on the page; the program's other keys
    // only on the canvas (a control, or the page itself, keeps its keys).
    var alt = e.altKey && !e.ctrlKey && !e.metaKey ? e.key.toLowerCase() : '';
    if (alt === 'd') {
      e.preventDefault();
      Module['downloadData']();
      return;
    }
    if (e.target !== WEB.canvas && alt !== 'm') return;
    var m = WEB.shortcutKey(e);
    if (m >= 0) {
      e.preventDefault();
      // An Alt key never reaches the program, as Alt+D does not: with its addition off it does nothing.
      if (!e.repeat || WEB.shortcuts[m].repeats) WEB.pushShortcut(m, WEB.shortcuts[m].alt ? [] : WEB.codes(e));
      return;
    }
    var c = WEB.codes(e);
    if (!c.length) return;
    if (!e.ctrlKey && !e.altKey && WEB.TAKEN.indexOf(e.key) >= 0) e.preventDefault();
    for (var i = 0; i < c.length; i++) WEB.push(TABLE.EVENT.key, c[i], 0);
  },
  // The sound: a context made in the user's gesture (browsers start audio
  // only then), whose AudioWorklet makes the samples on the audio thread
  // (sound_worklet.js) from the parameters the program posts.
  audio: null,            // { context, analyser, node (once loaded), on }
  voices: [],             // the program's parameters: amplitude, period, phase of each oscillation
  noSound: '',            // why the page has no sound, once it is lost
  SUSPEND_MS: 200,        // after the fade-out has played, the context rests
  audioContext: function() {
    if (WEB.audio || WEB.noSound) return WEB.audio;
    try {
      var C = window.AudioContext || window.webkitAudioContext;
      if (!C) throw new Error('this browser has no Web Audio');
      var context = new C({ sampleRate: 48000 });
      if (!context.audioWorklet) throw new Error('no AudioWorklet (a page from an https address has one)');
    } catch (e) {
      WEB.soundLost(e);
      return null;
    }
    var analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    analyser.connect(context.destination);
    var a = WEB.audio = { context: context, analyser: analyser, node: null, on: false };
    Module['soundGraph'] = { context: context, analyser: analyser };
    WEB.soundFiles().then(function(files) {
      return context.audioWorklet.addModule(files[0]).then(function() {
        var node = new AudioWorkletNode(context, 'sinostra-sound', { numberOfInputs: 0, outputChannelCount: [1] });
        node.port.onmessage = function(e) {
          if (e.data.failed) WEB.soundLost(new Error(e.data.failed));
          if (e.data.silent) setTimeout(function() { if (!a.on && !a.plot) context.suspend(); }, WEB.SUSPEND_MS);
        };
        node.port.postMessage({ wasm: files[1] });
        node.connect(analyser);
        a.node = node;
        WEB.postSound();
      });
    }).catch(WEB.soundLost);
    return a;
  },
  // The worklet's module and the synthesis's bytes: beside the page, or
  // from the page itself (the one-file build sets Module.soundFiles).
  soundFiles: function() {
    if (Module['soundFiles']) return Module['soundFiles']();
    return fetch('sound.wasm').then(function(r) {
      if (!r.ok) throw new Error('sound.wasm: ' + r.status);
      return r.arrayBuffer();
    }).then(function(bytes) { return ['sound_worklet.js', bytes]; });
  },
  // The sound is lost for this page: it says so once, and the program's sound goes off.
  soundLost: function(e) {
    var first = !WEB.noSound;
    WEB.noSound = String(e && e.message || e);
    program.set('noSound', WEB.noSound);
    if (WEB.audio) {
      if (WEB.audio.on) WEB.push(TABLE.EVENT.sound, 0, 0);
      WEB.audio.context.close();
      WEB.audio = null;
    }
    if (first && Module['onLost']) Module['onLost']('son', WEB.noSound);
    if (Module['onSound']) Module['onSound'](false);
  },
  postSound: function() {
    var a = WEB.audio;
    if (a && a.node) a.node.port.postMessage({ voices: WEB.voices, on: a.on });
  },
  // The sum's curve as sound, played once, or stopped while it plays:
  // resolves with its length in seconds, 0 when nothing is plotted (or
  // stopped), -1 without sound. The context is resumed in the user's gesture.
  playPlot: function() {
    var a = WEB.audioContext();
    if (!a) return Promise.resolve(-1);
    if (a.plot) { a.plot.stop(); return Promise.resolve(0); }
    a.context.resume();
    return Module.plotSound().then(function(samples) {
      var n = samples.length;
      if (!n || a.plot || WEB.audio !== a) return 0;
      var b = a.context.createBuffer(1, n, 48000), f = b.getChannelData(0);
      for (var i = 0; i < n; i++) f[i] = samples[i] / 32768;
      var s = a.plot = a.context.createBufferSource();
      s.buffer = b;
      s.connect(a.analyser);
      s.onended = function() {
        a.plot = null;
        if (Module.onPlot) Module.onPlot(false);
      };
      s.start();
      if (Module.onPlot) Module.onPlot(true);
      return n / 48000;
    });
  },
  toggleSound: function() {
    var a = WEB.audioContext();
    if (a) a.context.resume();
    WEB.push(TABLE.EVENT.sound, 0, 0);
  },
  // The program's canvas takes the page's input: the additions' keys, a
  // line each (1 or 0, it repeats, then its name), as it tells them.
  attach: function(shortcuts) {
    var c = WEB.canvas;
    WEB.readShortcuts(shortcuts);
    var mouse = function(e) {
      if (e.pointerType === 'touch') WEB.finger(e);
      else WEB.mouse(e);
      e.preventDefault();
    };
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function(t) { c.addEventListener(t, mouse); });
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', WEB.key);
    // Once the page has all of the program's answers (the attach goes on in program.js).
    WEB.early.stop();
    Promise.resolve().then(function() {
      WEB.early.events.splice(0).forEach(function(e) {
        if (e.type === 'keydown') WEB.key(e);
        else mouse(e);
      });
    });
    // Buttons held when the page loses the focus would stay down for ever.
    window.addEventListener('blur', function() { WEB.setButtons(0); });
    Module.sendKey = function(code) { WEB.push(TABLE.EVENT.key, code, 0); };
    // The page's own controls give the program a user's input: the pointer
    // to (x, y), the buttons held (bits 1 left, 2 right), a key.
    Module.input = { point: function(x, y) { WEB.pointAt([x, y]); }, buttons: WEB.setButtons, key: Module.sendKey };
    Module.toggleSound = WEB.toggleSound;
    Module.playPlot = WEB.playPlot;
    // A page's control acts as an addition's key does, by its name ("Alt+M").
    Module.shortcut = function(name) {
      for (var i = 0; i < WEB.shortcuts.length; i++) if (WEB.shortcuts[i].name === name) WEB.pushShortcut(i, []);
    };
    // What the user means (input/intent.h's op, its line and value), carried out by the program's own input.
    Module.intent = function(op, line, value) { WEB.push(TABLE.EVENT.intent, op * 16 + line, value); };
  },
  // The program's sound on or off; the context, made in a user's gesture, is resumed.
  sound: function(on) {
    if (!on && !WEB.audio) return;
    var a = WEB.audioContext();
    if (!a) return;
    a.on = on;
    if (on) a.context.resume();
    WEB.postSound();
  },
  voices: function(v) {
    WEB.voices = v;
    WEB.postSound();
  },
  // A file the program saves, as a download under its name.
  offer: function(name, blob) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 1000);
  },
  download: function(name, bytes) {
    if (Module.onSaved) Module.onSaved(name);
    WEB.offer(name, new Blob([bytes], { type: 'text/plain' }));
  },
  savePicture: function(name, image) {
    var c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    c.getContext('2d').putImageData(image, 0, 0);
    if (Module.onSaved) Module.onSaved(name);
    c.toBlob(function(blob) { WEB.offer(name, blob); });
  }
};
// What the user does on the canvas before the program takes its input (the
// title, drawn with the page, shows meanwhile) is kept, and given to it then
// as it came.
WEB.early = (function() {
  var events = [], c = WEB.canvas;
  var keep = function(e) {
    if (e.type === 'contextmenu' || (e.type === 'keydown' && e.target === c && WEB.TAKEN.indexOf(e.key) >= 0))
      e.preventDefault();
    if (e.type !== 'contextmenu') events.push(e);
  };
  var on = [[c, 'pointerdown'], [c, 'pointerup'], [c, 'contextmenu'], [window, 'keydown']];
  on.forEach(function(t) { t[0].addEventListener(t[1], keep); });
  return {
    events: events,
    stop: function() { on.forEach(function(t) { t[0].removeEventListener(t[1], keep); }); }
  };
})();
Module.sound = WEB.sound;
Module.voices = WEB.voices;
Module.download = WEB.download;
Module.savePicture = WEB.savePicture;
Module.onCursor = function(own) { WEB.canvas.style.cursor = own ? 'none' : ''; };
