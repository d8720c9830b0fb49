#pragma once
// What the screen shows, as numbers, for those who cannot see it: the page
// turns it into words for screen readers. It only reads the program's state.
#include <string>

struct Description {
    int screen;                   // DESC_NONE, DESC_TITLE or DESC_MAIN
    int zoom;                     // the upper area's view
    int t;                        // the time last plotted; -1 after a reset or an edit
    int maxi[3], periode[3], phase[3];
    bool running;                 // a continuous run goes on (CONTINUE is highlighted)
    int entry;                    // the panel line whose typed entry waits (DESC_*), -1 none
    bool sound;                   // the user asked for the sound
};

enum { DESC_NONE = 0, DESC_TITLE = 1, DESC_MAIN = 2 };
// Panel lines: oscillation onde's line is kind * 3 + onde.
enum { DESC_AMPLITUDE = 0, DESC_PERIOD = 1, DESC_PHASE = 2 };

// key_wanted: the program waits for a typed key (the backend knows it).
Description describe(bool key_wanted);
// What the theory says of a description's parameters, in the user's language.
std::string describe_theory(const Description& d);
