// The additions' texts in French, in the order of TextId (text/language.h).
#include "text/language.h"

extern const char* const TEXTS_FR[TEXTS] = {
    "Pause {1} sur {2} \xC2\xB7 une touche : la suite \xC2\xB7 \xE2\x86\x90 \xE2\x86\x92 : autre pause \xC2\xB7 \xC3\x89" "chap : la main",
    "Pauses : {1} sur {2} \xC2\xB7 ",
    "\xC3\x89" "chap ou le bouton droit pour prendre la main",
    "Sans effet pendant la le\xC3\xA7on : \xC3\x89" "chap ou le bouton droit pour prendre la main",
    "Fin de la le\xC3\xA7on \xC2\xB7 vous avez la main",
    "SINOSTRA - d\xC3\xA9monstration (une touche ou un clic pour prendre la main)",
    "SINOSTRA - le\xC3\xA7on (\xC3\x89" "chap ou le bouton droit pour prendre la main)",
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
