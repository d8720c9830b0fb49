/*
 * Hands the program's events on to the additions. Reset, polling, updates, layers and setup go
 * through the table in order, while a command or key goes to the one whose id matches. Null
 * entries are skipped. extras_reset also registers the polling hooks, so it has to run before
 * polling can reach the additions.
 */
#include "extras/extras.h"

#include "extras/commands.h"
#include "input/poll.h"

// The additions, each defined in its own room.
extern const Addition SOUND_ADDITION, MEASURE_ADDITION, FIGURE_ADDITION;

namespace {

const Addition* const EXTRAS[] = {&SOUND_ADDITION, &MEASURE_ADDITION, &FIGURE_ADDITION};

const Addition* taking(int id) {
    for (const Addition* e : EXTRAS)
        if (e->id == id) return e;
    return nullptr;
}

}  // namespace

void extras_reset() {
    for (const Addition* e : EXTRAS)
        if (e->reset) e->reset();
    // Static, so the pointer given to poll_hook stays valid after the return.
    static const PollHooks hooks = {extras_poll, extras_update, extras_layers};
    poll_hook(&hooks);
}

void extras_poll() {
    for (const Addition* e : EXTRAS)
        if (e->poll) e->poll();
}

bool extras_update() {
    bool changed = false;
    // The |= does not short-circuit, so later additions still update after one has reported a
    // change.
    for (const Addition* e : EXTRAS)
        if (e->update) changed |= e->update();
    return changed;
}

int extras_layers(PlatLayer* out) {
    int n = 0;
    for (const Addition* e : EXTRAS)
        if (e->layers) n += e->layers(out + n, PLAT_LAYERS_MAX - n);
    return n;
}

void extras_setup(std::string& s) {
    for (const Addition* e : EXTRAS)
        if (e->setup) e->setup(s);
}

int extra_on(int id) {
    const Addition* e = taking(id);
    return e && e->on ? e->on() : -1;
}

void ev_command(int id, int a, int b) {
    const Addition* e = taking(id);
    if (e && e->command) e->command(id, a, b);
}

bool ev_shortcut(int id, int key, int& a, int& b) {
    // Both are set even when no addition takes the key.
    a = b = 0;
    const Addition* e = taking(id);
    return e && e->shortcut && e->shortcut(id, key, a, b);
}

// The program's own sink: its input services, and the additions' commands.
const PlatSink program_input = {ev_pointer, ev_button, ev_key, ev_quit, ev_command};
