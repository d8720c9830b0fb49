// What the browser may refuse the page: site data (a school's policy, a
// per-site setting), and with it the service worker's cache; the service
// worker itself; audio; the last two over plain http. Each refusal costs
// only the feature that needs it: the program runs, and the page says in one
// line (#pertes) what is lost.
'use strict';

// Adds a lost feature's text to the line, once.
function featureLost(text) {
  var line = document.getElementById('pertes');
  if (line.textContent.indexOf(text) >= 0) return;
  line.textContent = line.textContent ? line.textContent + ' ' + text : text;
  line.hidden = false;
  window.dispatchEvent(new Event('resize'));   // the picture makes room for it
}

// Offline use needs the service worker and the site data its cache is kept
// in; a page opened from disk has neither, and needs neither. A new version
// of the page waits until the user takes it: ready(take) says one is there.
function keepOffline(lost, ready) {
  if (!/^https?:$/.test(location.protocol)) return;
  try {
    if (!navigator.serviceWorker) throw new Error('no service worker');
    navigator.serviceWorker.register('sw.js').then(function (reg) { watchUpdates(reg, ready); }, lost);
  } catch (e) {
    lost();
  }
}

// The browser looks for a new version at each load; a page left open looks
// again when it is shown. Once the user takes it, the new worker takes over
// and the page loads again from its files. A page whose worker another tab
// replaced is told so too.
function watchUpdates(reg, ready) {
  var sw = navigator.serviceWorker, taken = false;
  var take = function () {
    taken = true;
    if (reg.waiting) reg.waiting.postMessage('update');
    else location.reload();
  };
  var waits = function () { if (reg.waiting && sw.controller) ready(take); };
  waits();
  reg.addEventListener('updatefound', function () {
    var w = reg.installing;
    w.addEventListener('statechange', function () { if (w.state === 'installed') waits(); });
  });
  var had = sw.controller !== null;
  sw.addEventListener('controllerchange', function () {
    if (taken) location.reload();
    else if (had) ready(take);
    had = true;
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') reg.update().catch(function () { /* offline: later */ });
  });
}

// A dropped demonstration crosses the page's start again in the tab's window
// name, which the browser keeps whatever it lets the site store, and for any
// size a script may have: its bytes as they are, one character a byte, so
// that the program reads the very file (a NUL byte, bad UTF-8) the desktop would.
var DEMO_MARK = 'sinostra-demo\n';
function takeDroppedDemo() {
  var n = window.name;
  if (n.lastIndexOf(DEMO_MARK, 0) !== 0) return null;
  window.name = '';
  var bytes = new Uint8Array(n.length - DEMO_MARK.length);
  for (var i = 0; i < bytes.length; i++) bytes[i] = n.charCodeAt(DEMO_MARK.length + i);
  return bytes;
}
function keepDropped(buffer) {
  var bytes = new Uint8Array(buffer), s = DEMO_MARK;
  for (var i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  window.name = s;
}
function playDropped(buffer) {
  keepDropped(buffer);
  location.reload();
}
