// The additions' texts in French, in the order of TextId (text/language.h).
#include "text/language.h"

extern const char* const TEXTS_FR[TEXTS] = {
    "Pause {1} sur {2} \xC2\xB7 une touche pour continuer, \xC3\x89" "chap pour prendre la main",
    "Pauses : {1} sur {2} \xC2\xB7 ",
    "une touche ou un clic pour prendre la main",
};
