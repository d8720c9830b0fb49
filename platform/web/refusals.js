// What the browser may refuse the page: site data (a school's policy, a
// per-site setting), and with it the service worker's cache; the service
// worker itself; audio. Each refusal costs only the feature that needs it:
// the program runs, and the page says in one line (#pertes) what is lost.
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
// in; a page opened from disk has neither, and needs neither.
function keepOffline(lost) {
  if (!/^https?:$/.test(location.protocol)) return;
  try {
    if (!navigator.serviceWorker) throw new Error('no service worker');
    navigator.serviceWorker.register('sw.js').catch(lost);
  } catch (e) {
    lost();
  }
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
