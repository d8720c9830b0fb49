#include "platform/focus/focus.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "describe/describe.h"
#include "extras/commands.h"
#include "extras/extras.h"
#include "input/intent.h"
#include "platform/caption/band.h"
#include "platform/data_write.h"
#include "platform/play/play.h"
#include "platform/sdl/lessons.h"
#include "platform/sdl/os.h"
#include "screen/geometry.h"
#include "text/language.h"
#include "text/utf8.h"

namespace {

constexpr int SCREEN_W = 640, SCREEN_H = 480;
constexpr int TAB = 9, ENTER = 13, ESCAPE = 27, SPACE = 32;
// The second code of a key without a character (after a 0), as a PC gives it.
constexpr int SHIFT_TAB = 15, F1 = 59, F2 = 60, HOME = 71, UP = 72, PAGE_UP = 73, END = 79, DOWN = 80, PAGE_DOWN = 81;

// A control: its frame on the screen, where a click on it lands, and the
// panel line it is (kind * 3 + oscillation), or -1 for a button.
struct Target {
    int x0, y0, x1, y1;
    int cx, cy;
    int line;
};
constexpr int RUN = 1;  // CONTINUE's place below
constexpr Target target(const Control& c, int line) {
    return {c.frame.x0, c.frame.y0, c.frame.x1, c.frame.y1, region_cx(c.hit), region_cy(c.hit), line};
}
constexpr Target button_target(int b) { return target(BUTTON_REGIONS[b], -1); }
constexpr Target line_target(int l) { return target(PANEL_REGIONS[l], l); }
// The buttons as the screen draws them, then the panel's lines where a
// click starts their entry (P, A, T of each oscillation, top to bottom).
constexpr Target TARGETS[] = {
    button_target(BUTTON_PAS), button_target(BUTTON_CONTINUE), button_target(BUTTON_RAZ), button_target(BUTTON_QUITTER),
    line_target(6), line_target(0), line_target(3),  // P1, A1, T1
    line_target(7), line_target(1), line_target(4),  // P2, A2, T2
    line_target(8), line_target(2), line_target(5),  // P3, A3, T3
};
constexpr int TARGET_COUNT = int(sizeof TARGETS / sizeof TARGETS[0]), BUTTONS = BUTTON_COUNT;
constexpr int RING = 4;  // the ring's width outside the control: black, two of yellow, black

// Black and yellow: one or the other stands out by 3:1 against any colour of the screen.
constexpr uint8_t RING_RGB[3][3] = {{0, 0, 0}, {0, 0, 0}, {255, 210, 74}};

// The additions' functions, and the view and the lessons, are entries of a
// strip under the picture, shown with the ring: the program's controls
// first, then these, Tab going on from one to the other. Each says its
// label and its state; Enter or Space there does what its key does.
enum { ENTRY_VIEW, ENTRY_COMMAND, ENTRY_LESSONS };
struct Entry {
    int kind;
    const ExtraCommand* row;      // ENTRY_COMMAND's
};
// The strip's colours: the caption band's, then the ring's black and yellow.
enum { STRIP_BLACK = CAPTION_COLOURS, STRIP_YELLOW, STRIP_COLOURS };
constexpr uint8_t STRIP_RGB[STRIP_COLOURS][3] = {{CAPTION_RGB[0][0], CAPTION_RGB[0][1], CAPTION_RGB[0][2]},
                                                 {CAPTION_RGB[1][0], CAPTION_RGB[1][1], CAPTION_RGB[1][2]},
                                                 {CAPTION_RGB[2][0], CAPTION_RGB[2][1], CAPTION_RGB[2][2]},
                                                 {0, 0, 0},
                                                 {255, 210, 74}};
constexpr int STRIP_TEXT_TOP = 8, STRIP_H = 2 * STRIP_TEXT_TOP + BAND_GLYPH_H;
constexpr int STRIP_GAP = 2;      // characters between two entries
constexpr int STRIP_PAD = 2;      // pixels between an entry's text and its ring

// The band under the picture, the keys' (F1), the lessons' (F2), or the
// message of a save that failed: its lines in the caption band's font, on
// the caption band's paper.
enum { BAND_NONE, BAND_KEYS, BAND_LESSONS, BAND_MESSAGE };
constexpr int BAND_TOP = 4;
constexpr const char* BAND_NAMES[] = {nullptr, "keys", "lessons", "message"};

struct Focus {
    const Platform* below;
    const PlatSink* in;
    bool shown;
    int at;                       // the target the ring is on: a control of the program's, then an entry
    int controls;                 // how many of the program's controls there were when at was set
    int drawn;                    // the target drawn in ring, -1 none
    bool zero;                    // a 0 came: the next code is a key without a character
    bool want_key;                // at the last poll the program waited for a typed key
    int digit;                    // typed on a line before its entry waits: given once it does, or 0
    Intents q;
    std::vector<uint8_t> ring;
    std::string strip_text;       // the strip as drawn (its entries' texts, the ring's place), empty when none
    std::vector<uint8_t> strip;   // PLAT_BAND_W x STRIP_H
    long strip_changes;
    int swallowed;                // the buttons whose press closed the message, as bits: their release goes nowhere
    long changes;
    int band;                     // the band asked for
    int band_shown;               // and presented
    std::string band_text;        // its lines
    std::string band_text_strip;  // the strip's entries, as one line
    int band_h;
    std::vector<uint8_t> band_pix;  // PLAT_BAND_W x band_h
    std::vector<LessonEntry> lessons;  // the installed lessons, for the lessons' band
    int chosen;                   // the lesson chosen there
    PlatFrame last;               // the frame last presented, to present again with the ring moved
    bool have_last;
    PlatLayer kept[PLAT_LAYERS_MAX];  // its layers
    PlatLayer layers[PLAT_LAYERS_MAX];
};
Focus focus;

Description now() { return describe(focus.want_key); }

// The program's controls a user sees now: the panel's lines only in the three-trace view.
int controls() { return now().zoom ? BUTTONS : TARGET_COUNT; }

// The strip's entries: the view, the additions' commands that have a label, the lessons.
std::vector<Entry> entries() {
    std::vector<Entry> e{{ENTRY_VIEW, nullptr}};
    for (int i = 0; i < EXTRA_COMMAND_COUNT; i++)
        if (EXTRA_COMMANDS[i].label != TEXTS) e.push_back({ENTRY_COMMAND, &EXTRA_COMMANDS[i]});
    e.push_back({ENTRY_LESSONS, nullptr});
    return e;
}

int targets() { return controls() + int(entries().size()); }

// The ring stays on its entry of the strip when the panel's lines come or go with the view.
void follow_controls() {
    int c = controls();
    if (focus.at >= focus.controls) focus.at += c - focus.controls;
    else if (focus.at >= c) focus.at = 0;
    focus.controls = c;
    if (focus.at < 0 || focus.at >= targets()) focus.at = 0;
}

// An entry's state: the view's (1 the phasor's), on (1) or off (0), or -1 when it has none.
int state_of(const Entry& e) {
    if (e.kind == ENTRY_VIEW) return now().zoom ? 1 : 0;
    return e.kind == ENTRY_COMMAND ? extra_on(e.row->id) : -1;
}

// What an entry says in a state: its label, and the state where it has one.
std::string entry_text(const Entry& e, Lang lang, int state) {
    if (e.kind == ENTRY_LESSONS) return text_in(lang, TEXT_LABEL_LESSONS);
    TextId label = e.kind == ENTRY_VIEW ? TEXT_LABEL_VIEW : e.row->label;
    if (state < 0) return text_in(lang, label);
    TextId says = e.kind == ENTRY_VIEW ? (state ? TEXT_VIEW_PHASOR : TEXT_VIEW_TRACES) : state ? TEXT_ON : TEXT_OFF;
    return text_in(lang, TEXT_ENTRY, {text_in(lang, label), text_in(lang, says)});
}

// Its width in characters, the same in either state: the entries stay in place.
int entry_chars(const Entry& e, Lang lang) {
    size_t n = 0;
    for (int state : {0, 1}) {
        std::u32string t;
        utf8_decode(entry_text(e, lang, state_of(e) < 0 ? -1 : state), t);
        n = std::max(n, t.size());
    }
    return int(n);
}

int value_of(const Description& d, int line) {
    int kind = line / 3, o = line % 3;
    return kind == DESC_AMPLITUDE ? d.maxi[o] : kind == DESC_PERIOD ? d.periode[o] : d.phase[o];
}

// A ring around the box (x0, y0)-(x1, y1) of pix, w wide: black, yellow,
// yellow, black outward, in the colours given (both 0: wiped); with bars,
// only its left and right sides.
void ring_around(uint8_t* pix, int w, int x0, int y0, int x1, int y1, bool bars, uint8_t black, uint8_t yellow) {
    for (int d = 1; d <= RING; d++) {
        uint8_t k = d == 1 || d == RING ? black : yellow;
        int l = x0 - d, r = x1 + d, t = bars ? y0 : y0 - d, b = bars ? y1 : y1 + d;
        for (int x = l; x <= r && !bars; x++) pix[size_t(t) * w + x] = pix[size_t(b) * w + x] = k;
        for (int y = t; y <= b; y++) pix[size_t(y) * w + l] = pix[size_t(y) * w + r] = k;
    }
}

// The ring around the program's control t, or none. The panel's lines lie
// one pixel apart: theirs is two bars, left and right, that leave the lines
// above and below to be read.
void frame_of(int t, bool on) {
    const Target& g = TARGETS[t];
    ring_around(focus.ring.data(), SCREEN_W, g.x0, g.y0, g.x1, g.y1, g.line >= 0, on ? 1 : 0, on ? 2 : 0);
}

// One line of text into pix (PLAT_BAND_W wide) from column left, row top,
// in colour ink, cut at the band's margin; a character the font lacks is left out.
void text_into(std::vector<uint8_t>& pix, const std::string& text, int left, int top, uint8_t ink) {
    std::u32string line;
    utf8_decode(text, line);
    for (int x = left; char32_t c : line) {
        if (x + BAND_GLYPH_W > PLAT_BAND_W - BAND_MARGIN) break;
        if (const BandGlyph* g = band_glyph(c))
            for (int y = 0; y < BAND_GLYPH_H; y++)
                for (int i = 0; i < BAND_GLYPH_W; i++)
                    if (g->rows[y] & (0x80 >> i)) pix[size_t(top + y) * PLAT_BAND_W + size_t(x + i)] = ink;
        x += BAND_GLYPH_W;
    }
}

// The strip with its entries, the one at `ring` (from 0, -1 none) in the
// ring; drawn again only when what it says or the ring's place changed.
void draw_strip(int ring) {
    Lang lang = user_language();
    std::vector<Entry> es = entries();
    std::string text, key = std::to_string(ring);
    for (const Entry& e : es) {
        std::string t = entry_text(e, lang, state_of(e));
        text += (text.empty() ? "" : " \xC2\xB7 ") + t;
        key += "\n" + t;
    }
    if (key == focus.strip_text) return;
    focus.strip_text = key;
    focus.strip.assign(size_t(PLAT_BAND_W) * STRIP_H, CAPTION_PAPER);
    int left = BAND_MARGIN;
    for (size_t i = 0; i < es.size(); i++) {
        int w = entry_chars(es[i], lang) * BAND_GLYPH_W;
        if (left + w + STRIP_PAD + RING > PLAT_BAND_W) break;  // a language too long for the line: the rest left out
        text_into(focus.strip, entry_text(es[i], lang, state_of(es[i])), left, STRIP_TEXT_TOP, CAPTION_INK);
        if (int(i) == ring)
            ring_around(focus.strip.data(), PLAT_BAND_W, left - STRIP_PAD, STRIP_TEXT_TOP - STRIP_PAD,
                        left + w + STRIP_PAD - 1, STRIP_TEXT_TOP + BAND_GLYPH_H + STRIP_PAD - 1, false, STRIP_BLACK,
                        STRIP_YELLOW);
        left += w + STRIP_GAP * BAND_GLYPH_W;
    }
    focus.band_text_strip = text;
    focus.strip_changes++;
}

PlatRect area(int t) {
    const Target& g = TARGETS[t];
    return {g.x0 - RING, g.y0 - RING, g.x1 - g.x0 + 1 + 2 * RING, g.y1 - g.y0 + 1 + 2 * RING};
}

// The band's lines drawn, line `bright` (from 0) in the status colour.
void draw_band(const std::string& text, int bright) {
    focus.band_text = text;
    int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    focus.band_h = 2 * BAND_TOP + lines * BAND_GLYPH_H;
    focus.band_pix.assign(size_t(PLAT_BAND_W) * size_t(focus.band_h), CAPTION_PAPER);
    int top = BAND_TOP;
    for (size_t at = 0, n = 0; at <= text.size(); top += BAND_GLYPH_H, n++) {
        size_t nl = std::min(text.find('\n', at), text.size());
        text_into(focus.band_pix, text.substr(at, nl - at), BAND_MARGIN, top,
                  int(n) == bright ? CAPTION_STATUS : CAPTION_INK);
        at = nl + 1;
    }
}

// The frame with the ring's layer, its strip and the keys band after the others.
void present_with_ring(const PlatFrame& f) {
    PlatFrame out = f;
    int n = std::min(f.nlayers, PLAT_LAYERS_MAX);
    std::copy(f.layers, f.layers + n, focus.layers);
    if (focus.drawn >= 0 && f.w == SCREEN_W && f.h == SCREEN_H && n < PLAT_LAYERS_MAX)
        focus.layers[n++] = {"focus", PLAT_OVER, SCREEN_W, SCREEN_H, focus.ring.data(), RING_RGB, 3, nullptr,
                             focus.changes};
    if (!focus.strip_text.empty() && n < PLAT_LAYERS_MAX)
        focus.layers[n++] = {"strip", PLAT_BELOW, PLAT_BAND_W, STRIP_H, focus.strip.data(), STRIP_RGB, STRIP_COLOURS,
                             focus.band_text_strip.c_str(), focus.strip_changes};
    if (focus.band != BAND_NONE && n < PLAT_LAYERS_MAX)
        focus.layers[n++] = {BAND_NAMES[focus.band], PLAT_BELOW, PLAT_BAND_W, focus.band_h,
                             focus.band_pix.data(), CAPTION_RGB, CAPTION_COLOURS, focus.band_text.c_str(), focus.changes};
    out.nlayers = n;
    out.layers = focus.layers;
    focus.below->present(out);
}

// The ring where it should be now, and its strip; the last frame presented
// again if either changed. None while a demonstration plays: its input is
// the play layer's to hold back or take.
void redraw() {
    bool shown = focus.shown && now().screen == DESC_MAIN && !play_playing();
    if (focus.shown) follow_controls();
    int want = shown && focus.at < focus.controls ? focus.at : -1;
    long strip_before = focus.strip_changes;
    if (shown) {
        draw_strip(focus.at - focus.controls);
    } else if (!focus.strip_text.empty()) {
        focus.strip_text.clear();
        focus.strip_changes++;
    }
    if (want == focus.drawn && focus.band == focus.band_shown && strip_before == focus.strip_changes) return;
    focus.band_shown = focus.band;
    if (focus.ring.empty()) focus.ring.assign(size_t(SCREEN_W) * SCREEN_H, 0);
    PlatRect rects[2];
    int n = 0;
    if (focus.drawn >= 0 && focus.drawn != want) {
        frame_of(focus.drawn, false);
        rects[n++] = area(focus.drawn);
    }
    if (want >= 0 && focus.drawn != want) {
        frame_of(want, true);
        rects[n++] = area(want);
    }
    focus.drawn = want;
    focus.changes++;
    if (!focus.have_last || focus.last.w != SCREEN_W || focus.last.h != SCREEN_H) return;
    PlatFrame f = focus.last;
    f.all = false;
    f.nrects = n;
    f.rects = rects;
    present_with_ring(f);
}

void click(int x, int y) {
    focus.in->pointer(x, y);
    focus.in->button(0, true);
    focus.in->button(0, false);
}

bool open_band(int band);
void s_command(int id, int a, int b);

// Enter or Space on an entry of the strip: what its key does (the view's
// any key, through the view's intent).
void act_entry(const Entry& e) {
    if (e.kind == ENTRY_LESSONS) {
        open_band(BAND_LESSONS);
        return;
    }
    if (e.kind == ENTRY_VIEW) {
        focus.q.queue.push_back({INTENT_VIEW, 0, now().zoom ? 0 : 1});
        return;
    }
    int a = 0, b = 0;
    if (e.row->keys[0].name && !ev_shortcut(e.row->id, e.row->keys[0].key, a, b)) return;
    s_command(e.row->id, a, b);
}

// Enter or Space: the user's click there; on CONTINUE during a run, the
// right button that ends it.
void act() {
    if (focus.at >= focus.controls) {
        act_entry(entries()[size_t(focus.at - focus.controls)]);
        return;
    }
    const Target& g = TARGETS[focus.at];
    if (focus.at == RUN && now().running) {
        focus.in->button(1, true);
        focus.in->button(1, false);
        return;
    }
    click(g.cx, g.cy);
}

void set_line(int line, int v) {
    IntentRange r = intent_range(line);
    focus.q.queue.push_back({INTENT_SET, line, std::clamp(v, r.min, r.max)});
}

// A key on a panel line: true if the ring takes it.
bool line_key(int line, int code, bool extended) {
    Description d = now();
    if (d.running) return false;
    int v = value_of(d, line);
    IntentRange r = intent_range(line);
    if (extended) {
        switch (code) {
        case UP: set_line(line, v + 1); return true;
        case DOWN: set_line(line, v - 1); return true;
        case PAGE_UP: set_line(line, v + 10); return true;
        case PAGE_DOWN: set_line(line, v - 10); return true;
        case HOME: set_line(line, r.min); return true;
        case END: set_line(line, r.max); return true;
        default: return false;
        }
    }
    if (code < '0' || code > '9') return false;
    const Target& g = TARGETS[focus.at];
    click(g.cx, g.cy);
    focus.digit = code;
    return true;
}

// A key while the ring shows: true if it is the ring's.
bool ring_key(int code, bool extended) {
    if (extended && code == SHIFT_TAB) {
        focus.at = (focus.at + targets() - 1) % targets();
        return true;
    }
    if (!extended && code == TAB) {
        focus.at = (focus.at + 1) % targets();
        return true;
    }
    if (!extended && code == ESCAPE) {
        focus.shown = false;
        return true;
    }
    if (!extended && (code == ENTER || code == SPACE)) {
        act();
        return true;
    }
    int line = focus.at < focus.controls ? TARGETS[focus.at].line : -1;
    return line >= 0 && line_key(line, code, extended);
}

// The lessons' band: a line that says how, then each lesson's name and
// title, the chosen one brighter.
void draw_lessons() {
    std::string text = text_in(user_language(), TEXT_LESSONS_KEYS);
    for (size_t i = 0; i < focus.lessons.size(); i++)
        text += "\n" + std::string(int(i) == focus.chosen ? "> " : "  ") + focus.lessons[i].name + "  " +
                focus.lessons[i].title;
    draw_band(text, focus.chosen + 1);
    focus.changes++;
}

// The data's save failed: the message says why until a key or a click.
void say_not_saved(const std::string& error) {
    focus.band_text = band_message(TEXT_DATA_NOT_SAVED, error, focus.band_pix);
    focus.band_h = CAPTION_H;
    focus.band = BAND_MESSAGE;
    focus.band_shown = -1;
    focus.changes++;
}

// Alt+D or the data's entry: the plot's data beside the saved pictures, named as they are.
void save_data() {
    std::string error;
    if (data_write_new(os_saved_stem(), ".csv", &error).empty()) say_not_saved(error);
}

// The keys band's lines: the ring's keys, the additions' shortcuts with
// their labels, then the other keys.
std::string keys_text() {
    Lang lang = user_language();
    std::string line;
    for (int i = 0; i < EXTRA_COMMAND_COUNT; i++) {
        const ExtraCommand& x = EXTRA_COMMANDS[i];
        if (x.label == TEXTS || !x.shortcut) continue;
        line += (line.empty() ? "" : " \xC2\xB7 ") + std::string(x.shortcut) + " " + text_in(lang, x.label);
    }
    return text_in(lang, TEXT_KEYS) + "\n" + line + "\n" + text_in(lang, TEXT_KEYS_MORE);
}

// F1 or F2: its band, or none if it shows already. True: the key is taken.
bool open_band(int band) {
    if (focus.band == band) {
        focus.band = BAND_NONE;
        return true;
    }
    focus.band = band;
    if (band == BAND_KEYS) {
        draw_band(keys_text(), -1);
        return true;
    }
    focus.lessons = lessons_list();
    focus.chosen = 0;
    if (focus.lessons.empty()) draw_band(text_in(user_language(), TEXT_NO_LESSONS), -1);
    else draw_lessons();
    return true;
}

// A key in the lessons' band: Up and Down choose, Enter plays the lesson
// chosen, in the program started again (as a lesson dropped on it plays).
bool lessons_key(int code, bool extended) {
    int n = int(focus.lessons.size());
    if (n == 0) return false;
    if (extended && (code == UP || code == DOWN)) {
        focus.chosen = (focus.chosen + (code == UP ? n - 1 : 1)) % n;
        draw_lessons();
        focus.band_shown = -1;  // presented again
        return true;
    }
    if (extended || code != ENTER) return false;
    if (!os_start_again({"--play", focus.lessons[size_t(focus.chosen)].path})) return true;
    // This one ends as when its window is closed: the window, waiting for
    // its next event, wakes up for it.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return true;
}

// The window's keys: the ring's go no further while the program does not
// wait for a typed key; the others, and all while it waits, go on.
void s_key(int code) {
    if (code == 0 && !focus.zero) {
        focus.zero = true;
        return;
    }
    bool extended = focus.zero;
    focus.zero = false;
    bool taken = false;
    if (focus.band == BAND_MESSAGE) {
        // A key closes the message, and does nothing else.
        focus.band = BAND_NONE;
        taken = true;
    } else if (!focus.want_key && focus.q.queue.empty() && now().screen == DESC_MAIN && !play_playing()) {
        if (extended && (code == F1 || code == F2)) {
            taken = open_band(code == F1 ? BAND_KEYS : BAND_LESSONS);
        } else if (!extended && code == ESCAPE && focus.band != BAND_NONE) {
            focus.band = BAND_NONE;
            taken = true;
        } else if (focus.band == BAND_LESSONS) {
            taken = lessons_key(code, extended);
        } else if (focus.shown) {
            taken = ring_key(code, extended);
        } else if ((!extended && code == TAB) || (extended && code == SHIFT_TAB)) {
            focus.shown = true;
            focus.controls = controls();
            focus.at = extended ? targets() - 1 : 0;
            taken = true;
        }
    }
    if (taken) {
        redraw();
        return;
    }
    if (extended) focus.in->key(0);
    focus.in->key(code);
}

void s_pointer(int x, int y) { focus.in->pointer(x, y); }

// A press closes the message, and it and its release do nothing else.
void s_button(int b, bool down) {
    if (down && focus.band == BAND_MESSAGE) {
        focus.band = BAND_NONE;
        focus.swallowed |= 1 << b;
        redraw();
        return;
    }
    if (!down && (focus.swallowed & 1 << b)) {
        focus.swallowed &= ~(1 << b);
        return;
    }
    focus.in->button(b, down);
}

void s_quit() { focus.in->quit(); }

// The data's save is the window's, this layer's: the rest goes on.
void s_command(int id, int a, int b) {
    if (id != EXTRA_DATA) {
        focus.in->command(id, a, b);
        return;
    }
    save_data();
    redraw();
}

constexpr PlatSink SINK = {s_pointer, s_button, s_key, s_quit, s_command};

// The ring's intents before the window's input, as the intent layer does;
// a digit typed on a line once its entry waits.
void l_poll(int flags) {
    focus.want_key = flags & PLAT_WANT_KEY;
    if (focus.digit && focus.want_key) {
        focus.in->key(focus.digit);
        focus.digit = 0;
    }
    bool busy = intent_poll(focus.q, flags, *focus.in);
    focus.q.refused.clear();  // the program refused it as it refuses a typed value: its screen says so
    if (!busy) focus.below->poll(flags);
    redraw();
}

void l_present(const PlatFrame& f) {
    focus.last = f;
    focus.last.nlayers = std::min(f.nlayers, PLAT_LAYERS_MAX);
    std::copy(f.layers, f.layers + focus.last.nlayers, focus.kept);
    focus.last.layers = focus.kept;
    focus.have_last = true;
    present_with_ring(f);
}

bool l_pointer() { return focus.below->pointer(); }
bool l_open(int w, int h) { return focus.below->open(w, h); }
void l_close() { focus.below->close(); }
void l_warp(int x, int y) { focus.below->warp(x, y); }
uint64_t l_clock() { return focus.below->clock_us(); }
void l_sleep_until(uint64_t us) { focus.below->sleep_until(us); }
bool l_sound(bool on) { return focus.below->sound(on); }
int l_end() { return focus.below->end(); }

constexpr Platform LAYER = {l_pointer, l_open, l_close, l_present, l_poll, l_warp, l_clock, l_sleep_until, l_sound,
                            l_end};

}  // namespace

const PlatSink& focus_sink(const PlatSink& in) {
    focus = Focus{};
    focus.in = &in;
    focus.drawn = -1;
    return SINK;
}

const Platform* focus_layer(const Platform* below) {
    if (!below) return nullptr;
    focus.below = below;
    return &LAYER;
}
