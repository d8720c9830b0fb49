// The additions' texts in English, in the order of TextId (text/language.h).
#include "text/language.h"

// Holds the English texts that text_in looks up by position, so an entry added, moved or removed
// here needs the same change in TextId and in the French table. Literals with no comma between
// them join into one entry: the six lines of the F1 help are one text. A lost comma would
// therefore merge two texts, shift the later ones and leave the last entry null, which text_in
// would dereference. The numbers in braces follow the caller's order of values, not the order of
// reading: "P{2} − P{1} = {3}" shows the second value first. extern gives the const array external
// linkage, which language.cpp needs.
extern const char* const TEXTS_EN[TEXTS] = {
    "Pause {1} of {2} \xC2\xB7 a key goes on \xC2\xB7 \xE2\x86\x90 \xE2\x86\x92: other pause \xC2\xB7 Escape: take over",
    "Pauses: {1} of {2} \xC2\xB7 ",
    "Escape or the right button to take over",
    "No effect during the lesson: Escape or the right button takes over",
    "End of the lesson \xC2\xB7 you have the controls",
    "SINOSTRA - demonstration (press a key or click to take over)",
    "SINOSTRA - lesson (Escape or the right button to take over)",
    "(cannot be read)",
    "(cannot be played: {1})",
    "The screenshot was not saved.",
    "The data were not saved.",
    "The file dropped on the window cannot be played.",
    "A key or a click closes this message.",
    "Keyboard \xC2\xB7 F1: close this help\n"
    "Tab, Shift+Tab: from one control to the next (yellow ring) \xC2\xB7 Escape: no ring\n"
    "  then the strip below: view, sound, measure, Lissajous, data, lessons\n"
    "Enter, Space: the control in the ring, as a click or its key\n"
    "Line P, A, T: Up, Down: one more, one less \xC2\xB7 Page Up, Page Down: ten\n"
    "  Home, End: its bounds \xC2\xB7 its digits then Enter \xC2\xB7 any other key: the view",
    "Alt+R marker (measure on) \xC2\xB7 Alt+Y its pair \xC2\xB7 Alt+Enter full screen\n"
    "F2: the lessons \xC2\xB7 Alt+P: a pause, while a session is recorded",
    "Lessons \xC2\xB7" " Up, Down: choose \xC2\xB7" " Enter: play it \xC2\xB7" " Escape: close",
    "Lessons: none is installed \xC2\xB7" " Escape: close",
    "View", "Sound", "Measure", "Lissajous", "Data", "Lessons",
    "{1}: {2}", "on", "off", "traces", "phasor",
    "step",
    "steps",
    "Column {1}: t = {2} {3}",
    "Column {1}: nothing plotted there",
    "y1, y2, y3: not on the screen (view switched)",
    "sum = {1} px",
    "({1} truncated, as each y is)",
    "Marker {1}: \xCE\x94t = {2} {3}",
    "Marker {1}: nothing plotted there",
    "Marker {1}: t = {2} {3}; nothing plotted at the cursor",
    "\xCE\x94sum = {1} px",
    "Alt+M: off   \xE2\x86\x90 \xE2\x86\x92: move (Shift: 10)   Alt+R: marker   Alt+D: data",
    "X: y{1}  Y: y{2}  (Alt+Y: another pair)",
    "A point: both amplitudes are zero",
    "A segment on an axis: one amplitude\nis zero",
    "Segment: equal periods,\n\xCE\x94\xCF\x86 = P{2} \xE2\x88\x92 P{1} = {3}\xC2\xB0",
    "Circle: equal periods and amplitudes,\n\xCE\x94\xCF\x86 = P{2} \xE2\x88\x92 P{1} = {3}\xC2\xB0",
    "Ellipse: equal periods,\n\xCE\x94\xCF\x86 = P{2} \xE2\x88\x92 P{1} = {3}\xC2\xB0",
    "At y = 0: half-width / A{1}\n= |sin \xCE\x94\xCF\x86| = {2}",
    "Closed figure: T{1} : T{2} = {3} : {4}\nThe figure's period: {5} steps",
    "T{1} : T{2} = {3} : {4}, no small whole\nnumbers: the figure does not close over\nthe time shown",
};
