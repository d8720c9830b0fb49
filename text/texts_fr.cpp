// The additions' texts in French, in the order of TextId (text/language.h).
#include "text/language.h"

// Holds the French texts at the same positions as the English ones, with the same numbers in
// braces, since callers pass one list of values whatever the language. "pas" stands twice because
// singular and plural are separate entries. Accented letters are UTF-8 bytes written as hex
// escapes, and such an escape takes in every hex digit that follows. The literal is therefore
// closed and reopened before a letter from a to f or a digit: in "\x89" "chap" the c would
// otherwise join the escape, while "\xA9t" needs no break. These breaks have no comma, so the
// pieces remain one entry.
extern const char* const TEXTS_FR[TEXTS] = {
    "Pause {1} sur {2} \xC2\xB7 une touche : la suite \xC2\xB7 \xE2\x86\x90 \xE2\x86\x92 : autre pause \xC2\xB7 \xC3\x89" "chap : la main",
    "Pauses : {1} sur {2} \xC2\xB7 ",
    "\xC3\x89" "chap ou le bouton droit pour prendre la main",
    "Sans effet pendant la le\xC3\xA7on : \xC3\x89" "chap ou le bouton droit pour prendre la main",
    "Fin de la le\xC3\xA7on \xC2\xB7 vous avez la main",
    "SINOSTRA - d\xC3\xA9monstration (une touche ou un clic pour prendre la main)",
    "SINOSTRA - le\xC3\xA7on (\xC3\x89" "chap ou le bouton droit pour prendre la main)",
    "(illisible)",
    "(ne peut pas \xC3\xAAtre jou\xC3\xA9" "e : {1})",
    "La capture d'\xC3\xA9" "cran n'a pas \xC3\xA9t\xC3\xA9 enregistr\xC3\xA9" "e.",
    "Les donn\xC3\xA9" "es n'ont pas \xC3\xA9t\xC3\xA9 enregistr\xC3\xA9" "es.",
    "Le fichier d\xC3\xA9pos\xC3\xA9 sur la fen\xC3\xAAtre ne peut pas \xC3\xAAtre jou\xC3\xA9.",
    "Une touche ou un clic ferme ce message.",
    "Clavier \xC2\xB7 F1 : fermer cette aide\n"
    "Tab, Maj+Tab : d'une commande \xC3\xA0 l'autre (cadre jaune) \xC2\xB7 \xC3\x89" "chap : sans cadre\n"
    "  puis la bande du bas : vue, son, mesure, Lissajous, donn\xC3\xA9" "es, le\xC3\xA7ons\n"
    "Entr\xC3\xA9" "e, Espace : la commande encadr\xC3\xA9" "e, comme un clic ou sa touche\n"
    "Ligne P, A, T : haut, bas : un de plus, de moins \xC2\xB7 Pg pr\xC3\xA9" "c., Pg suiv. : dix\n"
    "  D\xC3\xA9" "but, Fin : ses bornes \xC2\xB7 ses chiffres puis Entr\xC3\xA9" "e \xC2\xB7 autre touche : la vue",
    "Alt+R rep\xC3\xA8re (mesure active) \xC2\xB7 Alt+Y sa paire \xC2\xB7 Alt+Entr\xC3\xA9" "e plein \xC3\xA9" "cran\n"
    "F2 : les le\xC3\xA7ons \xC2\xB7 Alt+P : une pause, pendant un enregistrement",
    "Le\xC3\xA7" "ons \xC2\xB7" " haut, bas : choisir \xC2\xB7" " Entr\xC3\xA9" "e : la jouer \xC2\xB7" " \xC3\x89" "chap : fermer",
    "Le\xC3\xA7" "ons : aucune n'est install\xC3\xA9" "e \xC2\xB7" " \xC3\x89" "chap : fermer",
    "Vue", "Son", "Mesure", "Lissajous", "Donn\xC3\xA9" "es", "Le\xC3\xA7ons",
    "{1} : {2}", "oui", "non", "courbes", "Fresnel",
    "pas",
    "pas",
    "Colonne {1} : t = {2} {3}",
    "Colonne {1} : rien n'y est trac\xC3\xA9",
    "y1, y2, y3 : pas \xC3\xA0 l'\xC3\xA9" "cran (changement de vue)",
    "somme = {1} px",
    "(troncature de {1}, comme chaque y)",
    "Rep\xC3\xA8re {1} : \xCE\x94t = {2} {3}",
    "Rep\xC3\xA8re {1} : rien n'y est trac\xC3\xA9",
    "Rep\xC3\xA8re {1} : t = {2} {3} ; rien n'est trac\xC3\xA9 au curseur",
    "\xCE\x94somme = {1} px",
    "Alt+M : fin   \xE2\x86\x90 \xE2\x86\x92 : d\xC3\xA9placer (Maj : 10)   Alt+R : rep\xC3\xA8re   Alt+D : donn\xC3\xA9" "es",
    "X : y{1}  Y : y{2}  (Alt+Y : autre paire)",
    "Un point : les deux amplitudes sont nulles",
    "Un segment sur un axe : une amplitude\nest nulle",
    "Segment : p\xC3\xA9riodes \xC3\xA9gales,\n\xCE\x94\xCF\x86 = P{2} \xE2\x88\x92 P{1} = {3}\xC2\xB0",
    "Cercle : p\xC3\xA9riodes et amplitudes \xC3\xA9gales,\n\xCE\x94\xCF\x86 = P{2} \xE2\x88\x92 P{1} = {3}\xC2\xB0",
    "Ellipse : p\xC3\xA9riodes \xC3\xA9gales,\n\xCE\x94\xCF\x86 = P{2} \xE2\x88\x92 P{1} = {3}\xC2\xB0",
    "\xC3\x80 y = 0 : demi-largeur / A{1}\n= |sin \xCE\x94\xCF\x86| = {2}",
    "Figure ferm\xC3\xA9" "e : T{1} : T{2} = {3} : {4}\nP\xC3\xA9riode de la figure : {5} pas",
    "T{1} : T{2} = {3} : {4}, pas de petits entiers :\nla figure ne se ferme pas sur le temps\naffich\xC3\xA9",
};
