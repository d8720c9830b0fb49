// The program's half of the web backend, where the program runs (a worker,
// or the page itself). The page's input comes queued (Module.push); the
// program drains the queue at its polls. The picture goes into the canvas
// given as Module.canvas (the page's, or its OffscreenCanvas); everything
// else it shows or saves goes to the page through Module's hooks.
// TABLE.X in triple braces is the backend's number X (platform/web/page_table.h),
// put in as the library is built.
mergeInto(LibraryManager.library, {
  $RUN: {
    canvas: null,
    ctx: null,
    image: null,            // the program's pixels on the heap, as the canvas takes them
    queue: [],              // [kind, a, b], kinds as page_table.h numbers them: pointer x y, button b
                            // down, key code, sound on/off, an addition's key n with the codes it is
                            // when not taken, an intent
    wake: null,             // ends an idle wait
    wantKey: false,
    cursor: false,          // the program draws its own cursor: the page hides the pointer's
    push: function(kind, a, b) {
      var q = RUN.queue;
      var last = q[q.length - 1];
      // Only the latest position between two polls matters.
      if (kind === {{{ TABLE.EV_POINTER }}} && last && last[0] === kind) { last[1] = a; last[2] = b; }
      else q.push([kind, a, b]);
      if (RUN.wake) RUN.wake();
    },
    ownCursor: function(own) {
      if (own !== RUN.cursor && Module['onCursor']) Module['onCursor'](own);
      RUN.cursor = own;
    },
    // Resolves at the next input, or after ms unless ms is negative.
    waitInput: function(ms) {
      return new Promise(function(done) {
        if (RUN.queue.length) { done(); return; }
        // The program has taken all its input and waits for more.
        if (ms < 0 && Module['onIdle']) Module['onIdle']();
        var timer = ms >= 0 ? setTimeout(finish, ms) : null;
        function finish() { clearTimeout(timer); RUN.wake = null; done(); }
        RUN.wake = finish;
      });
    }
  },

  web_setup__deps: ['$RUN'],
  web_setup: function(shortcuts) {
    if (RUN.canvas) return 1;
    var c = Module['canvas'];
    if (!c || !c.getContext) return 0;
    RUN.canvas = c;
    // A desynchronized canvas is drawn without waiting on the page's own
    // compositing: measured pairwise, a run costs the main thread a fifth less
    // and the browser's processes a tenth less. Browsers without it ignore it.
    RUN.ctx = c.getContext('2d', { desynchronized: true });
    // What the page asks of the program (program.js), by name.
    Module['answers'] = {
      push: RUN.push,
      // The screen, the view, t, the parameters... (describe/describe.h), in web_describe's slots.
      describe: function() {
        var p = Module['_web_describe']() >> 2;
        return Array.prototype.slice.call(HEAP32, p, p + {{{ TABLE.SLOT_COUNT }}});
      },
      // The nine parameters of a describe() answer: its amplitudes, periods and phases.
      values: function(d) { return d.slice({{{ TABLE.SLOT_MAXI }}}, {{{ TABLE.SLOT_PHASE + 3 }}}); },
      // What the program's theory says of them, a sentence.
      theory: function(d) { return UTF8ToString(Module['_web_theory'].apply(null, Module['answers'].values(d))); },
      setupNow: function() { return UTF8ToString(Module['_web_setup_now']()); },
      dataCsv: function() { return UTF8ToString(Module['_web_data_csv']()); },
      downloadData: function() { Module['_web_data_download'](); },
      downloadRecord: function() { Module['_web_record_download'](); },
      // The main screen in the high-contrast palette, or the program's own.
      highContrast: function(on) { Module['_web_high_contrast'](on ? 1 : 0); },
      // The sum's curve as sound: its samples at 48 kHz, a copy.
      plotSound: function() {
        var n = Module['_web_plot_sound'](), p = Module['_web_plot_samples']() >> 1;
        return HEAP16.slice(p, p + n);
      }
    };
    Module['onAttach'](UTF8ToString(shortcuts));
    return 1;
  },

  web_next__deps: ['$RUN'],
  web_next: function(out) {
    var e = RUN.queue.shift();
    if (!e) return 0;
    HEAP32[out >> 2] = e[0];
    HEAP32[(out >> 2) + 1] = e[1];
    HEAP32[(out >> 2) + 2] = e[2];
    return 1;
  },

  web_open__deps: ['$RUN'],
  web_open: function(w, h) {
    RUN.canvas.width = w;
    RUN.canvas.height = h;
    RUN.image = null;
    if (Module['onMode']) Module['onMode'](w, h);
  },

  web_blank__deps: ['$RUN'],
  web_blank: function() {
    RUN.ctx.clearRect(0, 0, RUN.canvas.width, RUN.canvas.height);
    RUN.ownCursor(false);
    if (Module['onMode']) Module['onMode'](0, 0);
  },

  web_show__deps: ['$RUN'],
  web_show: function(rgba, w, h, rects, n, ownCursor) {
    // Made again when the heap has grown (its old buffer is then detached).
    var im = RUN.image;
    if (!im || im.data.buffer !== HEAPU8.buffer || im.data.byteOffset !== rgba || im.width !== w || im.height !== h)
      im = RUN.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
    for (var i = 0; i < n; i++) {
      var r = (rects >> 2) + i * 4;
      RUN.ctx.putImageData(im, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
    RUN.ownCursor(!!ownCursor);
    if (Module['onShow']) Module['onShow']();
  },

  // The page plays the sound; without it, the program's stays off.
  web_sound__deps: ['$RUN'],
  web_sound: function(on) {
    if (!Module['noSound']) Module['sound'](!!on);
    if (!Module['noSound']) return 1;
    err('sinostra: no sound: ' + Module['noSound']);
    if (Module['onSound']) Module['onSound'](false);
    return 0;
  },

  web_sound_voices: function(v) {
    Module['voices'](Array.from(HEAP32.subarray(v >> 2, (v >> 2) + 9)));
  },

  web_want_key__deps: ['$RUN'],
  web_want_key: function(on) {
    on = !!on;
    if (on === RUN.wantKey) return;
    RUN.wantKey = on;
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
    Module['download'](UTF8ToString(name), HEAPU8.slice(text, text + size));
  },

  web_layer: function(name, text, rgba, w, h) {
    var n = UTF8ToString(name), t = text ? UTF8ToString(text) : null;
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
    var img = new ImageData(w, h);
    for (var i = 0; i < w * h; i++) {
      img.data[i * 4] = HEAPU8[rgb + i * 3];
      img.data[i * 4 + 1] = HEAPU8[rgb + i * 3 + 1];
      img.data[i * 4 + 2] = HEAPU8[rgb + i * 3 + 2];
      img.data[i * 4 + 3] = 255;
    }
    Module['savePicture'](UTF8ToString(name), img);
  }
});
