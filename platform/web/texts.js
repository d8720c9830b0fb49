// The page's own texts, in the browser's language: French, English for any
// other. An element shows the text named by its data-texte (data-texte-label:
// its label); a new text needs a line in each language.
'use strict';
var TEXTS = {
  fr: {
    aide: 'SINOSTRA, composition de trois oscillations : PAS<>PAS fait un pas, CONTINUE avance sans arrêt ' +
          '(bouton droit ou deux doigts : arrêt), R-A-Z efface, QUITTER termine ; une touche change de vue. ' +
          'Sans souris : Tab mène aux commandes à côté de l\'écran, ? ouvre l\'aide clavier.',
    vue: 'Changer de vue', son: 'Son', commencer: 'Commencer', pave: 'Pavé numérique', entree: 'Entrée',
    fin: 'Programme terminé', erreur: 'Programme terminé (erreur {code})', encore: 'Recommencer',
    enregistrer: 'Enregistrer', demo: 'Démonstration : une touche ou un clic pour prendre la main.',
    titre_demo: 'SINOSTRA - démonstration', demo_absente: 'Démonstration introuvable : {url}',
    demo_refusee: 'Démonstration refusée, le programme démarre sans elle : {raison}',
    sans_hors_ligne: 'Pas de hors ligne : le navigateur refuse le service worker ou les données du site.',
    sans_son: 'Pas de son : le navigateur refuse l\'audio.',
    sans_https: 'Pas de son ni de hors ligne : il leur faut une adresse https://, et la page est ouverte en http://.',
    maj: 'Une nouvelle version de SINOSTRA est prête.', recharger: 'Recharger', version: 'Version {v}',
    trop_grand: 'Fichier trop grand : un script a au plus 16 Mio ({nom}).', illisible: 'Fichier illisible : {nom}',
    panne: 'Programme arrêté par une erreur, souvent le manque de mémoire ({raison}).',
    lecons: 'Leçons', lecon: 'Leçon : la légende sous l\'image dit quoi regarder et où en est la leçon.',
    apropos: 'À propos', libre: 'SINOSTRA est un logiciel libre : copiez-le, modifiez-le et redistribuez-le ' +
          'selon la', gpl: 'licence publique générale GNU, version 3 ou ultérieure.',
    hershey: 'Les polices Hershey ont été créées par A. V. Hershey au National Bureau of Standards des ' +
          'États-Unis ; le format de leurs données, par James Hurt, Cognition, Inc., 900 Technology Park ' +
          'Drive, Billerica, MA 01821.',
    unifont: 'La police des légendes des leçons vient de GNU Unifont (Roman Czyborra, Paul Hardy et ' +
          'd\'autres), sous la licence publique générale GNU, version 2 ou ultérieure.',
    ecouter: 'Écouter', ecouter_nom: 'Écouter la courbe de la somme', contraste: 'Contraste',
    contraste_nom: 'Contraste élevé', bref: 'Bref', bref_nom: 'Bref : moins de paroles',
    ann_courbe: 'La courbe de la somme en son : {s} s ; plus elle monte, plus c\'est aigu ; un clic à chaque passage ' +
      'par zéro.', ann_courbe_bref: 'Courbe : {s} s.',
    mesurer: 'Mesurer', donnees: 'Données', lissajous: 'Lissajous', tableau: 'Tableau',
    tableau_titre: 'Tableau des données tracées',
    tableau_legende: 'Un pas tracé par ligne, le plus ancien d\'abord ; t en pas, le reste en px (vide : ' +
      'courbe effacée par un changement de vue).', somme: 'somme',
    tableau_vide: 'Rien n\'est tracé : faites un pas (PAS<>PAS).',
    lien: 'Lien', ouvrir: 'Ouvrir…', lien_nom: 'Lien à copier',
    lien_etat: 'Lien de cet état ({n} caractères)', lien_lecon: 'Lien de la leçon ({n} caractères)',
    lien_copie: 'copié dans le presse-papiers.', lien_selectionne: 'affiché et sélectionné : copiez-le (Ctrl+C).',
    lien_casse: 'Lien de leçon illisible : le programme démarre sans la leçon.',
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
      ['Alt+L, ou Lissajous', 'la figure de deux oscillations à angle droit, à côté de l\'écran ; Alt+Y : une autre paire'],
      ['Alt+C, ou Écouter', 'la courbe de la somme en son (encore : l\'arrêter)'],
      ['Alt+I', 'dire tout l\'état maintenant : le temps, les valeurs, la somme, la lecture de la mesure'],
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
    etat_principal: 'Écran principal, {vue}, {temps}, {run}, {son}.', etat_bref: 'Vue : {vue}, {temps}, {run}.',
    vue_traces: 'les trois courbes', vue_phaseurs: 'le diagramme des phaseurs agrandi',
    temps: 't = {t}', temps_zero: 'temps remis à zéro', run_oui: 'défilement en cours', run_non: 'à l\'arrêt',
    son_oui: 'son activé', son_non: 'son coupé', etat_saisie: 'Saisie en attente : {champ}.',
    etat_osc: 'Oscillation {n} : amplitude {a}, période {p}, phase {ph}°.',
    ann_pas: 'Un pas : t = {t}.', ann_pas_bref: 't = {t}, somme {s} px{sens}.', ann_t_plein: 't = {t}, somme {s} px.', ann_valeurs: 'y1 = {y1} px, y2 = {y2} px, y3 = {y3} px, somme = {s} px{sens}. ' +
      'Angles des vecteurs : {a1}°, {a2}°, {a3}°.', sens: [', en baisse', ', stable', ', en hausse'],
    ann_depart: 'Défilement continu.', ann_arret: 'Défilement arrêté à t = {t}.',
    ann_raz: 'Remise à zéro : courbes effacées, le temps repart de 0.', ann_pris: '{champ} : {v}.',
    ann_refus: '{v} refusé pour {champ} (de {min} à {max}) : la saisie attend une valeur.',
    ann_saisie: 'Saisie {de_champ} : tapez une valeur de {min} à {max}, puis Entrée.',
    de_amplitude: 'de l\'amplitude {n}', de_periode: 'de la période {n}', de_phase: 'de la phase {n}',
    ann_enregistre: 'Fichier enregistré : {nom}.', ann_t: 't = {t}.',
    ecran_aide: 'Les touches vont au programme ; avec un lecteur d\'écran, en mode focus (Orca : Insère+A, ' +
      'NVDA : Insère+Espace).',
    titre_textes: 'QUOREL. LABORATOIRE DE DIDACTIQUE DES SCIENCES PHYSIQUES, EQUIPE ONDES ET VIBRATIONS. ' +
      'QUALITE, USAGES ET OUTILS DE RECHERCHE POUR L\'ENSEIGNEMENT EN LYCEE. Batiment C, allee des Oscillateurs, ' +
      '99000 SAINT-PENDULE.',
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
    demo_refusee: 'Demonstration refused, the program starts without it: {raison}',
    sans_hors_ligne: 'No offline use: the browser refuses the service worker or site data.',
    sans_son: 'No sound: the browser refuses audio.',
    sans_https: 'No sound and no offline use: they need an https:// address, and the page was opened over http://.',
    maj: 'A new version of SINOSTRA is ready.', recharger: 'Reload', version: 'Version {v}',
    trop_grand: 'File too large: a script is at most 16 MiB ({nom}).', illisible: 'File cannot be read: {nom}',
    panne: 'Program stopped by an error, often too little memory ({raison}).',
    lecons: 'Lessons', lecon: 'Lesson: the caption below the picture says what to look at and where the lesson stands.',
    apropos: 'About', libre: 'SINOSTRA is free software: copy it, change it and share it under the',
    gpl: 'GNU General Public License, version 3 or later.',
    hershey: 'The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the U. S. ' +
          'National Bureau of Standards. The format of the Font data in this distribution was originally ' +
          'created by James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821.',
    unifont: 'The font of the lessons\' captions comes from GNU Unifont (Roman Czyborra, Paul Hardy and ' +
          'others), under the GNU General Public License, version 2 or later.',
    ecouter: 'Listen', ecouter_nom: 'Listen to the sum\'s curve', contraste: 'Contrast',
    contraste_nom: 'High contrast', bref: 'Brief', bref_nom: 'Brief: say less',
    ann_courbe: 'The sum\'s curve as sound: {s} s; the higher it goes, the higher the pitch; a click at each ' +
      'zero crossing.', ann_courbe_bref: 'Curve: {s} s.',
    mesurer: 'Measure', donnees: 'Data', lissajous: 'Lissajous', tableau: 'Table',
    tableau_titre: 'Table of the plotted data',
    tableau_legende: 'One plotted step a row, oldest first; t in steps, the rest in px (empty: trace ' +
      'blanked by a view switch).', somme: 'sum',
    tableau_vide: 'Nothing is plotted: make a step (PAS<>PAS).',
    lien: 'Link', ouvrir: 'Open…', lien_nom: 'Link to copy',
    lien_etat: 'Link to this state ({n} characters)', lien_lecon: 'Link to the lesson ({n} characters)',
    lien_copie: 'copied to the clipboard.', lien_selectionne: 'shown and selected: copy it (Ctrl+C).',
    lien_casse: 'Unreadable lesson link: the program starts without the lesson.',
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
      ['Alt+L, or Lissajous', 'the figure of two oscillations at right angles, beside the screen; Alt+Y: another pair'],
      ['Alt+C, or Listen', 'the sum\'s curve as sound (again: stop it)'],
      ['Alt+I', 'say the whole state now: the time, the values, the sum, the measure\'s readout'],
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
    etat_principal: 'Main screen, {vue}, {temps}, {run}, {son}.', etat_bref: 'View: {vue}, {temps}, {run}.',
    vue_traces: 'the three traces', vue_phaseurs: 'the enlarged phasor diagram',
    temps: 't = {t}', temps_zero: 'time reset', run_oui: 'running', run_non: 'stopped',
    son_oui: 'sound on', son_non: 'sound off', etat_saisie: 'Entry waiting: {champ}.',
    etat_osc: 'Oscillation {n}: amplitude {a}, period {p}, phase {ph}°.',
    ann_pas: 'One step: t = {t}.', ann_pas_bref: 't = {t}, sum {s} px{sens}.', ann_t_plein: 't = {t}, sum {s} px.', ann_valeurs: 'y1 = {y1} px, y2 = {y2} px, y3 = {y3} px, sum = {s} px{sens}. ' +
      'Vector angles: {a1}°, {a2}°, {a3}°.', sens: [', falling', ', steady', ', rising'],
    ann_depart: 'Running.', ann_arret: 'Run stopped at t = {t}.',
    ann_raz: 'Reset: plots cleared, time starts again at 0.', ann_pris: '{champ}: {v}.',
    ann_refus: '{v} refused for {champ} ({min} to {max}): the entry waits for a value.',
    ann_saisie: 'Entry {de_champ}: type a value from {min} to {max}, then Enter.',
    de_amplitude: 'of amplitude {n}', de_periode: 'of period {n}', de_phase: 'of phase {n}',
    ann_enregistre: 'File saved: {nom}.', ann_t: 't = {t}.',
    ecran_aide: 'Keys go to the program; with a screen reader, in its focus mode (Orca: Insert+A, ' +
      'NVDA: Insert+Space).',
    titre_textes: 'QUOREL. LABORATOIRE DE DIDACTIQUE DES SCIENCES PHYSIQUES, EQUIPE ONDES ET VIBRATIONS. ' +
      'QUALITE, USAGES ET OUTILS DE RECHERCHE POUR L\'ENSEIGNEMENT EN LYCEE. Batiment C, allee des Oscillateurs, ' +
      '99000 SAINT-PENDULE.',
    ann_saisie_attend: 'An entry is waiting: {champ}. Type its value first.',
    ann_en_cours: 'The run goes on: stop it first.', ann_invalide: 'Type a whole number from {min} to {max}.',
    ann_vue_traces: 'View: the three traces.', ann_vue_phaseurs: 'View: the enlarged phasor diagram.',
    ann_principal: 'Main screen.', ann_son_oui: 'Sound on.', ann_son_non: 'Sound off.',
    ann_fin: 'The program has ended; the Start again button starts it anew.',
    ann_main: 'The demonstration is over: you have the controls.'
  }
};
var LANGUAGE = /^fr\b/i.test(navigator.language || '') ? 'fr' : 'en';
function text(name) { return TEXTS[LANGUAGE][name]; }
// A text with its {name}s replaced by values[name].
function fill(s, values) { return s.replace(/\{(\w+)\}/g, function (m, k) { return values[k]; }); }

document.documentElement.lang = LANGUAGE;
document.querySelectorAll('[data-texte]').forEach(function (e) { e.textContent = text(e.dataset.texte); });
document.querySelectorAll('[data-texte-label]').forEach(function (e) {
  e.setAttribute('aria-label', text(e.dataset.texteLabel));
});
