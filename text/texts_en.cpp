// The additions' texts in English, in the order of TextId (text/language.h).
#include "text/language.h"

extern const char* const TEXTS_EN[TEXTS] = {
    "Pause {1} of {2} \xC2\xB7 a key goes on \xC2\xB7 \xE2\x86\x90 \xE2\x86\x92: other pause \xC2\xB7 Escape: take over",
    "Pauses: {1} of {2} \xC2\xB7 ",
    "Escape or the right button to take over",
    "No effect during the lesson: Escape or the right button takes over",
    "End of the lesson \xC2\xB7 you have the controls",
    "SINOSTRA - demonstration (press a key or click to take over)",
    "SINOSTRA - lesson (Escape or the right button to take over)",
};
