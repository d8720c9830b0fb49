#pragma once
// The seam between the program and its additions (the sound, the measure,
// and whatever comes next): the one place the program's polling and its
// reset reach them. Each addition is one Addition, listed in extras.cpp; an
// entry it does not need is null. None of them touches the program's
// pixels: what they show is in the layers they add to a frame.
#include <string>

#include "platform/platform.h"

struct Addition {
    void (*reset)();              // back to its load-time state (reset_globals)
    void (*poll)();               // at every poll and before every sleep: publish what a backend's thread reads
    bool (*update)();             // before a frame is presented: follow the program, draw again what changed;
                                  // true if its layers changed (a frame then goes down, the picture unchanged or not)
    int (*layers)(PlatLayer* out, int room);  // its layers for the frame about to be presented: how many
    void (*command)(int id, int a, int b);  // a command of its rows (extras/commands.h)
    bool (*shortcut)(int id, int key, int& a, int& b);  // a key of its rows, as a command now
    int id;                       // the commands' id it takes, or -1
    bool (*on)() = nullptr;       // it shows or plays now (the user turned it on); null: it has no on and off
    void (*setup)(std::string& s) = nullptr;  // what it shows now, as a setup link's fields ("&measure=on")
};

void extras_reset();             // also joins them to the program's polling (input/poll.h)
void extras_poll();
bool extras_update();             // true if a layer changed
// The additions' layers for the frame about to be presented, into out
// (room for PLAT_LAYERS_MAX): how many.
int extras_layers(PlatLayer* out);
// Whether the addition taking command id is on: 1, off: 0, or -1 when it
// has no on and off, for the window's ring to say.
int extra_on(int id);
// What the additions show now, appended to a setup link (setup_now).
void extras_setup(std::string& s);
