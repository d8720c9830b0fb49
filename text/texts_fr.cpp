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
};
