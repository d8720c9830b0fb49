// The program in the page: the runtime's Module, which the page's other
// scripts add their hooks to; the one way between them and the program
// (program: its input sent, its answers, its state), whether the program runs
// in a worker drawing to an OffscreenCanvas, which leaves this thread to the
// page, or here where the browser has no such thing (or ?mainthread asks it);
// and the program's end, whether it ends or fails.
'use strict';
var Module = {
  canvas: document.getElementById('ecran'),
  preRun: [],
  french: LANGUAGE === 'fr',   // the program speaks the page's language
  // The code compiled since the page's head (index.html), or its bytes (the
  // one file), started with the runtime's imports.
  instantiateWasm: function (imports, ready) {
    programCode.then(function (code) {
      return WebAssembly.instantiate(code, imports).then(function (r) { ready(r.instance || r, r.module || code); });
    }).catch(function (e) { console.error('sinostra: ' + e); crash(String(e.message || e)); });
    return {};
  },
  onLost: lost,
  onExit: function (code) { endPage(code === 0 ? text('fin') : fill(text('erreur'), { code: code })); },
  onAbort: function (what) { crash(what); },
  // The program's layers by name, each text (and a panel's pixels) to the hook of its place (null: the layer went).
  layers: {},
  onLayer: function (name, text, image) {
    if (text === null) delete Module.layers[name];
    else Module.layers[name] = text;
    if (name === 'readout' && Module.onReadout) Module.onReadout(text);
    if (name === 'caption' && Module.onBand) Module.onBand(text === null ? null : text.split('\n'));
    if (name === 'figure' && Module.onFigure) Module.onFigure(text, image);
  },
  // A layer's text by its name (null while it is not shown); the measure's readout.
  layer: function (name) { return name in Module.layers ? Module.layers[name] : null; },
  readout: function () { return Module.layer('readout'); },
  // The screen's pixels in a rectangle (R G B A) as the page shows them, wherever the program draws.
  screenPixels: function (x, y, w, h) {
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    var g = c.getContext('2d');
    g.drawImage(Module.canvas, x, y, w, h, 0, 0, w, h);
    return g.getImageData(0, 0, w, h).data;
  },
  // Once the program has started: what it shows now (describe/describe.h's numbers), what
  // its theory says of a description's parameters; and, later, the state as a link's
  // text, the plotted data as CSV, the downloads.
  onAttach: function (shortcuts) {
    WEB.attach(shortcuts);
    Module.describe = program.describe;
    Module.theory = program.theory;
    ['setupNow', 'dataCsv', 'downloadData', 'downloadRecord', 'highContrast', 'plotSound'].forEach(function (name) {
      Module[name] = function (arg) { return program.call(name, arg); };
    });
  },
  print: function (t) { console.log(t); },
  printErr: function (t) {
    console.error(t);
    // What a demonstration does not do, where the help was; one that is not
    // a script is not played, and the program starts without it.
    if (!/^demo:\d+: /.test(t)) return;
    var played = document.title === text('titre_demo');
    document.getElementById('aide').textContent = played ? t : fill(text('demo_refusee'), { raison: t });
  }
};

// The program here: the runtime's script, run after the page's; its answers at once.
var program = {
  send: function (kind, a, b) { Module.answers.push(kind, a, b); },
  set: function (name, value) { Module[name] = value; },
  describe: function () { return Module.answers.describe(); },
  theory: function (d) { return Module.answers.theory(d); },
  call: function (name, arg) { return Promise.resolve(Module.answers[name](arg)); },
  start: function (runtime) {
    var s = document.createElement('script');
    if (runtime.text) s.text = runtime.text;
    else s.src = runtime.url;
    document.body.appendChild(s);
  }
};

// The program in a worker where the browser can; served, the worker starts
// while the page's other scripts run (its thread and the runtime load meanwhile).
function programOffPage(runtime) {
  if (/[?&]mainthread\b/.test(location.search) || typeof OffscreenCanvas !== 'function' ||
      !Module.canvas.transferControlToOffscreen || typeof Worker !== 'function') return null;
  try {
    return programInWorker(runtime);
  } catch (e) {
    console.error('sinostra: no worker: ' + e);
    return null;
  }
}
var early = typeof SCRIPTS_GZ === 'undefined' ? programOffPage({ url: 'sinostra.js' }) : null;

// The program's first picture, drawn under its canvas as the page loads
// (index.html's poster), goes once the program's own first frame is on the
// screen (a frame or two after it is drawn, when it is drawn in a worker),
// or at once when the program closes its screen before.
function posterUntilShown() {
  var poster = document.getElementById('affiche'), shown = Module.onShow, mode = Module.onMode, first = true;
  var gone = function () { poster.remove(); };
  Module.onShow = function () {
    if (first) requestAnimationFrame(function () { requestAnimationFrame(gone); });
    first = false;
    if (shown) shown();
  };
  Module.onMode = function (w, h) {
    if (w === 0) gone();
    if (mode) mode(w, h);
  };
}

// The runtime (its address, or its text in the one file) starts once the page's scripts have run.
function startProgram(runtime) {
  posterUntilShown();
  var w = early || programOffPage(runtime);
  if (!w) {
    program.start(runtime);
    return;
  }
  program = w;
  w.begin();
}

// The program in a worker. Its hooks and its answers come back in one
// message a turn, with what it shows then when that changed, so that the
// page reads it at once.
function programInWorker(runtime) {
  // (A test's own script may run there first, as its init script runs first here.)
  var source = (window.sinostraWorkerInit || '') + '(' + workerMain + ')();\n' +
    (runtime.text || 'importScripts(' + JSON.stringify(new URL(runtime.url, location.href).href) + ');');
  var worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  var offscreen = Module.canvas.transferControlToOffscreen();
  var shown = null, theory = '', theories = {}, replies = {}, calls = 0;
  var key = function (d) { return d.slice(TABLE.VALUES[0], TABLE.VALUES[2] + 3).join(); };
  // A batch: what the program did in one turn, handled in one task as it
  // would be here (a live region and a caption change together).
  worker.onmessage = function (e) {
    var m = e.data;
    if (m.shown) {
      shown = m.shown;
      if (m.theory !== undefined) theory = m.theory;
      theories[key(shown)] = theory;   // a sentence comes only when it changed
    }
    m.batch.forEach(function (h) {
      if (h.reply) {
        replies[h.reply](h.value);
        delete replies[h.reply];
        return;
      }
      var args = h.args;
      if (h.hook === 'onLayer' && args[2]) args[2] = new ImageData(args[2].data, args[2].w, args[2].h);
      if (Module[h.hook]) Module[h.hook].apply(null, args);
      // The sound that could not start is off in the program too.
      if (h.hook === 'sound' && args[0] && WEB.noSound) w.send(TABLE.EVENT.sound, 0, 0);
    });
  };
  worker.onerror = function (e) { crash(e.message); };
  var w = {
    send: function (kind, a, b) { worker.postMessage({ push: [kind, a, b] }); },
    set: function (name, value) { worker.postMessage({ set: [name, value] }); },
    describe: function () { return shown.slice(); },
    theory: function (d) { return theories[key(d)] || theory; },
    call: function (name, arg) {
      return new Promise(function (done) {
        replies[++calls] = done;
        worker.postMessage({ call: name, arg: arg, id: calls });
      });
    }
  };
  // What the page's scripts set before the program starts, once they have all they wait for.
  w.begin = function () {
    var waiting = 1;
    Module.addRunDependency = function () { waiting++; };
    Module.removeRunDependency = function () {
      if (--waiting > 0) return;
      programCode.then(function (code) {
        var given = {};
        ['french', 'demoText', 'setupText', 'demoPause', 'noSound'].forEach(function (n) { given[n] = Module[n]; });
        worker.postMessage({ start: given, canvas: offscreen, code: code }, [offscreen]);
      }, function (e) { crash(String(e.message || e)); });
    };
    Module.preRun.forEach(function (f) { f(); });
    Module.removeRunDependency();
  };
  return w;
}

// The worker's side: the runtime's Module there, its hooks posted to the page.
function workerMain() {
  var told = '', toldValues = '', ended = false, started, batch = [], transfer = [];
  var code = new Promise(function (done) { started = done; });
  // The hooks and answers of one turn of the program go together, once it
  // has handed the thread back, with what it shows then if that changed.
  function posted(m, pixels) {
    batch.push(m);
    if (pixels) transfer.push(pixels);
    if (batch.length === 1) Promise.resolve().then(flush);
  }
  function flush() {
    var m = { batch: batch };
    var a = self.Module.answers;
    if (a && !ended) {
      var d = a.describe(), values = a.values(d).join();
      if (d.join() !== told) {
        told = d.join();
        m.shown = d;
        if (values !== toldValues) m.theory = a.theory(d);
        toldValues = values;
      }
    }
    postMessage(m, transfer);
    batch = [];
    transfer = [];
  }
  function hook(name) {
    return function () { posted({ hook: name, args: Array.prototype.slice.call(arguments) }); };
  }
  var M = self.Module = {
    preRun: [function () { M.addRunDependency('start'); }],
    instantiateWasm: function (imports, ready) {
      code.then(function (c) {
        return WebAssembly.instantiate(c, imports).then(function (r) { ready(r.instance || r, r.module || c); });
      }).catch(function (e) { M.onAbort(String(e.message || e)); });
      return {};
    },
    // Its pixels go over to the page, not copied.
    onLayer: function (name, text, image) {
      var pixels = image ? { data: image.data, w: image.width, h: image.height } : null;
      posted({ hook: 'onLayer', args: [name, text, pixels] }, pixels && pixels.data.buffer);
    }
  };
  ['onMode', 'onShow', 'onIdle', 'onWantKey', 'onDemo', 'onAgain', 'onExit', 'onAbort', 'print', 'printErr',
    'onSound', 'onCursor', 'onAttach', 'sound', 'voices', 'download', 'savePicture', 'demoTaken']
    .forEach(function (name) { M[name] = hook(name); });
  // A run shows a frame at every display refresh, which the page follows
  // once a second: a shown frame is its news at once after the page's input,
  // else at most every SHOW_MS, the last one included (a message a refresh
  // was half of the page's thread's work during a run).
  var SHOW_MS = 250, shownAt = -Infinity, asked = false, later = null, show = M.onShow;
  function showNow() {
    later = null;
    asked = false;
    shownAt = performance.now();
    show();
  }
  M.onShow = function () {
    var wait = shownAt + SHOW_MS - performance.now();
    if (asked || wait <= 0) {
      clearTimeout(later);
      showNow();
    } else if (later === null) later = setTimeout(showNow, wait);
  };
  // A program that has ended is asked nothing more.
  ['onExit', 'onAbort'].forEach(function (name) {
    var tell = M[name];
    M[name] = function (what) {
      ended = true;
      tell(what);
    };
  });
  onmessage = function (e) {
    var m = e.data;
    asked = true;
    if (m.push) M.answers.push.apply(null, m.push);
    else if (m.set) M[m.set[0]] = m.set[1];
    else if (m.call) posted({ reply: m.id, value: M.answers[m.call](m.arg) });
    else if (m.start) {
      Object.assign(M, m.start);
      M.canvas = m.canvas;
      started(m.code);
      M.removeRunDependency('start');
    }
  };
  // The end of the program unwinds its stack with an exception of the runtime's own.
  var fault = function (e, error) {
    if (error && error.name === 'ExitStatus') e.preventDefault();
    if (error instanceof WebAssembly.RuntimeError) M.onAbort(error.message);
  };
  self.addEventListener('unhandledrejection', function (e) { fault(e, e.reason); });
  self.addEventListener('error', function (e) { fault(e, e.error); });
}

// What is lost, and why: over plain http the browser gives a page neither
// its audio worklet nor a service worker, whatever its settings.
function lost(what) {
  featureLost(text(location.protocol === 'http:' && !window.isSecureContext ? 'sans_https' : 'sans_' + what));
}
// Installed or visited once, the page works offline: the service worker keeps
// its files. It starts once the page has loaded, leaving the first frame
// alone (this script may come after the load). A new version says so, and
// loads when the user asks.
function afterLoad(then) {
  if (document.readyState === 'complete') setTimeout(then);
  else window.addEventListener('load', then);
}
afterLoad(function () {
  keepOffline(function () { lost('hors_ligne'); }, function (take) {
    document.getElementById('maj-texte').textContent = text('maj');
    var reload = document.getElementById('recharger');
    reload.hidden = false;
    reload.onclick = take;
    window.dispatchEvent(new Event('resize'));   // the picture makes room for it
  });
});
var version = document.getElementById('version');
version.textContent = fill(text('version'), { v: version.dataset.version });

// The program's picture gives way to a message and a button that starts it again.
function endPage(message) {
  document.getElementById('fin-texte').textContent = message;
  document.body.classList.add('fini');
  document.getElementById('fin').style.width = Module.canvas.style.width;
}
// The program stopped without ending: a memory it could not have, or a fault.
function crash(reason) { endPage(fill(text('panne'), { raison: reason })); }

// The end of the program unwinds its stack with an exception of the runtime's own.
window.addEventListener('unhandledrejection', function (e) {
  if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
  if (e.reason instanceof WebAssembly.RuntimeError) crash(e.reason.message);
});
window.addEventListener('error', function (e) {
  if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
  if (e.error instanceof WebAssembly.RuntimeError) crash(e.error.message);
});
