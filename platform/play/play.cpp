#include "platform/play/play.h"

#include <algorithm>
#include <string>
#include <vector>


namespace {

// How long the user may wait for a key or a click to take over.
constexpr uint64_t SLICE_US = 20000;

// The user's answer to a pause.
enum { NO_ANSWER, GO_ON, HAND_OVER, PREVIOUS, NEXT };

// The program's key codes that answer a pause after a 0: the arrows left
// and right, Page Up and Page Down.
constexpr int KEY_LEFT = 75, KEY_RIGHT = 77, KEY_PAGE_UP = 73, KEY_PAGE_DOWN = 81;
constexpr int KEY_ESCAPE = 27;
constexpr int THE_END = 1 << 30;   // a pause past the last: the lesson's end

struct Play {
    const PlatSink* in;           // where the input goes on to
    const Platform* window;       // shows the picture, gives the user's input
    const Platform* script;       // gives the demonstration's input,
    const PlatScript* cues;       // and says where it stands
    void (*title)(bool, bool);
    void (*again)(int pause);     // starts the program again at a pause, or null
    Lang lang;                    // the captions' language
    bool lesson;                  // the script has captions or pauses
    bool banded;                  // the band is shown
    std::vector<uint8_t> band;    // its pixels, CAPTION_W x CAPTION_H colours of CAPTION_RGB
    std::string band_text;        // and its lines: the caption, where the lesson stands
    long band_changes;
    bool have_frame;              // a frame came down since the mode opened
    PlatFrame frame;              // the latest, as it came
    PlatLayer layers[PLAT_LAYERS_MAX];  // its layers, the band's last
    bool on;                      // the demonstration has not handed over
    bool playing;                 // nothing has ended it yet: the user, the end of its script
    bool paused;                  // it waits at a pause
    int answer;                   // to it, the user's: NO_ANSWER yet, GO_ON, HAND_OVER, PREVIOUS or NEXT
    bool prefix;                  // at a pause, the 0 of a two-code key came
    bool refused;                 // between pauses, a key or a click did nothing
    bool ended;                   // its script ended
    bool kept;                    // the lesson ended: its band stays until the user acts
    bool quit;                    // the user asked to quit
    uint64_t last_us;             // when it last gave input
    int held;                     // the buttons the demonstration holds, as bits
    int x, y;                     // where its cursor is: shown, moved or put by a range change
    int skip_to;                  // replayed without showing up to this pause; 0: not
    uint64_t skip_us;             // the program's clock while replaying: it never sleeps
    int64_t clock_off;            // the program's clock less the window's
};
Play play;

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

// Where the script stands.
const PlatCue& cue() { return *play.cues->cue; }

// While the script replays, the window is shown nothing.
void band_changed() {
    play.band_changes++;
    if (!play.have_frame || play.skip_to) return;
    PlatFrame f = play.frame;
    f.all = false;
    f.nrects = 0;
    present_down(f);
}

// The band as the script says now, with what the user's input did: its
// pixels and its lines.
void show_band() {
    if (!play.banded) return;
    const PlatCue& c = cue();
    BandState s{c.caption, c.pause, c.pauses, c.paused, play.refused && !c.paused, play.kept};
    std::vector<uint32_t> pixels(size_t(CAPTION_W) * CAPTION_H);
    band_render(s, play.lang, pixels.data(), CAPTION_W, 1, {CAPTION_PAPER, CAPTION_INK, CAPTION_STATUS});
    play.band.assign(pixels.begin(), pixels.end());
    play.band_text = s.caption + "\n" + band_status(s, play.lang);
    band_changed();
}

void band_gone() {
    if (!play.banded) return;
    play.banded = false;
    band_changed();
}

// A lesson's band says that the key or click did nothing.
void refuse() {
    play.refused = true;
    show_band();
}

// The lesson's band goes once the user acts after its end.
void user_acts() {
    if (!play.kept) return;
    play.kept = false;
    band_gone();
}

void answer(int a) {
    if (play.answer == NO_ANSWER) play.answer = a;
}

// The user's input while the demonstration plays. At a pause: Escape or the
// right button hands over, the arrows left and right (Page Up, Page Down) go
// to the previous and the next pause, any other key or click goes on.
// Between pauses, a lesson hands over on Escape or the right button only,
// and says so when another key or click comes; any key or press ends a
// demonstration without a band. Moves are dropped.
void u_pointer(int x, int y) {
    if (!play.playing) play.in->pointer(x, y);
}

void u_button(int button, bool down) {
    if (!play.playing) {
        if (down) user_acts();
        play.in->button(button, down);
    } else if (down && play.paused) {
        answer(button == 1 ? HAND_OVER : GO_ON);
    } else if (down && (button == 1 || !play.lesson)) {
        play.playing = false;
    } else if (down) {
        refuse();
    }
}

void u_key(int code) {
    if (!play.playing) {
        user_acts();
        play.in->key(code);
    } else if (play.paused) {
        bool second = play.prefix;
        play.prefix = code == 0 && !second;
        if (play.prefix) return;
        if (second && (code == KEY_LEFT || code == KEY_PAGE_UP)) answer(PREVIOUS);
        else if (second && (code == KEY_RIGHT || code == KEY_PAGE_DOWN)) answer(NEXT);
        else answer(code == KEY_ESCAPE && !second ? HAND_OVER : GO_ON);
    } else if (code == KEY_ESCAPE || !play.lesson) {
        play.playing = false;
    } else if (code != 0) {
        refuse();
    }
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

void d_quit() {
    play.playing = false;
    play.ended = true;
}

constexpr PlatSink DEMO = {d_pointer, d_button, d_key, d_quit, command};

// Buttons the demonstration held are let go, and the user's pointer is put
// where its cursor is: the user goes on from there. A lesson that ran to its
// end keeps its band, its last caption, until the user acts.
void hand_over() {
    play.on = false;
    for (int b = 0; b < 3; b++)
        if (play.held & 1 << b) play.in->button(b, false);
    play.held = 0;
    play.title(false, play.lesson);
    play.kept = play.banded && play.ended;
    if (play.kept) show_band();
    else band_gone();
    play.window->warp(play.x, play.y);
}

// Waits until the recorded pace allows the next input, or the user takes over.
void wait_pace(uint64_t until) {
    for (uint64_t now = play.window->clock_us(); now < until; now = play.window->clock_us()) {
        play.window->sleep_until(std::min(until, now + SLICE_US));
        if (!play.playing || play.quit) return;
    }
}

// The script's next commands; the band shows a new caption or pause, and a
// pause waits for the user's answer.
void advance(int flags) {
    const PlatCue& b = cue();
    std::string caption = b.caption;
    int pause = b.pause;
    play.script->poll(flags);
    if (b.paused) {
        play.paused = true;
        play.answer = NO_ANSWER;
        play.prefix = false;
    }
    if (b.caption != caption || b.pause != pause) {
        play.refused = false;
        if (!play.skip_to) show_band();
    }
}

uint64_t window_clock() { return play.window->clock_us(); }

// Replays the script up to pause n, as a script runs: at full speed, its
// pictures kept from the window and its files unwritten; past the last
// pause, to the script's end.
void skip_to(int n) {
    play.skip_to = n;
    play.skip_us = uint64_t(int64_t(window_clock()) + play.clock_off);
    play.cues->replaying(true);
}

// The replay reached its pause: the window shows the picture whole, and the
// program's clock goes on from where the replay left it.
void skipped() {
    show_band();
    play.skip_to = 0;
    play.cues->replaying(false);
    play.clock_off = std::max(play.clock_off, int64_t(play.skip_us) - int64_t(window_clock()));
    if (play.have_frame) {
        PlatFrame f = play.frame;
        f.all = true;
        f.nrects = 0;
        present_down(f);
    }
    play.last_us = window_clock();
}

void skip(int flags) {
    advance(flags);
    const PlatCue& b = cue();
    if (b.paused && b.pause < play.skip_to) {
        play.paused = false;
        play.cues->go_on();
    } else if (b.paused || !play.playing) {
        skipped();
    }
}

// The user's answer to the pause, once it comes: the program polls on
// meanwhile, so that what changes at a pause (the measure) is shown.
void at_pause(int flags) {
    play.window->poll(flags);
    int a = play.answer;
    if (a == NO_ANSWER || play.quit) return;
    int here = cue().pause;
    play.answer = NO_ANSWER;
    if (a == PREVIOUS && (here <= 1 || !play.again)) return;
    play.paused = false;
    play.cues->go_on();
    if (a == HAND_OVER) {
        play.playing = false;
    } else if (a == PREVIOUS) {
        play.again(here - 1);
    } else if (a == NEXT) {
        skip_to(here < cue().pauses ? here + 1 : THE_END);
    } else {
        play.last_us = window_clock();
        show_band();
        advance(flags);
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
    if (!play.skip_to) present_down(f);
}

void p_poll(int flags) {
    if (!play.on) {
        play.window->poll(flags);
        return;
    }
    if (play.skip_to) {
        skip(flags);
    } else if (play.paused) {
        at_pause(flags);
    } else {
        // The window shows the picture and gives the user's input, never waiting for it.
        play.window->poll(flags & ~(PLAT_IDLE | PLAT_WANT_KEY));
        bool input = false;
        int64_t pace = play.cues->pace_ms(flags, input);
        if (play.playing && pace > 0) wait_pace(play.last_us + uint64_t(pace) * 1000);
        if (play.playing && !play.quit) {
            advance(flags);
            if (input) play.last_us = window_clock();
        }
    }
    if (!play.playing && !play.skip_to) hand_over();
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

uint64_t p_clock() { return play.skip_to ? play.skip_us : uint64_t(int64_t(window_clock()) + play.clock_off); }

void p_sleep_until(uint64_t us) {
    if (play.skip_to) play.skip_us = std::max(play.skip_us, us);
    else play.window->sleep_until(uint64_t(std::max<int64_t>(int64_t(us) - play.clock_off, 0)));
}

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

const Platform* play_platform(const Platform* window, const Platform* script, const PlayShow& show, Lang lang,
                              int pause) {
    play.window = window;
    play.script = script;
    play.cues = script->script;
    play.title = show.title;
    play.again = show.again;
    play.lang = lang;
    play.lesson = play.banded = play.cues->cued();
    play.on = true;
    play.last_us = window->clock_us();
    play.cues->sound_heard();
    play.cues->play(lang, plat_pictures_folder());
    show.title(true, play.lesson);
    if (pause > 0) skip_to(pause);
    else show_band();
    return &PLAY;
}

void play_from(int pause) {
    play.held = 0;
    play.paused = play.prefix = play.refused = play.ended = play.kept = play.have_frame = false;
    play.banded = play.lesson;
    play.answer = NO_ANSWER;
    play.cues->restart();
    skip_to(pause);
}
