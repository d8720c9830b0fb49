#pragma once
// The measuring cursor: a column of the plots read from the history that
// drew it (model/history.h), a marker for differences, what the theory says
// there, and the vectors of that instant over the phasor diagrams. It gives
// the backends two layers, an overlay and a band to show over and under the
// picture (platform.h); the program's own pixels are never touched. Off, it
// costs one test a presented frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "text/language.h"

constexpr int BAND_LINES = 6;     // lines of the band: the readout's, then its keys
constexpr int BAND_PITCH = 9;     // rows from one line of the 8x8 font to the next
constexpr int BAND_H = 3 + BAND_LINES * BAND_PITCH + 1;

// The measure's colours: 0 is none (the picture shows through).
constexpr int MEASURE_COLOURS = 9;
constexpr uint8_t MEASURE_RGB[MEASURE_COLOURS][3] = {
    // Dark enough to stand out 3:1 from the screen's grey, in the traces' hues.
    {0, 0, 0},       {150, 0, 150},   {0, 90, 110},    // none, the cursor, the marker
    {160, 0, 0},     {0, 100, 0},     {40, 60, 220},   // the vectors of y1, y2, y3 at the cursor's instant
    {110, 70, 0},                                      // their resultant
    {30, 30, 30},    {235, 235, 235},                  // the band's paper and ink
};

// What the overlay and the readout were last made from.
struct MeasureSeen {
    bool on;                      // and the main screen is up
    int col, mark, zoom;
    long col_step, mark_step;     // the columns' values: a new step there changes them
    bool col_shown, mark_shown;
    bool col_traces, mark_traces;
    bool operator==(const MeasureSeen&) const = default;
};

struct MeasureState {
    bool on;
    int col;                      // the cursor's plot column, 0..399
    int mark = -1;                // the marker's, -1 when there is none
    int px, py;                   // the pointer when the cursor last looked: it follows a move only
    Lang lang;                    // the readout's language, from the locale when the measure comes on
    MeasureSeen seen;
    long changes;                 // the readout's changes
    std::vector<uint8_t> over;    // the overlay, 640x480, made when first needed
    std::vector<uint8_t> band;    // PLAT_BAND_W x BAND_H
    std::string text;             // the readout's lines
    PlatRect boxes[4];            // where the overlay has ink
    int nboxes;
};
extern MeasureState meas;

void measure_reset();
// Before a frame is presented: the cursor follows the pointer over the
// plots, and what changed is drawn again and marked changed.
void measure_update();
// The overlay and the band with the readout, into out (room for at least
// two); none while off. Returns how many.
int measure_layers(PlatLayer* out, int room);
// The readout's lines (the cursor, the marker, the theory), empty while off.
std::string measure_readout();

// The measuring cursor's command (extras/commands.h), as a script gives it:
// on, off, the cursor at a plot column (0..399), the marker set at the
// cursor or taken away; in the order of the command's words.
enum { MEASURE_OFF, MEASURE_ON, MEASURE_AT, MEASURE_MARK, MEASURE_UNMARK };
void ev_measure(int op, int column);
// Its keys in a window or a page, and what one does now (ev_shortcut).
enum { MEASURE_KEY_TOGGLE, MEASURE_KEY_LEFT, MEASURE_KEY_RIGHT, MEASURE_KEY_LEFT10, MEASURE_KEY_RIGHT10,
       MEASURE_KEY_MARK };
bool ev_measure_key(int key, int& op, int& column);
