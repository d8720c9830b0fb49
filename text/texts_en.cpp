// The additions' texts in English, in the order of TextId (text/language.h).
#include "text/language.h"

extern const char* const TEXTS_EN[TEXTS] = {
    "Pause {1} of {2} \xC2\xB7 press a key to go on, Escape to take over",
    "Pauses: {1} of {2} \xC2\xB7 ",
    "press a key or click to take over",
};
