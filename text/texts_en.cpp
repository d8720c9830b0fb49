// The additions' texts in English, in the order of TextId (text/language.h).
#include "text/language.h"

extern const char* const TEXTS_EN[TEXTS] = {
    "Pause {1} of {2} \xC2\xB7 press a key to go on, Escape to take over",
    "Pauses: {1} of {2} \xC2\xB7 ",
    "press a key or click to take over",
    "(cannot be read)",
    "(cannot be played: {1})",
    "The screenshot was not saved.",
    "The data were not saved.",
    "A key or a click closes this message.",
};
