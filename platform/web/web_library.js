// The browser half of the web backend. The page's listeners turn input into
// the program's events and queue them; the program drains the queue at its
// polls. The picture goes into the canvas given as Module.canvas.
// TABLE.X in triple braces is the backend's number X (platform/web/page_table.h),
// put in as the library is built.
mergeInto(LibraryManager.library, {
  $WEB: {
    canvas: null,
    ctx: null,
    image: null,            // the program's pixels on the heap, as the canvas takes them
    queue: [],              // [kind, a, b], kinds as page_table.h numbers them: pointer x y, button b
                            // down, key code, sound on/off, an addition's key n with the codes it is
                            // when not taken, an intent
    layers: {},             // the texts of the layers shown, by name
    wake: null,             // ends an idle wait
    buttons: 0,             // mouse buttons held, as the program numbers them
    wantKey: false,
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
      var q = WEB.queue;
      var last = q[q.length - 1];
      // Only the latest position between two polls matters.
      if (kind === {{{ TABLE.EV_POINTER }}} && last && last[0] === kind) { last[1] = a; last[2] = b; }
      else q.push([kind, a, b]);
      if (kind === {{{ TABLE.EV_KEY }}} && Module['onKeyIn']) Module['onKeyIn'](a);
      if (WEB.wake) WEB.wake();
    },
    // Screen pixels of the current mode, inside the screen.
    place: function(e) {
      var c = WEB.canvas, r = c.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * c.width / r.width);
      var y = Math.floor((e.clientY - r.top) * c.height / r.height);
      return [Math.min(Math.max(x, 0), c.width - 1), Math.min(Math.max(y, 0), c.height - 1)];
    },
    pointAt: function(p) { WEB.push({{{ TABLE.EV_POINTER }}}, p[0], p[1]); },
    setButtons: function(held) {
      for (var b = 0; b < 3; b++) {
        var bit = 1 << b;
        if ((held & bit) !== (WEB.buttons & bit)) WEB.push({{{ TABLE.EV_BUTTON }}}, b, held & bit ? 1 : 0);
      }
      WEB.buttons = held;
    },
    // Pointer events number the buttons as the program does: 1 left, 2 right, 4 middle.
    mouse: function(e) {
      if (e.type === 'pointerdown') {
        WEB.canvas.focus();
        WEB.canvas.setPointerCapture(e.pointerId);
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
        WEB.canvas.setPointerCapture(e.pointerId);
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
      WEB.push({{{ TABLE.EV_SHORTCUT }}}, i, codes.length ? codes.length | codes[0] << 8 | (codes[1] || 0) << 16 : 0);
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
      for (var i = 0; i < c.length; i++) WEB.push({{{ TABLE.EV_KEY }}}, c[i], 0);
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
            if (e.data.silent) setTimeout(function() { if (!a.on) context.suspend(); }, WEB.SUSPEND_MS);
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
      if (WEB.audio) {
        if (WEB.audio.on) WEB.push({{{ TABLE.EV_SOUND }}}, 0, 0);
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
    toggleSound: function() {
      var a = WEB.audioContext();
      if (a) a.context.resume();
      WEB.push({{{ TABLE.EV_SOUND }}}, 0, 0);
    },
    // Resolves at the next input, or after ms unless ms is negative.
    waitInput: function(ms) {
      return new Promise(function(done) {
        if (WEB.queue.length) { done(); return; }
        // The program has taken all its input and waits for more.
        if (ms < 0 && Module['onIdle']) Module['onIdle']();
        var timer = ms >= 0 ? setTimeout(finish, ms) : null;
        function finish() { clearTimeout(timer); WEB.wake = null; done(); }
        WEB.wake = finish;
      });
    }
  },

  web_setup__deps: ['$WEB'],
  web_setup: function(shortcuts) {
    if (WEB.canvas) return 1;
    var c = Module['canvas'];
    if (!c || !c.getContext) return 0;
    WEB.canvas = c;
    // A desynchronized canvas is drawn without waiting on the page's own
    // compositing: measured pairwise, a run costs the main thread a fifth less
    // and the browser's processes a tenth less. Browsers without it ignore it.
    WEB.ctx = c.getContext('2d', { desynchronized: true });
    WEB.readShortcuts(UTF8ToString(shortcuts));
    var mouse = function(e) {
      if (e.pointerType === 'touch') WEB.finger(e);
      else WEB.mouse(e);
      e.preventDefault();
    };
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function(t) { c.addEventListener(t, mouse); });
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', WEB.key);
    // Buttons held when the page loses the focus would stay down for ever.
    window.addEventListener('blur', function() { WEB.setButtons(0); });
    Module['sendKey'] = function(code) { WEB.push({{{ TABLE.EV_KEY }}}, code, 0); };
    // The page's own controls give the program a user's input: the pointer
    // to (x, y), the buttons held (bits 1 left, 2 right), a key.
    Module['input'] = {
      point: function(x, y) { WEB.pointAt([x, y]); },
      buttons: WEB.setButtons,
      key: Module['sendKey']
    };
    Module['describe'] = function() {
      var p = Module['_web_describe']() >> 2;
      return Array.prototype.slice.call(HEAP32, p, p + {{{ TABLE.SLOT_COUNT }}});
    };
    // What the program's theory says of the nine parameters of a describe()
    // answer (its amplitudes, periods and phases), a sentence.
    Module['theory'] = function(d) {
      return UTF8ToString(Module['_web_theory'].apply(null, d.slice({{{ TABLE.SLOT_MAXI }}}, {{{ TABLE.SLOT_PHASE + 3 }}})));
    };
    Module['toggleSound'] = WEB.toggleSound;
    // A page's control acts as an addition's key does, by its name ("Alt+M").
    Module['shortcut'] = function(name) {
      for (var i = 0; i < WEB.shortcuts.length; i++) if (WEB.shortcuts[i].name === name) WEB.pushShortcut(i, []);
    };
    // A layer's text by its name (null while it is not shown), for the page.
    Module['layer'] = function(name) { return name in WEB.layers ? WEB.layers[name] : null; };
    // What the user means (input/intent.h's op, its line and value), carried out by the program's own input.
    Module['intent'] = function(op, line, value) { WEB.push({{{ TABLE.EV_INTENT }}}, op * 16 + line, value); };
    Module['setupNow'] = function() { return UTF8ToString(Module['_web_setup_now']()); };
    Module['downloadData'] = function() { Module['_web_data_download'](); };
    Module['dataCsv'] = function() { return UTF8ToString(Module['_web_data_csv']()); };
    return 1;
  },

  web_next__deps: ['$WEB'],
  web_next: function(out) {
    var e = WEB.queue.shift();
    if (!e) return 0;
    HEAP32[out >> 2] = e[0];
    HEAP32[(out >> 2) + 1] = e[1];
    HEAP32[(out >> 2) + 2] = e[2];
    return 1;
  },

  web_open__deps: ['$WEB'],
  web_open: function(w, h) {
    WEB.canvas.width = w;
    WEB.canvas.height = h;
    WEB.image = null;
    if (Module['onMode']) Module['onMode'](w, h);
  },

  web_blank__deps: ['$WEB'],
  web_blank: function() {
    WEB.ctx.clearRect(0, 0, WEB.canvas.width, WEB.canvas.height);
    WEB.canvas.style.cursor = '';
    if (Module['onMode']) Module['onMode'](0, 0);
  },

  web_show__deps: ['$WEB'],
  web_show: function(rgba, w, h, rects, n, ownCursor) {
    // Made again when the heap has grown (its old buffer is then detached).
    var im = WEB.image;
    if (!im || im.data.buffer !== HEAPU8.buffer || im.data.byteOffset !== rgba || im.width !== w || im.height !== h)
      im = WEB.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
    for (var i = 0; i < n; i++) {
      var r = (rects >> 2) + i * 4;
      WEB.ctx.putImageData(im, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
    WEB.canvas.style.cursor = ownCursor ? 'none' : '';
    if (Module['onShow']) Module['onShow']();
  },

  web_sound__deps: ['$WEB'],
  web_sound: function(on) {
    if (!on && !WEB.audio) return 1;
    var a = WEB.audioContext();
    if (!a) {
      err('sinostra: no sound: ' + WEB.noSound);
      if (Module['onSound']) Module['onSound'](false);
      return 0;
    }
    a.on = !!on;
    if (on) a.context.resume();
    WEB.postSound();
    return 1;
  },

  web_sound_voices__deps: ['$WEB'],
  web_sound_voices: function(v) {
    WEB.voices = Array.from(HEAP32.subarray(v >> 2, (v >> 2) + 9));
    WEB.postSound();
  },

  web_want_key__deps: ['$WEB'],
  web_want_key: function(on) {
    on = !!on;
    if (on === WEB.wantKey) return;
    WEB.wantKey = on;
    if (Module['onWantKey']) Module['onWantKey'](on);
  },

  // The script's bytes as they came, NUL bytes and all, for the program's
  // reader to judge as the desktop's does (a text is taken as UTF-8).
  web_take_demo__deps: ['malloc'],
  web_take_demo: function(size) {
    var t = Module['demoText'];
    if (t === undefined || t === null) return 0;
    Module['demoText'] = null;
    if (typeof t === 'string') t = new TextEncoder().encode(t);
    if (Module['demoTaken']) Module['demoTaken'](t);
    var p = _malloc(t.length + 1);
    if (!p) abort('no memory for the demonstration');   // never written over the program's own
    HEAPU8.set(t, p);
    HEAP32[size >> 2] = t.length;
    return p;
  },

  // The address's fragment as a setup (A1=20&T2=37&view=phasor...), taken once.
  web_take_setup__deps: ['malloc'],
  web_take_setup: function() {
    var t = Module['setupText'];
    Module['setupText'] = null;
    if (!t) return 0;
    t = new TextEncoder().encode(t);
    var p = _malloc(t.length + 1);
    if (!p) return 0;
    HEAPU8.set(t, p);
    HEAPU8[p + t.length] = 0;
    return p;
  },

  web_download: function(name, text, size) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([HEAPU8.slice(text, text + size)], { type: 'text/plain' }));
    a.download = UTF8ToString(name);
    if (Module['onSaved']) Module['onSaved'](a.download);
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 1000);
  },

  web_layer__deps: ['$WEB'],
  web_layer: function(name, text, rgba, w, h) {
    var n = UTF8ToString(name), t = text ? UTF8ToString(text) : null;
    if (t === null) delete WEB.layers[n];
    else WEB.layers[n] = t;
    // A panel's pixels, copied out of the heap.
    var image = rgba ? new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + w * h * 4)), w, h) : null;
    if (Module['onLayer']) Module['onLayer'](n, t, image);
  },

  web_demo: function(on) {
    if (Module['onDemo']) Module['onDemo'](!!on);
  },

  web_take_pause: function() {
    var n = Module['demoPause'] | 0;
    Module['demoPause'] = 0;
    return n > 0 ? n : 0;
  },

  web_again: function(pause) {
    if (Module['onAgain']) Module['onAgain'](pause);
  },

  web_save_png: function(name, rgb, w, h) {
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    var ctx = c.getContext('2d'), img = ctx.createImageData(w, h);
    for (var i = 0; i < w * h; i++) {
      img.data[i * 4] = HEAPU8[rgb + i * 3];
      img.data[i * 4 + 1] = HEAPU8[rgb + i * 3 + 1];
      img.data[i * 4 + 2] = HEAPU8[rgb + i * 3 + 2];
      img.data[i * 4 + 3] = 255;
    }
    ctx.putImageData(img, 0, 0);
    var file = UTF8ToString(name);
    if (Module['onSaved']) Module['onSaved'](file);
    c.toBlob(function(blob) {
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = file;
      a.click();
      setTimeout(function() { URL.revokeObjectURL(a.href); }, 1000);
    });
  }
});
