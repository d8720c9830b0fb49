#pragma once
// The measuring cursor: a column of the plots read from the history that
// drew it (model/history.h), a marker for differences, what the theory says
// there, and the vectors of that instant over the phasor diagrams. It gives
// the backends an overlay and a band to show over and under the picture
// (platform.h); the program's own pixels are never touched. Off, it costs
// one test a presented frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

constexpr int BAND_LINES = 6;     // lines of the band: the readout's, then its keys
constexpr int BAND_PITCH = 9;     // rows from one line of the 8x8 font to the next
constexpr int BAND_H = 3 + BAND_LINES * BAND_PITCH + 1;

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
    bool french;                  // the readout's language, from the locale when the measure comes on
    MeasureSeen seen;
    long changes;                 // the readout's changes
    std::vector<uint8_t> over;    // the overlay, 640x480, made when first needed
    std::vector<uint8_t> band;    // BAND_W x BAND_H
    std::string text;             // the readout's lines
    PlatRect boxes[4];            // where the overlay has ink
    int nboxes;
};
extern MeasureState meas;

void measure_reset();
// Before a frame is presented: the cursor follows the pointer over the
// plots, and what changed is drawn again and marked changed.
void measure_update();
// The overlay, the band and the readout into f; left null while off.
void measure_frame(PlatFrame& f);
// The readout's lines (the cursor, the marker, the theory), empty while off.
std::string measure_readout();
