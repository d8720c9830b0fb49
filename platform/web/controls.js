// The page's own buttons beside the canvas: the program's keys, the sound,
// the session's and the data's downloads, the measure, the high contrast and
// the brief announcements, and starting again.
// A pointer's click on one leaves the focus (and so the keys) on the canvas.
'use strict';
(function () {
  var $ = function (id) { return document.getElementById(id); };
  var canvas = Module.canvas;
  // A button that does what, without taking the focus from the canvas when clicked.
  function control(b, what) {
    b.addEventListener('mousedown', function (e) { e.preventDefault(); });
    b.addEventListener('click', function (e) {
      what();
      if (e.detail) canvas.focus();
    });
  }
  // The program's own keys.
  document.querySelectorAll('button[data-key]').forEach(function (b) {
    control(b, function () { if (Module.sendKey) Module.sendKey(Number(b.dataset.key)); });
  });
  $('encore').addEventListener('click', function () { location.reload(); });

  // The sound's button is the user's gesture that lets the page play audio.
  var sound = $('son');
  control(sound, function () {
    if (!Module.toggleSound) return;
    sound.setAttribute('aria-pressed', String(sound.getAttribute('aria-pressed') !== 'true'));
    Module.toggleSound();
  });
  Module.onSound = function (on) { sound.setAttribute('aria-pressed', String(on)); };

  // The high contrast and the brief announcements: toggles the browser keeps for the next visit.
  function toggle(b, then) {
    var key = 'sinostra-' + b.id;
    function set(on) {
      b.setAttribute('aria-pressed', String(on));
      try { localStorage.setItem(key, on ? '1' : ''); } catch (e) { /* kept for this visit only */ }
      if (then) then(on);
    }
    try { set(localStorage.getItem(key) === '1'); } catch (e) { set(false); }
    control(b, function () { set(b.getAttribute('aria-pressed') !== 'true'); });
  }
  var contrast = $('contraste');
  toggle(contrast, function (on) { if (Module.highContrast) Module.highContrast(on); });
  toggle($('bref'));

  // The session is always recorded, in the page's own memory; "Enregistrer"
  // gives it as a file, to replay with --script or play with --play or here.
  control($('enregistrer'), function () { if (Module.downloadRecord) Module.downloadRecord(); });

  // The measure: its button says whether it is on; its readout shows above the picture.
  var measure = $('mesurer'), readout = $('lecture');
  control(measure, function () { if (Module.shortcut) Module.shortcut('Alt+M'); });
  control($('donnees'), function () { if (Module.downloadData) Module.downloadData(); });

  // The perpendicular figure: its button says whether it is on; its panel
  // shows beside the picture, named by its lines for a screen reader.
  var lissajous = $('lissajous'), figure = $('figure'), panel = $('figure-image');
  control(lissajous, function () { if (Module.shortcut) Module.shortcut('Alt+L'); });
  Module.onFigure = function (lines, image) {
    lissajous.setAttribute('aria-pressed', String(lines !== null));
    var was = figure.hidden;
    figure.hidden = lines === null;
    if (image) panel.getContext('2d').putImageData(image, 0, 0);
    panel.setAttribute('aria-label', (lines || '').replace(/\n/g, ' '));
    if (was !== figure.hidden) fitPicture();
  };
  Module.onReadout = function (lines) {
    measure.setAttribute('aria-pressed', String(lines !== null));
    var was = readout.hidden;
    readout.hidden = lines === null;
    readout.textContent = lines || '';
    if (was !== readout.hidden) fitPicture();
  };

  // The keypad shows while the program waits for a typed value.
  Module.onWantKey = function (on) { $('pave').classList.toggle('montre', on); };
  // The view's button starts from the title screen (640x350), switches the view after it.
  // The program's palette or the high contrast, from the start.
  Module.onMode = function (w, h) {
    if (w > 0) $('vue').textContent = text(h === 350 ? 'commencer' : 'vue');
    Module.highContrast(contrast.getAttribute('aria-pressed') === 'true');
  };
})();
