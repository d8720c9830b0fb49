// The program in the page: the runtime's Module, which the page's other
// scripts add their hooks to, and the program's end, whether it ends or fails.
'use strict';
var Module = {
  canvas: document.getElementById('ecran'),
  preRun: [],
  // The code compiled since the page's head (index.html), started with the runtime's imports.
  instantiateWasm: function (imports, ready) {
    programCode.then(function (code) {
      return WebAssembly.instantiate(code, imports).then(function (instance) { ready(instance, code); });
    }).catch(function (e) { console.error('sinostra: ' + e); crash(String(e.message || e)); });
    return {};
  },
  onLost: lost,
  onExit: function (code) { endPage(code === 0 ? text('fin') : fill(text('erreur'), { code: code })); },
  onAbort: function (what) { crash(what); },
  // The program's layers by name, each text (and a panel's pixels) to the hook of its place (null: the layer went).
  onLayer: function (name, text, image) {
    if (name === 'readout' && Module.onReadout) Module.onReadout(text);
    if (name === 'caption' && Module.onBand) Module.onBand(text === null ? null : text.split('\n'));
    if (name === 'figure' && Module.onFigure) Module.onFigure(text, image);
  },
  // The measure's readout as text, null while it is off.
  readout: function () { return Module.layer ? Module.layer('readout') : null; },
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

// What is lost, and why: over plain http the browser gives a page neither
// its audio worklet nor a service worker, whatever its settings.
function lost(what) {
  featureLost(text(location.protocol === 'http:' && !window.isSecureContext ? 'sans_https' : 'sans_' + what));
}
// Installed or visited once, the page works offline: the service worker keeps
// its files. It starts once the page has loaded, leaving the first frame
// alone. A new version says so, and loads when the user asks.
window.addEventListener('load', function () {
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
