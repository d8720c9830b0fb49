#pragma once
// The user's language as one code, and the additions' texts in it: each
// language's catalogue is a file of its own (texts_fr.cpp, texts_en.cpp)
// with a text for each TextId, so that another language is another file.
#include <initializer_list>
#include <string>

enum Lang { LANG_FR, LANG_EN, LANGS };

// The first of LC_ALL, LC_MESSAGES and LANG that is set says the user's
// language, as the C library reads them (the page's runtime sets LANG from
// the browser's language, the Windows program from the interface's unless
// the user set one): French when it starts with "fr", else English.
Lang user_language();

enum TextId {
    TEXT_PAUSED,                  // the caption band at a pause: {1} of {2}
    TEXT_PAUSES,                  // the pauses reached: {1} of {2}
    TEXT_TAKE_OVER,               // what takes over from a lesson
    TEXT_REFUSED,                 // a key or a click did nothing during a lesson
    TEXT_LESSON_ENDED,            // the lesson is over, its last caption stays
    TEXT_TITLE_DEMO,              // the window's title while a demonstration plays
    TEXT_TITLE_LESSON,            // and while a lesson plays
    TEXT_LESSON_UNREADABLE,       // --lessons, in place of a title
    TEXT_LESSON_BROKEN,           // the same: {1} is the error, FILE:LINE: message
    TEXT_SCREENSHOT_NOT_SAVED,    // the window's message when PrintScreen fails,
    TEXT_DATA_NOT_SAVED,          // when Alt+D does,
    TEXT_DROP_NOT_PLAYED,         // when a file dropped on the window cannot be played,
    TEXT_MESSAGE_CLOSES,          // and what closes it
    TEXT_KEYS,                    // the window's keys band (F1): its lines before the additions' keys,
    TEXT_KEYS_MORE,               // and after them
    TEXT_LESSONS_KEYS,            // the first line of its lessons' band (F2)
    TEXT_NO_LESSONS,              // that band when no lesson is installed
    // The names of the functions the ring reaches in its strip under the
    // picture, and of the additions' commands (extras/commands.h).
    TEXT_LABEL_VIEW, TEXT_LABEL_SOUND, TEXT_LABEL_MEASURE, TEXT_LABEL_FIGURE, TEXT_LABEL_DATA, TEXT_LABEL_LESSONS,
    TEXT_ENTRY,                   // a strip entry: {1} its label, {2} its state
    TEXT_ON, TEXT_OFF, TEXT_VIEW_TRACES, TEXT_VIEW_PHASOR,
    // The measure's readout: a time's unit (one step, several), the cursor's
    // column {1} at t = {2} {3} or with nothing plotted there, the view
    // switched, the sum {1} and its truncation from {1}; the marker {1} at
    // Δt = {2} {3}, with nothing plotted there or at the cursor, and the
    // sum's difference {1}; the keys on the band's last line.
    TEXT_STEP, TEXT_STEPS, TEXT_MEAS_COLUMN, TEXT_MEAS_EMPTY, TEXT_MEAS_SWITCHED, TEXT_MEAS_SUM, TEXT_MEAS_TRUNCATED,
    TEXT_MARK_DT, TEXT_MARK_EMPTY, TEXT_MARK_NO_CURSOR, TEXT_MARK_DSUM, TEXT_MEAS_KEYS,
    // The perpendicular figure's lines: the oscillations on x ({1}) and y ({2}),
    // what the figure is (Δφ {3}), where to read it.
    TEXT_FIG_AXES, TEXT_FIG_POINT, TEXT_FIG_AXIS, TEXT_FIG_SEGMENT, TEXT_FIG_CIRCLE, TEXT_FIG_ELLIPSE, TEXT_FIG_READ,
    TEXT_FIG_CLOSED,              // periods in the ratio {3}:{4}, the figure's period {5}
    TEXT_FIG_OPEN,                // periods in the ratio {3}:{4}
    TEXTS
};
// The text of id in lang, each {n} in it replaced by the n-th of values.
std::string text_in(Lang lang, TextId id, std::initializer_list<std::string> values = {});
