#pragma once
// One poll of the input: every mouse status read and every kbhit is one.
// It shows the picture if it changed, lets the backend deliver input, and
// ends the program if the user asked to quit.

#include <cstdint>

#include "gfx/damage.h"

void poll_input(int want = 0);      // want: PLAT_WANT_KEY when only a key lets the program go on
void poll_sleep_until(uint64_t us);  // shows the picture, then waits until then or until input

struct PollState {
    bool quit;                    // the user asked to end the program
    void (*on_quit)();            // the program's way out; exit(0) if none
    int quiet;                    // polls since something was drawn, up to 2; -1 when input was just taken
                                  // (a loop may read the mouse and the keyboard before it draws its answer)
    bool cursor_shown;            // the cursor as last presented
    int cursor_x, cursor_y;
    PlatRect rects[DAMAGE_MAX_RECTS];  // what the last presented frame changed
    PlatLayer layers[PLAT_LAYERS_MAX];  // the additions' layers it carried
};
extern PollState polls;

void poll_reset();

// What a poll lets the layers above the program do (the additions' seam),
// handed in by whoever joins them to the program, so that the input names
// none of them.
struct PollHooks {
    void (*poll)();                 // at every poll and before every sleep
    bool (*update)();               // before a frame is presented: true if a layer changed
    int (*layers)(PlatLayer* out);  // the layers for that frame (room for PLAT_LAYERS_MAX): how many
};
void poll_hook(const PollHooks* h);  // null: none
