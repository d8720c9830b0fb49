#pragma once
// What the screen shows, as numbers, for those who cannot see it: the page
// turns it into words for screen readers. It only reads the program's state.
#include <string>

#include "screen/geometry.h"

struct Description {
    int screen;                   // DESC_NONE, DESC_TITLE or DESC_MAIN
    int zoom;                     // the upper area's view
    int t;                        // the time last plotted; -1 after a reset or an edit
    int maxi[3], periode[3], phase[3];
    bool running;                 // a continuous run goes on (CONTINUE is highlighted)
    int entry;                    // the panel line whose typed entry waits (DESC_*), -1 none
    bool sound;                   // the user asked for the sound
    // The column plotted last, as the plot drew it (model/history.h).
    bool plotted;                 // there is one on the screen
    int y[4];                     // y1, y2, y3 and their sum, px upwards
    int trend;                    // the sum since the step before: 1 rises, -1 falls, 0 stays, DESC_UNKNOWN
    int angle[3];                 // the vectors' angles at its instant, whole degrees 0 to 359
};

enum { DESC_NONE = 0, DESC_TITLE = 1, DESC_MAIN = 2 };
constexpr int DESC_UNKNOWN = 2;   // no column of the step before stands on the screen
// Panel lines: oscillation onde's line is kind * 3 + onde.
enum { DESC_AMPLITUDE = PANEL_AMPLITUDE, DESC_PERIOD = PANEL_PERIOD, DESC_PHASE = PANEL_PHASE };

// key_wanted: the program waits for a typed key (the backend knows it).
Description describe(bool key_wanted);
// What the theory says of a description's parameters, in the user's language.
std::string describe_theory(const Description& d);
