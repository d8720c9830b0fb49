#include "platform/play/play.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/script/script.h"

namespace {

// How long the user may wait for a key or a click to take over.
constexpr uint64_t SLICE_US = 20000;

enum { NO_ANSWER, GO_ON, HAND_OVER };

struct Play {
    const PlatSink* in;           // where the input goes on to
    const Platform* window;       // shows the picture, gives the user's input
    const Platform* script;       // gives the demonstration's input
    void (*title)(bool);
    Lang lang;                    // the captions' language
    bool banded;                  // the band is shown
    std::vector<uint8_t> band;    // its pixels, CAPTION_W x CAPTION_H colours of CAPTION_RGB
    std::string band_text;        // and its lines: the caption, where the lesson stands
    long band_changes;
    bool have_frame;              // a frame came down since the mode opened
    PlatFrame frame;              // the latest, as it came
    PlatLayer layers[PLAT_LAYERS_MAX];  // its layers, the band's last
    bool on;                      // the demonstration has not handed over
    bool playing;                 // no key, press or end of the script has ended it yet
    bool paused;                  // it waits at a pause
    int answer;                   // to it, the user's: NO_ANSWER yet, GO_ON or HAND_OVER
    bool quit;                    // the user asked to quit
    uint64_t last_us;             // when it last gave input
    int held;                     // the buttons the demonstration holds, as bits
    int x, y;                     // where its cursor is: shown, moved or put by a range change
};
Play play;

// The user's input while the demonstration plays: a key or a press ends
// playing and does nothing else, moves are dropped. At a pause the first
// one answers it instead: Escape or the right button hands over.
void u_pointer(int x, int y) {
    if (!play.playing) play.in->pointer(x, y);
}

void taken(bool hand_over) {
    if (!play.paused) play.playing = false;
    else if (play.answer == NO_ANSWER) play.answer = hand_over ? HAND_OVER : GO_ON;
}

void u_button(int button, bool down) {
    if (!play.playing) play.in->button(button, down);
    else if (down) taken(button == 1);
}

void u_key(int code) {
    if (!play.playing) play.in->key(code);
    else taken(code == 27);
}

void u_quit() {
    play.quit = true;
    play.in->quit();
}

// The user's commands to the additions (the sound, the measure) go on while
// a demonstration plays, and so does the demonstration.
void command(int id, int a, int b) { play.in->command(id, a, b); }

constexpr PlatSink USER = {u_pointer, u_button, u_key, u_quit, command};

// The demonstration's input goes on; the end of its script ends playing.
void d_pointer(int x, int y) {
    play.x = x;
    play.y = y;
    play.in->pointer(x, y);
}

void d_button(int button, bool down) {
    if (button >= 0 && button <= 2) play.held = down ? play.held | 1 << button : play.held & ~(1 << button);
    play.in->button(button, down);
}

void d_key(int code) { play.in->key(code); }

void d_quit() { play.playing = false; }

constexpr PlatSink DEMO = {d_pointer, d_button, d_key, d_quit, command};

// The latest frame to the window with the band below the frame's own
// layers; again, unchanged but for the band, when the band changed.
void present_down(const PlatFrame& f) {
    PlatFrame g = f;
    int n = std::min(f.nlayers, PLAT_LAYERS_MAX - 1);
    std::copy(f.layers, f.layers + n, play.layers);
    if (play.banded)
        play.layers[n++] = {"caption", PLAT_BELOW, CAPTION_W, CAPTION_H, play.band.data(), CAPTION_RGB, CAPTION_COLOURS,
                            play.band_text.c_str(), play.band_changes};
    g.nlayers = n;
    g.layers = play.layers;
    play.window->present(g);
}

void band_changed() {
    play.band_changes++;
    if (!play.have_frame) return;
    PlatFrame f = play.frame;
    f.all = false;
    f.nrects = 0;
    present_down(f);
}

// Buttons the demonstration held are let go, and the user's pointer is put
// where its cursor is: the user goes on from there.
void hand_over() {
    play.on = false;
    for (int b = 0; b < 3; b++)
        if (play.held & 1 << b) play.in->button(b, false);
    play.held = 0;
    play.title(false);
    if (play.banded) {
        play.banded = false;
        band_changed();
    }
    play.window->warp(play.x, play.y);
}

// The band as the script says now: its pixels and its lines.
void show_band() {
    if (!play.banded) return;
    const BandState& s = script_band();
    std::vector<uint32_t> pixels(size_t(CAPTION_W) * CAPTION_H);
    band_render(s, play.lang, pixels.data(), CAPTION_W, 1, {CAPTION_PAPER, CAPTION_INK, CAPTION_STATUS});
    play.band.assign(pixels.begin(), pixels.end());
    play.band_text = s.caption + "\n" + band_status(s, play.lang);
    band_changed();
}

// The demonstration waits at a pause for the user: a key or a click goes on
// with the commands of the poll after the pause, Escape or the right button
// hands over.
void wait_at_pauses(int flags) {
    while (script_band().paused && play.playing) {
        show_band();
        play.paused = true;
        play.answer = NO_ANSWER;
        while (play.answer == NO_ANSWER && !play.quit) play.window->poll(PLAT_IDLE);
        play.paused = false;
        script_go_on();
        if (play.quit) return;
        if (play.answer == HAND_OVER) {
            play.playing = false;
            return;
        }
        show_band();
        play.script->poll(flags);
    }
}

// Waits until the recorded pace allows the next input, or the user takes over.
void wait_pace(uint64_t until) {
    for (uint64_t now = play.window->clock_us(); now < until; now = play.window->clock_us()) {
        play.window->sleep_until(std::min(until, now + SLICE_US));
        if (!play.playing || play.quit) return;
    }
}

bool p_pointer() { return play.script->pointer() && play.window->pointer(); }

bool p_open(int w, int h) {
    play.have_frame = false;
    play.script->open(w, h);
    return play.window->open(w, h);
}

void p_close() {
    play.have_frame = false;
    play.script->close();
    play.window->close();
}

void p_present(const PlatFrame& f) {
    if (play.on) {
        play.x = f.cx;
        play.y = f.cy;
    }
    play.frame = f;
    play.have_frame = true;
    play.script->present(f);
    present_down(f);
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
    if (play.playing && pace > 0) wait_pace(play.last_us + uint64_t(pace) * 1000);
    if (play.playing && !play.quit) {
        std::string caption = script_band().caption;
        play.script->poll(flags);
        if (script_band().caption != caption) show_band();
        wait_at_pauses(flags);
        if (input) play.last_us = play.window->clock_us();
    }
    if (!play.playing) hand_over();
}

// The user's pointer is not the demonstration's: it stays where it is.
void p_warp(int x, int y) {
    if (play.on) {
        play.x = x;
        play.y = y;
        return;
    }
    play.window->warp(x, y);
}

uint64_t p_clock() { return play.window->clock_us(); }

void p_sleep_until(uint64_t us) { play.window->sleep_until(us); }

bool p_sound(bool on) { return play.window->sound(on); }

int p_end() {
    play.script->end();
    return play.window->end();
}

constexpr Platform PLAY = {p_pointer, p_open, p_close, p_present, p_poll, p_warp, p_clock, p_sleep_until, p_sound,
                           p_end};

}  // namespace

PlaySinks play_sinks(const PlatSink& in) {
    play = Play{};
    play.in = &in;
    play.playing = true;
    return PlaySinks{&USER, &DEMO};
}

bool play_playing() { return play.playing; }

bool play_paused() { return play.paused; }

const Platform* play_platform(const Platform* window, const Platform* script, void (*title)(bool playing),
                              Lang lang) {
    play.window = window;
    play.script = script;
    play.title = title;
    play.lang = lang;
    play.banded = script_has_band();
    play.on = true;
    play.last_us = window->clock_us();
    script_sound_heard();
    script_play(lang, plat_pictures_folder());
    title(true);
    show_band();
    return &PLAY;
}
