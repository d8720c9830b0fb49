// The page: its texts in the browser's language, the canvas and the controls
// around it, and what it hands the program and takes from it.
// The page's own texts, in the browser's language: French, English for any
// other. An element shows the text named by its data-texte (data-texte-label:
// its label); a new text needs a line in each language.
var TEXTES = {
  fr: {
    aide: 'SINOSTRA, composition de trois oscillations : PAS<>PAS fait un pas, CONTINUE avance sans arrêt ' +
          '(bouton droit ou deux doigts : arrêt), R-A-Z efface, QUITTER termine ; une touche change de vue. ' +
          'Sans souris : Tab mène aux commandes à côté de l\'écran, ? ouvre l\'aide clavier.',
    vue: 'Changer de vue', son: 'Son', commencer: 'Commencer', pave: 'Pavé numérique', entree: 'Entrée',
    fin: 'Programme terminé', erreur: 'Programme terminé (erreur {code})', encore: 'Recommencer',
    enregistrer: 'Enregistrer', demo: 'Démonstration : une touche ou un clic pour prendre la main.',
    titre_demo: 'SINOSTRA - démonstration', demo_absente: 'Démonstration introuvable : {url}',
    sans_hors_ligne: 'Pas de hors ligne : le navigateur refuse le service worker ou les données du site.',
    sans_son: 'Pas de son : le navigateur refuse l\'audio.',
    trop_grand: 'Fichier trop grand : un script a au plus 16 Mio ({nom}).', illisible: 'Fichier illisible : {nom}',
    panne: 'Programme arrêté par une erreur, souvent le manque de mémoire ({raison}).',
    lecons: 'Leçons', lecon: 'Leçon : la légende sous l\'image dit quoi regarder et où en est la leçon.',
    prendre: 'Échap ou le bouton droit pour prendre la main',
    pauses: 'Pauses : {n} sur {N}',
    pause: 'Pause {n} sur {N} · une touche : la suite · ← → : autre pause · Échap : la main',
    refus: 'Sans effet pendant la leçon : Échap ou le bouton droit pour prendre la main',
    fin_lecon: 'Fin de la leçon · vous avez la main',
    apropos: 'À propos', libre: 'SINOSTRA est un logiciel libre : copiez-le, modifiez-le et redistribuez-le ' +
          'selon la', gpl: 'licence publique générale GNU, version 3 ou ultérieure.',
    hershey: 'Les polices Hershey ont été créées par A. V. Hershey au National Bureau of Standards des ' +
          'États-Unis ; le format de leurs données, par James Hurt, Cognition, Inc., 900 Technology Park ' +
          'Drive, Billerica, MA 01821.',
    unifont: 'La police des légendes des leçons vient de GNU Unifont (Roman Czyborra, Paul Hardy et ' +
          'd\'autres), sous la licence publique générale GNU, version 2 ou ultérieure.',
    mesurer: 'Mesurer', donnees: 'Données',
    // The keyboard panel and what is said to screen readers.
    touches: 'Aide clavier (?)', touches_titre: 'Aide clavier', fermer: 'Fermer', commandes: 'Commandes',
    parametres: 'Paramètres des trois oscillations', a_court: 'A', t_court: 'T', p_court: 'P',
    amplitude: 'Amplitude', periode: 'Période', phase: 'Phase', champ: '{grandeur} {n}',
    pas: 'PAS<>PAS', continue: 'CONTINUE', raz: 'R-A-Z', quitter: 'QUITTER', arreter: 'Arrêter',
    pas_nom: 'PAS<>PAS, un pas de temps', continue_nom: 'CONTINUE, avancer sans arrêt',
    raz_nom: 'R-A-Z, effacer les courbes', quitter_nom: 'QUITTER, terminer le programme',
    arreter_nom: 'Arrêter le défilement', ecran_nom: 'Écran de SINOSTRA',
    liste_touches: [
      ['Tab, Maj+Tab', 'passer d\'une commande à l\'autre : l\'aide, l\'écran, les boutons, les paramètres'],
      ['Entrée, Espace', 'actionner le bouton qui a le focus'],
      ['Flèche haut, flèche bas', 'un paramètre : une unité de plus ou de moins (avec Maj : dix)'],
      ['Page préc., Page suiv.', 'un paramètre : dix de plus ou de moins'],
      ['Début, Fin', 'un paramètre : sa plus petite ou sa plus grande valeur'],
      ['chiffres puis Entrée', 'un paramètre : la valeur tapée ; hors limites, le programme la refuse ' +
        'et attend une valeur juste (une saisie ne s\'annule pas)'],
      ['Échap', 'un paramètre : revenir à sa valeur ; cette aide ou la liste des leçons : la fermer'],
      ['une touche sur l\'écran', 'changer de vue, comme au programme ; chiffres et Entrée : la saisie en attente'],
      ['Alt+M, ou Mesurer', 'la mesure : un curseur sur les courbes et sa lecture au-dessus de l\'écran'],
      ['Flèche gauche, flèche droite sur l\'écran', 'la mesure : le curseur d\'une colonne (avec Maj : dix)'],
      ['Alt+R sur l\'écran', 'la mesure : un repère au curseur (encore : l\'ôter)'],
      ['Alt+D, ou Données', 'enregistrer les courbes en CSV'],
      ['Leçons, puis Entrée sur un titre', 'jouer une leçon depuis son début, sa légende sous l\'écran'],
      ['Échap sur l\'écran pendant une leçon', 'prendre la main (les autres touches sont sans effet)'],
      ['une touche sur l\'écran à une pause', 'continuer la leçon'],
      ['Flèche gauche, flèche droite (Page préc., Page suiv.) à une pause', 'la pause précédente, la suivante'],
      ['?', 'cette aide (ailleurs que sur l\'écran)']
    ],
    etat_titre: 'Écran titre. Une touche, ou le bouton Commencer, mène à l\'écran principal.',
    etat_principal: 'Écran principal, {vue}, {temps}, {run}, {son}.',
    vue_traces: 'les trois courbes', vue_phaseurs: 'le diagramme des phaseurs agrandi',
    temps: 't = {t}', temps_zero: 'temps remis à zéro', run_oui: 'défilement en cours', run_non: 'à l\'arrêt',
    son_oui: 'son activé', son_non: 'son coupé', etat_saisie: 'Saisie en attente : {champ}.',
    etat_osc: 'Oscillation {n} : amplitude {a}, période {p}, phase {ph}°.',
    res_nulle: 'Les trois amplitudes sont nulles : la somme est nulle.',
    res_egale: 'Somme : une oscillation de période {p}, d\'amplitude {a} et de phase {ph}°.',
    res_battements: 'Deux périodes, {p1} et {p2} : la somme bat, avec des battements de période {b} ; ' +
      'son amplitude varie de {min} à {max}.',
    res_trois: 'Trois périodes différentes, {p1}, {p2} et {p3} : la somme n\'est pas une oscillation simple.',
    ann_pas: 'Un pas : t = {t}.', ann_depart: 'Défilement continu.', ann_arret: 'Défilement arrêté à t = {t}.',
    ann_raz: 'Remise à zéro : courbes effacées, le temps repart de 0.', ann_pris: '{champ} : {v}.',
    ann_refus: '{v} refusé pour {champ} (de {min} à {max}) : la saisie attend une valeur.',
    ann_saisie: 'Saisie de {champ} : tapez une valeur de {min} à {max}, puis Entrée.',
    ann_saisie_attend: 'Une saisie attend : {champ}. Tapez d\'abord sa valeur.',
    ann_en_cours: 'Le défilement continue : arrêtez-le d\'abord.', ann_invalide: 'Tapez un nombre entier de {min} à {max}.',
    ann_vue_traces: 'Vue : les trois courbes.', ann_vue_phaseurs: 'Vue : le diagramme des phaseurs agrandi.',
    ann_principal: 'Écran principal.', ann_son_oui: 'Son activé.', ann_son_non: 'Son coupé.',
    ann_fin: 'Fin du programme ; le bouton Recommencer le relance.',
    ann_main: 'Fin de la démonstration : vous avez la main.'
  },
  en: {
    aide: 'SINOSTRA, composition of three oscillations: PAS<>PAS makes one step, CONTINUE runs on ' +
          '(right button or two fingers: stop), R-A-Z clears, QUITTER ends; any key switches the view. ' +
          'Without a mouse: Tab leads to the controls beside the screen, ? opens the keyboard help.',
    vue: 'Change view', son: 'Sound', commencer: 'Start', pave: 'Keypad', entree: 'Enter',
    fin: 'Program ended', erreur: 'Program ended (error {code})', encore: 'Start again',
    enregistrer: 'Record', demo: 'Demonstration: press a key or click to take over.',
    titre_demo: 'SINOSTRA - demonstration', demo_absente: 'Demonstration not found: {url}',
    sans_hors_ligne: 'No offline use: the browser refuses the service worker or site data.',
    sans_son: 'No sound: the browser refuses audio.',
    trop_grand: 'File too large: a script is at most 16 MiB ({nom}).', illisible: 'File cannot be read: {nom}',
    panne: 'Program stopped by an error, often too little memory ({raison}).',
    lecons: 'Lessons', lecon: 'Lesson: the caption below the picture says what to look at and where the lesson stands.',
    prendre: 'Escape or the right button to take over',
    pauses: 'Pauses: {n} of {N}',
    pause: 'Pause {n} of {N} · a key goes on · ← →: other pause · Escape: take over',
    refus: 'No effect during the lesson: Escape or the right button takes over',
    fin_lecon: 'End of the lesson · you have the controls',
    apropos: 'About', libre: 'SINOSTRA is free software: copy it, change it and share it under the',
    gpl: 'GNU General Public License, version 3 or later.',
    hershey: 'The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the U. S. ' +
          'National Bureau of Standards. The format of the Font data in this distribution was originally ' +
          'created by James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821.',
    unifont: 'The font of the lessons\' captions comes from GNU Unifont (Roman Czyborra, Paul Hardy and ' +
          'others), under the GNU General Public License, version 2 or later.',
    mesurer: 'Measure', donnees: 'Data',
    touches: 'Keyboard help (?)', touches_titre: 'Keyboard help', fermer: 'Close', commandes: 'Controls',
    parametres: 'Parameters of the three oscillations', a_court: 'A', t_court: 'T', p_court: 'P',
    amplitude: 'Amplitude', periode: 'Period', phase: 'Phase', champ: '{grandeur} {n}',
    pas: 'PAS<>PAS', continue: 'CONTINUE', raz: 'R-A-Z', quitter: 'QUITTER', arreter: 'Stop',
    pas_nom: 'PAS<>PAS, one time step', continue_nom: 'CONTINUE, run on',
    raz_nom: 'R-A-Z, clear the plots', quitter_nom: 'QUITTER, end the program',
    arreter_nom: 'Stop the run', ecran_nom: 'SINOSTRA screen',
    liste_touches: [
      ['Tab, Shift+Tab', 'move from one control to the next: the help, the screen, the buttons, the parameters'],
      ['Enter, Space', 'press the button that has the focus'],
      ['Up arrow, Down arrow', 'a parameter: one unit more or less (with Shift: ten)'],
      ['Page Up, Page Down', 'a parameter: ten more or less'],
      ['Home, End', 'a parameter: its smallest or its largest value'],
      ['digits then Enter', 'a parameter: the value typed; out of range, the program refuses it ' +
        'and waits for a right one (an entry cannot be cancelled)'],
      ['Escape', 'a parameter: back to its value; this help or the list of lessons: close it'],
      ['any key on the screen', 'switch the view, as in the program; digits and Enter: the entry waiting'],
      ['Alt+M, or Measure', 'the measure: a cursor on the plots and its readout above the screen'],
      ['Left arrow, Right arrow on the screen', 'the measure: the cursor one column on (with Shift: ten)'],
      ['Alt+R on the screen', 'the measure: a marker at the cursor (again: take it away)'],
      ['Alt+D, or Data', 'save the plots as CSV'],
      ['Lessons, then Enter on a title', 'play a lesson from its start, its caption under the screen'],
      ['Escape on the screen during a lesson', 'take over (other keys do nothing)'],
      ['any key on the screen at a pause', 'go on with the lesson'],
      ['Left arrow, Right arrow (Page Up, Page Down) at a pause', 'the previous pause, the next'],
      ['?', 'this help (anywhere but on the screen)']
    ],
    etat_titre: 'Title screen. A key, or the Start button, leads to the main screen.',
    etat_principal: 'Main screen, {vue}, {temps}, {run}, {son}.',
    vue_traces: 'the three traces', vue_phaseurs: 'the enlarged phasor diagram',
    temps: 't = {t}', temps_zero: 'time reset', run_oui: 'running', run_non: 'stopped',
    son_oui: 'sound on', son_non: 'sound off', etat_saisie: 'Entry waiting: {champ}.',
    etat_osc: 'Oscillation {n}: amplitude {a}, period {p}, phase {ph}°.',
    res_nulle: 'All three amplitudes are zero: the sum is zero.',
    res_egale: 'Sum: one oscillation of period {p}, amplitude {a} and phase {ph}°.',
    res_battements: 'Two periods, {p1} and {p2}: the sum beats, with beats of period {b}; ' +
      'its amplitude varies from {min} to {max}.',
    res_trois: 'Three different periods, {p1}, {p2} and {p3}: the sum is not a simple oscillation.',
    ann_pas: 'One step: t = {t}.', ann_depart: 'Running.', ann_arret: 'Run stopped at t = {t}.',
    ann_raz: 'Reset: plots cleared, time starts again at 0.', ann_pris: '{champ}: {v}.',
    ann_refus: '{v} refused for {champ} ({min} to {max}): the entry waits for a value.',
    ann_saisie: 'Entry of {champ}: type a value from {min} to {max}, then Enter.',
    ann_saisie_attend: 'An entry is waiting: {champ}. Type its value first.',
    ann_en_cours: 'The run goes on: stop it first.', ann_invalide: 'Type a whole number from {min} to {max}.',
    ann_vue_traces: 'View: the three traces.', ann_vue_phaseurs: 'View: the enlarged phasor diagram.',
    ann_principal: 'Main screen.', ann_son_oui: 'Sound on.', ann_son_non: 'Sound off.',
    ann_fin: 'The program has ended; the Start again button starts it anew.',
    ann_main: 'The demonstration is over: you have the controls.'
  }
};
var LANGUE = /^fr\b/i.test(navigator.language || '') ? 'fr' : 'en';
function texte(nom) { return TEXTES[LANGUE][nom]; }
document.documentElement.lang = LANGUE;
document.querySelectorAll('[data-texte]').forEach(function (e) { e.textContent = texte(e.dataset.texte); });
document.querySelectorAll('[data-texte-label]').forEach(function (e) {
  e.setAttribute('aria-label', texte(e.dataset.texteLabel));
});

// Installed or visited once, the page works offline: the service worker keeps its files.
keepOffline(function () { featureLost(texte('sans_hors_ligne')); });

var ecran = document.getElementById('ecran');
var scene = document.getElementById('scene');
var cote = document.getElementById('cote');
var pave = document.getElementById('pave');
var vue = document.getElementById('vue');
var legende = document.getElementById('legende');

// Both modes fill the largest 4:3 picture that fits beside (or above) the buttons.
var COTE_L = 180 + 10 + 6, COTE_H = 250 + 10 + 6, MARGE = 8;
function mise_en_page() {
  var w = window.innerWidth - 2 * MARGE;
  var h = window.innerHeight - document.getElementById('tete').offsetHeight -
    document.getElementById('pertes').offsetHeight - document.getElementById('lecture').offsetHeight - 2 * MARGE -
    (legende.hidden ? 0 : legende.offsetHeight + 4);
  var a_cote = Math.min((w - COTE_L) / 4, h / 3);
  var dessous = Math.min(w / 4, (h - COTE_H) / 3);
  var u = Math.max(1, Math.max(a_cote, dessous));
  scene.classList.toggle('dessous', dessous > a_cote);
  var largeur = Math.floor(4 * u);
  ecran.style.width = largeur + 'px';
  ecran.style.height = Math.floor(largeur * 3 / 4) + 'px';
  document.getElementById('fin').style.height = ecran.style.height;
  cote.style.maxHeight = dessous > a_cote ? '' : document.getElementById('image').offsetHeight + 10 + 'px';
}
window.addEventListener('resize', mise_en_page);
mise_en_page();

// The page's buttons type the program's own keys; a pointer's click leaves the focus on the canvas.
document.querySelectorAll('button[data-key]').forEach(function (b) {
  b.addEventListener('mousedown', function (e) { e.preventDefault(); });
  b.addEventListener('click', function (e) {
    if (Module.sendKey) Module.sendKey(Number(b.dataset.key));
    if (e.detail) ecran.focus();
  });
});
document.getElementById('encore').addEventListener('click', function () { location.reload(); });

// The lessons beside the page, each played from its start with ?demo=.
var lecons = document.getElementById('lecons');
var liste = document.getElementById('liste-lecons');
lecons.addEventListener('click', function () {
  var ouvert = lecons.getAttribute('aria-expanded') !== 'true';
  lecons.setAttribute('aria-expanded', String(ouvert));
  liste.hidden = !ouvert;
  if (ouvert && liste.firstChild) liste.querySelector('button').focus();
});
liste.addEventListener('keydown', function (e) {
  if (e.key !== 'Escape') return;
  lecons.click();
  lecons.focus();
});
// Opened from disk, as one file, the page has no lessons beside it.
if (/^https?:$/.test(location.protocol)) fetch('lessons/lessons.json').then(function (r) {
  if (!r.ok) throw new Error(r.status);
  return r.json();
}).then(function (toutes) {
  toutes.forEach(function (l) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = l[LANGUE] || l.fr;
    b.dataset.lecon = l.name;
    b.addEventListener('click', function () {
      location.search = '?demo=' + encodeURIComponent('lessons/' + l.name + '.txt');
    });
    var li = document.createElement('li');
    li.appendChild(b);
    liste.appendChild(li);
  });
  lecons.hidden = toutes.length === 0;
}, function () { /* a server without the lessons: no list */ });

// The sound's button is the user's gesture that lets the page play audio.
var son = document.getElementById('son');
son.addEventListener('mousedown', function (e) { e.preventDefault(); });
son.addEventListener('click', function (e) {
  if (!Module.toggleSound) return;
  son.setAttribute('aria-pressed', String(son.getAttribute('aria-pressed') !== 'true'));
  Module.toggleSound();
  if (e.detail) ecran.focus();
});

// The session is always recorded, in the page's own memory; "Enregistrer"
// gives it as a file, to replay with --script or play with --play or here.
document.getElementById('enregistrer').addEventListener('click', function (e) {
  if (Module._web_record_download) Module._web_record_download();
  if (e.detail) ecran.focus();
});

// The measure: its button says whether it is on; its readout shows above the picture.
var mesurer = document.getElementById('mesurer'), lecture = document.getElementById('lecture');
mesurer.addEventListener('mousedown', function (e) { e.preventDefault(); });
mesurer.addEventListener('click', function (e) {
  if (Module.measureKey) Module.measureKey(0);
  if (e.detail) ecran.focus();
});
document.getElementById('donnees').addEventListener('click', function (e) {
  if (Module.downloadData) Module.downloadData();
  if (e.detail) ecran.focus();
});

// A demonstration to play: a file dropped on the page (the page starts
// again to play it from the beginning) or ?demo=URL.
var depose = takeDroppedDemo();
var demo_url = new URLSearchParams(location.search).get('demo');
// The pause to start the demonstration at, once: a later drop or reload starts it from the beginning.
var demo_pause = Number(new URLSearchParams(location.search).get('pause')) || 0;
if (demo_pause) {
  var sans_pause = new URLSearchParams(location.search);
  sans_pause.delete('pause');
  history.replaceState(null, '', '?' + sans_pause.toString() + location.hash);
}
document.addEventListener('dragover', function (e) { e.preventDefault(); });
document.addEventListener('drop', function (e) {
  e.preventDefault();
  var f = e.dataTransfer.files[0];
  if (!f) return;
  var dit = function (nom) { document.getElementById('aide').textContent = texte(nom).replace('{nom}', f.name); };
  if (f.size > 16 * 1024 * 1024) { dit('trop_grand'); return; }
  f.text().then(playDropped, function () { dit('illisible'); });
});
var demo_manque = null;            // says so where the help was, if the URL gave nothing
function demo_prete(texte_demo) { Module.demoText = texte_demo; }

function fin(message) {
  document.getElementById('fin-texte').textContent = message;
  document.body.classList.add('fini');
  document.getElementById('fin').style.width = ecran.style.width;
}
// The program stopped without ending: a memory it could not have, or a fault.
function panne(raison) { fin(texte('panne').replace('{raison}', raison)); }
var Module = {
  canvas: ecran,
  preRun: [function () {
    if (depose !== null) { demo_prete(depose); return; }
    if (!demo_url) return;
    Module.addRunDependency('demo');
    fetch(demo_url).then(function (r) {
      if (!r.ok) throw new Error(r.status);
      return r.text();
    }).then(demo_prete, function () {
      // Without its demonstration the program starts as usual.
      demo_prete('');
      demo_manque = texte('demo_absente').replace('{url}', demo_url);
    }).then(function () { Module.removeRunDependency('demo'); });
  }],
  onDemo: function (on) {
    document.title = on ? texte('titre_demo') : 'SINOSTRA';
    document.getElementById('aide').textContent = on ? texte('demo') : demo_manque || texte('aide');
  },
  french: LANGUE === 'fr',
  // The caption band: the caption, then where the lesson stands.
  onBand: function (b) {
    var etait = legende.hidden;
    legende.hidden = !b;
    if (b) {
      document.getElementById('aide').textContent = texte('lecon');
      document.getElementById('legende-texte').textContent = b.caption;
      var n = { '{n}': b.pause, '{N}': b.pauses };
      var dit = function (nom) { return texte(nom).replace(/\{[nN]\}/g, function (k) { return n[k]; }); };
      document.getElementById('legende-etat').textContent = b.ended ? texte('fin_lecon') : b.paused ? dit('pause') :
        b.refused ? texte('refus') : (b.pauses ? dit('pauses') + ' · ' : '') + texte('prendre');
    }
    if (etait !== legende.hidden) mise_en_page();
  },
  // Back to an earlier pause: the page loads again and replays the demonstration up to it.
  onAgain: function (pause) {
    var q = new URLSearchParams(location.search);
    q.set('pause', pause);
    if (depose !== null) window.name = DEMO_MARK + depose;
    location.search = '?' + q.toString();
  },
  demoPause: demo_pause,
  onWantKey: function (on) { pave.classList.toggle('montre', on); },
  onSound: function (on) { son.setAttribute('aria-pressed', String(on)); },
  onLost: function (quoi) { featureLost(texte('sans_' + quoi)); },
  onReadout: function (text) {
    mesurer.setAttribute('aria-pressed', String(text !== null));
    var was = lecture.hidden;
    lecture.hidden = text === null;
    lecture.textContent = text || '';
    if (was !== lecture.hidden) mise_en_page();
  },
  onMode: function (w, h) { if (w > 0) vue.textContent = texte(h === 350 ? 'commencer' : 'vue'); },
  onExit: function (code) {
    fin(code === 0 ? texte('fin') : texte('erreur').replace('{code}', code));
  },
  onAbort: function (quoi) { panne(quoi); },
  print: function (t) { console.log(t); },
  printErr: function (t) {
    console.error(t);
    // A demonstration that is not a script: why, where the help was.
    if (/^demo:\d+: /.test(t)) document.getElementById('aide').textContent = t;
  }
};
// The end of the program unwinds its stack with an exception of the runtime's own.
window.addEventListener('unhandledrejection', function (e) {
  if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
  if (e.reason instanceof WebAssembly.RuntimeError) panne(e.reason.message);
});
window.addEventListener('error', function (e) {
  if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
  if (e.error instanceof WebAssembly.RuntimeError) panne(e.error.message);
});
