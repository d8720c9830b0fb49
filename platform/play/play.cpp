#include "platform/play/play.h"

#include <algorithm>

#include "gfx/mouse.h"
#include "gfx/poll.h"
#include "platform/script/script.h"
#include "record/record.h"

namespace {

// How long the user may wait for a key or a click to take over.
constexpr uint64_t SLICE_US = 20000;

struct Play {
    const Platform* window;       // shows the picture, gives the user's input
    const Platform* script;       // gives the demonstration's input
    void (*title)(bool);
    bool on;                      // the demonstration has not handed over
    uint64_t last_us;             // when it last gave input
};
Play play;

// Buttons the demonstration held are let go, and the user's pointer is put
// where its cursor is: the user goes on from there.
void hand_over() {
    play.on = false;
    recording.playing = false;
    rec_feed(true);
    for (int b = 0; b < 3; b++)
        if (ms.held & (1u << b)) ev_button(b, false);
    rec_feed(false);
    play.title(false);
    play.window->warp(ms.x, ms.y);
}

// Waits until the recorded pace allows the next input, or the user takes over.
void wait_pace(uint64_t until) {
    for (uint64_t now = play.window->clock_us(); now < until; now = play.window->clock_us()) {
        play.window->sleep_until(std::min(until, now + SLICE_US));
        if (!recording.playing || polls.quit) return;
    }
}

bool p_pointer() { return play.script->pointer() && play.window->pointer(); }

bool p_open(int w, int h) {
    play.script->open(w, h);
    return play.window->open(w, h);
}

void p_close() {
    play.script->close();
    play.window->close();
}

void p_present(const PlatFrame& f) {
    play.script->present(f);
    play.window->present(f);
}

void p_poll(int flags) {
    if (!play.on) {
        play.window->poll(flags);
        return;
    }
    // The window shows the picture and gives the user's input, never waiting for it.
    play.window->poll(flags & ~(PLAT_IDLE | PLAT_WANT_KEY));
    bool input = false;
    int64_t pace = script_pace_ms(flags, input);
    if (recording.playing && pace > 0) wait_pace(play.last_us + uint64_t(pace) * 1000);
    if (recording.playing && !polls.quit) {
        rec_feed(true);
        play.script->poll(flags);
        rec_feed(false);
        if (input) play.last_us = play.window->clock_us();
    }
    if (!recording.playing) hand_over();
}

// The user's pointer is not the demonstration's: it stays where it is.
void p_warp(int x, int y) {
    if (!play.on) play.window->warp(x, y);
}

uint64_t p_clock() { return play.window->clock_us(); }

void p_sleep_until(uint64_t us) { play.window->sleep_until(us); }

bool p_sound(bool on) { return play.window->sound(on); }

constexpr Platform PLAY = {p_pointer, p_open, p_close, p_present, p_poll, p_warp, p_clock, p_sleep_until, p_sound};

}  // namespace

const Platform* play_platform(const Platform* window, const Platform* script, void (*title)(bool playing)) {
    play = Play{window, script, title, true, window->clock_us()};
    recording.playing = true;
    script_sound_heard();
    script_played(plat_pictures_folder());
    title(true);
    return &PLAY;
}
