#pragma once
// What the page's scripts and the web backend number alike: the kinds of
// input the page queues (web_library.js's push) and the slots of the
// description it reads (Module.describe). The build writes them, with the
// screen's regions and the intents' numbers, into the page's table and the
// web library's (page_table.cpp): no script keeps a copy.

enum WebEvent { EV_POINTER = 1, EV_BUTTON, EV_KEY, EV_SOUND, EV_SHORTCUT, EV_INTENT };

// The description as a row of numbers: the screen, the view, t, the
// amplitudes, periods and phases, a run, the entry waiting, the sound; the
// column plotted last: whether there is one, y1, y2, y3 and the sum, its
// trend, the vectors' angles.
enum DescSlot {
    SLOT_SCREEN,
    SLOT_ZOOM,
    SLOT_T,
    SLOT_MAXI,
    SLOT_PERIODE = SLOT_MAXI + 3,
    SLOT_PHASE = SLOT_PERIODE + 3,
    SLOT_RUNNING = SLOT_PHASE + 3,
    SLOT_ENTRY,
    SLOT_SOUND,
    SLOT_PLOTTED,
    SLOT_Y,
    SLOT_TREND = SLOT_Y + 4,
    SLOT_ANGLE,
    SLOT_COUNT = SLOT_ANGLE + 3
};
