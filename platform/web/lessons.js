// Demonstrations and lessons: the list of lessons beside the page, each
// played from its start with ?demo=; a script dropped on the page; what the
// page says while one plays, and a lesson's caption under the picture.
'use strict';
(function () {
  var $ = function (id) { return document.getElementById(id); };
  var button = $('lecons'), list = $('liste-lecons'), caption = $('legende');
  button.addEventListener('click', function () {
    var open = button.getAttribute('aria-expanded') !== 'true';
    button.setAttribute('aria-expanded', String(open));
    list.hidden = !open;
    if (open && list.firstChild) list.querySelector('button').focus();
  });
  list.addEventListener('keydown', function (e) {
    if (e.key !== 'Escape') return;
    button.click();
    button.focus();
  });
  // The lessons beside the page on a server; the one file carries its own
  // (LESSONS_GZ: their list with their texts, gzipped), played as a dropped file is.
  var listed = typeof LESSONS_GZ === 'string'
    ? new Response(new Blob([Uint8Array.from(atob(LESSONS_GZ), function (c) { return c.charCodeAt(0); })]).stream()
      .pipeThrough(new DecompressionStream('gzip'))).json()
    : /^https?:$/.test(location.protocol) ? fetch('lessons/lessons.json').then(function (r) {
      if (!r.ok) throw new Error(r.status);
      return r.json();
    }) : null;
  if (listed) listed.then(function (all) {
    all.forEach(function (l) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = l[LANGUAGE] || l.fr;
      b.dataset.lecon = l.name;
      b.addEventListener('click', function () {
        if (l.text) playDropped(new TextEncoder().encode(l.text));
        else location.search = '?demo=' + encodeURIComponent('lessons/' + l.name + '.txt');
      });
      var li = document.createElement('li');
      li.appendChild(b);
      list.appendChild(li);
    });
    button.hidden = all.length === 0;
  }, function () { /* a server without the lessons: no list */ });

  // A demonstration to play: a file dropped on the page (the page starts
  // again to play it from the beginning) or ?demo=URL.
  var dropped = takeDroppedDemo();
  var url = new URLSearchParams(location.search).get('demo');
  var missing = null;              // says so where the help was, if the URL gave nothing
  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    var f = e.dataTransfer.files[0];
    if (!f) return;
    var say = function (name) { $('aide').textContent = fill(text(name), { nom: f.name }); };
    if (f.size > 16 * 1024 * 1024) { say('trop_grand'); return; }
    f.arrayBuffer().then(playDropped, function () { say('illisible'); });
  });
  // The script's bytes (see web_take_demo).
  function ready(bytes) { Module.demoText = bytes; }
  // The pause to start it at (?pause=N), once: a later load starts it from its beginning.
  var query = new URLSearchParams(location.search);
  Module.demoPause = Number(query.get('pause')) || 0;
  if (query.has('pause')) {
    query.delete('pause');
    history.replaceState(null, '', '?' + query.toString() + location.hash);
  }
  // Back to an earlier pause: the page loads again, and the program replays
  // the demonstration up to it.
  Module.onAgain = function (pause) {
    if (dropped !== null) keepDropped(dropped);
    var q = new URLSearchParams(location.search);
    q.set('pause', pause);
    location.search = '?' + q.toString();
  };
  Module.preRun.push(function () {
    if (dropped !== null) { ready(dropped); return; }
    if (!url) return;
    Module.addRunDependency('demo');
    fetch(url).then(function (r) {
      if (!r.ok) throw new Error(r.status);
      return r.arrayBuffer();
    }).then(function (b) { ready(new Uint8Array(b)); }, function () {
      // Without its demonstration the program starts as usual.
      ready(new Uint8Array(0));
      missing = fill(text('demo_absente'), { url: url });
    }).then(function () { Module.removeRunDependency('demo'); });
  });
  Module.onDemo = function (on) {
    document.title = on ? text('titre_demo') : 'SINOSTRA';
    $('aide').textContent = on ? text('demo') : missing || text('aide');
  };
  // The caption band's lines: the caption, then where the lesson stands.
  Module.onBand = function (lines) {
    var was = caption.hidden;
    caption.hidden = !lines;
    if (lines) {
      $('aide').textContent = text('lecon');
      // Written only when it changes: each is a live region, said again whenever it is written.
      ['legende-texte', 'legende-etat'].forEach(function (id, i) {
        if ($(id).textContent !== lines[i]) $(id).textContent = lines[i];
      });
    }
    if (was !== caption.hidden) fitPicture();
  };
})();
