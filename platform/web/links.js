// Setups and lessons as links. The address's fragment gives the program a
// state (#A1=20&T2=37&P3=90&view=phasor), which it reaches through its own
// entries, or a whole lesson (#lecon= and its text deflated, in base64url),
// which plays as ?demo= does; both work from a file and from any server.
// "Lien" copies the link of the state now (of the lesson, while one plays);
// "Ouvrir..." plays a lesson or session file from the disk; ?embed, for a
// learning platform's frame, keeps the canvas and the panel without the help line.
'use strict';
(function () {
  var $ = function (id) { return document.getElementById(id); };
  var LESSON = 'lecon=';
  var hash = location.hash.slice(1);
  var lessonText = null;           // the text of the lesson playing, for its link
  var taken = null;                // the text the program was handed to play

  if (new URLSearchParams(location.search).has('embed')) document.body.classList.add('cadre');

  function b64url(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function unb64url(s) {
    s = s.replace(/-/g, '+').replace(/_/g, '/');
    return Uint8Array.from(atob(s), function (c) { return c.charCodeAt(0); });
  }
  function through(bytes, stream) {
    return new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer()
      .then(function (b) { return new Uint8Array(b); });
  }
  // A lesson in a link: its comments and blank lines left out (it plays the same), deflated.
  function lessonLink(textOf) {
    var kept = textOf.split(/\r?\n/).filter(function (l) { return !/^\s*(#|$)/.test(l); }).join('\n') + '\n';
    return through(new TextEncoder().encode(kept), new CompressionStream('deflate-raw')).then(function (z) {
      return location.href.replace(/#.*$/, '') + '#' + LESSON + b64url(z);
    });
  }
  Module.lessonLink = lessonLink;

  Module.preRun.push(function () {
    if (Module.demoText) return;             // a lesson chosen otherwise plays
    if (hash.lastIndexOf(LESSON, 0) !== 0) {
      // A fragment that is not good percent-encoding is taken as it stands: its fields are then judged one by one.
      try { hash = decodeURIComponent(hash); } catch (e) { /* as it stands */ }
      if (hash) Module.setupText = hash;
      return;
    }
    Module.addRunDependency('lien');
    Promise.resolve().then(function () {
      return through(unb64url(hash.slice(LESSON.length)), new DecompressionStream('deflate-raw'));
    }).then(function (bytes) { Module.demoText = bytes; }, function () {
      $('aide').textContent = text('lien_casse');
    }).then(function () { Module.removeRunDependency('lien'); });
  });
  // The setup's fields that were left out, one line each, where the help was.
  var printErr = Module.printErr, left = [];
  Module.printErr = function (t) {
    printErr(t);
    if (!/^setup: /.test(t)) return;
    left.push(t.slice(7));
    $('aide').textContent = left.join(' · ');
  };
  // The lesson playing is kept for its link.
  var onDemo = Module.onDemo;
  Module.onDemo = function (on) {
    onDemo(on);
    lessonText = on ? taken : null;
  };
  Module.demoTaken = function (bytes) { taken = new TextDecoder().decode(bytes); };

  // "Lien": to the clipboard, said; where the clipboard is refused, shown selected.
  var shown = $('lien-texte');
  function offer(url, what) {
    shown.value = url;
    var said = fill(text(what), { n: url.length });
    var show = function () {
      shown.hidden = false;
      shown.focus();
      shown.select();
      $('annonce').textContent = said + ' ' + text('lien_selectionne');
    };
    if (!navigator.clipboard) { show(); return; }
    navigator.clipboard.writeText(url).then(function () {
      shown.hidden = true;
      $('annonce').textContent = said + ' ' + text('lien_copie');
    }, show);
  }
  $('lien').addEventListener('click', function () {
    if (lessonText !== null) {
      lessonLink(lessonText).then(function (url) { offer(url, 'lien_lecon'); });
      return;
    }
    if (Module.setupNow) Module.setupNow().then(function (setup) {
      offer(location.href.replace(/#.*$/, '') + '#' + setup, 'lien_etat');
    });
  });

  // "Ouvrir...": a lesson or a session from the disk, played from the start.
  var chooser = $('fichier');
  $('ouvrir').addEventListener('click', function () { chooser.click(); });
  chooser.addEventListener('change', function () {
    var f = chooser.files[0];
    if (!f) return;
    var say = function (name) { $('aide').textContent = fill(text(name), { nom: f.name }); };
    if (f.size > 16 * 1024 * 1024) { say('trop_grand'); return; }
    f.arrayBuffer().then(playDropped, function () { say('illisible'); });
  });
})();
