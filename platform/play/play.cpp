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
    void (*band)(const BandState*);
    bool banded;                  // the band is shown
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
    if (play.banded) play.band(nullptr);
    play.window->warp(ms.x, ms.y);
}

void show_band() {
    if (play.banded) play.band(&script_band());
}

// The demonstration waits at a pause for the user: a key or a click goes on
// with the commands of the poll after the pause, Escape or the right button
// hands over.
void wait_at_pauses(int flags) {
    while (script_band().paused && recording.playing) {
        show_band();
        recording.paused = true;
        recording.answer = 0;
        while (!recording.answer && !polls.quit) play.window->poll(PLAT_IDLE);
        recording.paused = false;
        script_go_on();
        if (polls.quit) return;
        if (recording.answer == REC_HAND_OVER) {
            recording.playing = false;
            return;
        }
        show_band();
        rec_feed(true);
        play.script->poll(flags);
        rec_feed(false);
    }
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
        std::string caption = script_band().caption;
        rec_feed(true);
        play.script->poll(flags);
        rec_feed(false);
        if (script_band().caption != caption) show_band();
        wait_at_pauses(flags);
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

const Platform* play_platform(const Platform* window, const Platform* script, void (*title)(bool playing),
                              void (*band)(const BandState* s), bool french) {
    play = Play{window, script, title, band, script_has_band(), true, window->clock_us()};
    recording.playing = true;
    script_sound_heard();
    script_play(french, plat_pictures_folder());
    title(true);
    show_band();
    return &PLAY;
}
