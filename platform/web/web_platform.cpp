// The web backend: the program in a page, its picture in a canvas, its input
// from the page's listeners (web_library.js). The program's loop never
// returns, so poll_page() and sleep_until() give the browser its turn through
// Asyncify: once a frame's worth of work while drawing, and for as long as
// nothing happens while the program waits.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "describe/describe.h"
#include "extras/commands.h"
#include "gfx/cursor.h"
#include "gfx/damage.h"
#include "gfx/high_contrast.h"
#include "input/intent.h"
#include "platform/platform.h"
#include "platform/play/play.h"
#include "platform/script/script.h"
#include "platform/record/record.h"
#include "platform/stack.h"
#include "platform/web/page_table.h"
#include "sound/plot_sound.h"
#include "text/language.h"
#include "text/format.h"

extern "C" {
int web_setup(const char* shortcuts);  // 0 when the page has no canvas; the additions' keys, a line each
int web_next(int* ev);            // the oldest queued input as kind, a, b; 0 when none
void web_open(int w, int h);
void web_blank();
void web_show(const uint32_t* rgba, int w, int h, const PlatRect* rects, int n, int own_cursor);
void web_want_key(int on);
void web_demo(int on);
int web_take_pause();             // the pause the page was asked to start the demonstration at, 0 for none
void web_again(int pause);        // loads the page again to play the demonstration from that pause
int web_french();                 // the page speaks French (Module.french, as the page chose)
char* web_take_demo(int* size);   // the script the page was asked to play (malloc'd, size bytes), or null
char* web_take_setup();           // the state the page's address gives (malloc'd), or null
void web_download(const char* name, const char* text, size_t size);
int web_sound(int on);            // 0 when the page has no sound
void web_sound_voices(const int* v);  // amplitude, period, phase of each oscillation
// A layer's text to its place in the page, null when it goes; a panel's
// pixels with it (w x h, R G B A in memory), else null.
void web_layer(const char* name, const char* text, const uint32_t* rgba, int w, int h);
}

EM_JS(int, web_french, (), { return Module["french"] ? 1 : 0; });
EM_ASYNC_JS(void, web_wait_frame, (), { await new Promise(r => requestAnimationFrame(r)); });
EM_ASYNC_JS(void, web_wait_input, (double ms), { await RUN.waitInput(ms); });

namespace {

constexpr double WORK_MS = 12;    // drawing this long leaves the rest of a 60 Hz frame to the browser
constexpr double FRAME_MS = 16;   // a display refresh
constexpr double WAIT_FOREVER = -1;

struct WebState {
    const PlatSink* in;           // where the input goes
    bool canvas;                  // web_setup found the page's canvas
    char* record;                 // the session recorded so far, record_size bytes
    size_t record_size;
    int w, h;                     // the open mode, 0 x 0 when closed
    PlatFrame frame;              // the latest presented, valid while have_frame
    bool have_frame;
    bool pending;                 // the canvas does not show the latest picture yet
    Damage damage;                // what changed since the canvas was last drawn
    std::vector<uint32_t> rgba;   // the canvas's pixels, R G B A in memory
    PlatRect rects[DAMAGE_MAX_RECTS];
    double yielded_at;            // when the browser last had its turn, ms
    double clock_start;
    int voices[9];                // the parameters last posted to the page's sound
    std::string told[PLAT_LAYERS_MAX];  // the layers whose text the page was last told, by name
    long told_changes[PLAT_LAYERS_MAX];
    int ntold;
    std::vector<uint32_t> panel;  // a panel's pixels as the page takes them
    bool want_key;                // the program waits for a typed key
    int described[SLOT_COUNT];    // web_describe's answer
    std::string setup;            // web_setup_now's
    std::string demo;             // the demonstration the page handed over
    std::string theory;           // web_theory's
    bool high_contrast;           // the main screen shown in the high-contrast palette
    std::vector<int16_t> plot_sound;  // web_plot_sound's
};
WebState web;

double now_ms() { return emscripten_get_now(); }

// The additions' keys, in the table's order, a line each: 1 or 0 (it
// repeats), a space, its name.
std::string shortcut_lines() {
    std::string lines;
    for (int i = 0; i < EXTRA_COMMAND_COUNT; i++)
        for (int j = 0; j < EXTRA_KEYS_MAX && EXTRA_COMMANDS[i].keys[j].name; j++)
            lines += std::string(EXTRA_COMMANDS[i].keys[j].repeats ? "1 " : "0 ") + EXTRA_COMMANDS[i].keys[j].name + "\n";
    return lines;
}

bool attach_page() {
    if (!web.canvas && web_setup(shortcut_lines().c_str())) web.canvas = true;
    if (!web.canvas) format_out(stderr, "sinostra: the page has no canvas to draw in\n");
    return web.canvas;
}

// A pixel as the canvas holds it: R, G, B, A bytes in (little-endian) memory.
uint32_t rgba(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u; }

void show() {
    if (!web.have_frame || web.w == 0) return;
    PlatFrame f = web.frame;
    f.rgb = presented_palette(f, web.high_contrast);
    Colours32 c = frame_colours(f, [](const uint8_t v[3]) { return rgba(v[0], v[1], v[2]); });
    int n = 1;
    if (web.damage.all) web.rects[0] = {0, 0, web.w, web.h};
    else n = damage_rects(web.damage, web.w, web.h, web.rects);
    for (int i = 0; i < n; i++) {
        const PlatRect& r = web.rects[i];
        frame_rect32(web.frame, r, c, &web.rgba[size_t(r.y) * size_t(web.w) + size_t(r.x)], web.w);
    }
    web_show(web.rgba.data(), web.w, web.h, web.rects, n, web.frame.cursor);
    damage_clear(web.damage);
    web.pending = false;
}

void show_pending() {
    if (web.pending) show();
}

// The n-th of the additions' keys (shortcut_lines' order): what it does now
// to the sink, or, when it is not the addition's now, its codes (up to two,
// packed by the page) to the program as keys: the arrows (an Alt key, the page
// packs none: Alt+R with the measure off does nothing).
void shortcut(int n, int codes) {
    for (int i = 0; i < EXTRA_COMMAND_COUNT; i++) {
        const ExtraCommand& x = EXTRA_COMMANDS[i];
        for (int j = 0; j < EXTRA_KEYS_MAX && x.keys[j].name; j++, n--) {
            if (n > 0) continue;
            int a, b;
            if (ev_shortcut(x.id, x.keys[j].key, a, b)) {
                web.in->command(x.id, a, b);
                return;
            }
            for (int k = 0; k < (codes & 0xFF) && k < 2; k++) web.in->key(codes >> (8 + 8 * k) & 0xFF);
            return;
        }
    }
}

bool drain() {
    bool any = false;
    int e[3];
    while (web_next(e)) {
        any = true;
        switch (e[0]) {
        case EV_POINTER:
            if (web.w > 0) web.in->pointer(std::clamp(e[1], 0, web.w - 1), std::clamp(e[2], 0, web.h - 1));
            break;
        case EV_BUTTON: web.in->button(e[1], e[2] != 0); break;
        case EV_KEY: web.in->key(e[1]); break;
        case EV_SOUND: web.in->command(EXTRA_SOUND, 0, 0); break;
        case EV_SHORTCUT: shortcut(e[1], e[2]); break;
        // The panel's: what the user means, op * 16 + line, and the value.
        case EV_INTENT:
            if (e[1] >= 0 && e[1] / 16 <= INTENT_MEASURE && e[1] % 16 < 9)
                intent_push({IntentOp(e[1] / 16), e[1] % 16, e[2]});
            break;
        default: break;
        }
    }
    return any;
}

// The parameters the program published, to the page's sound when they changed.
void post_voices() {
    int v[9];
    snd_voices(v);
    if (std::equal(v, v + 9, web.voices)) return;
    std::copy(v, v + 9, web.voices);
    web_sound_voices(v);
}

bool has_pointer() { return attach_page(); }

bool open_mode(int w, int h) {
    if (!attach_page()) return false;
    web_open(w, h);
    web.w = w;
    web.h = h;
    web.rgba.assign(size_t(w) * size_t(h), rgba(0, 0, 0));
    web.have_frame = web.pending = false;
    damage_clear(web.damage);
    return true;
}

void close_mode() {
    web.w = web.h = 0;
    web.have_frame = web.pending = false;
    if (web.canvas) web_blank();
}

// A layer's text, and a panel's pixels, to the page.
void tell_layer(const PlatLayer& l) {
    if (l.where != PLAT_BESIDE || !l.pix) {
        web_layer(l.name, l.text, nullptr, 0, 0);
        return;
    }
    web.panel.resize(size_t(l.w) * size_t(l.h));
    for (size_t i = 0; i < web.panel.size(); i++) {
        const uint8_t* c = l.rgb[l.pix[i] % l.colours];
        web.panel[i] = rgba(c[0], c[1], c[2]);
    }
    web_layer(l.name, l.text, web.panel.data(), l.w, l.h);
}

// The page shows the layers' texts (and the panels) in places of its own,
// by the layers' names: it is told a text when it changed, and null when its
// layer went.
void tell_layers(const PlatFrame& f) {
    for (int i = 0; i < web.ntold; i++) {
        bool kept = false;
        for (int j = 0; j < f.nlayers; j++) kept |= f.layers[j].text && web.told[i] == f.layers[j].name;
        if (!kept) web_layer(web.told[i].c_str(), nullptr, nullptr, 0, 0);
    }
    std::string told[PLAT_LAYERS_MAX];
    long changes[PLAT_LAYERS_MAX];
    int n = 0;
    for (int j = 0; j < f.nlayers; j++) {
        const PlatLayer& l = f.layers[j];
        if (!l.text) continue;
        bool same = false;
        for (int i = 0; i < web.ntold; i++) same |= web.told[i] == l.name && web.told_changes[i] == l.changes;
        if (!same) tell_layer(l);
        told[n] = l.name;
        changes[n++] = l.changes;
    }
    std::copy(told, told + n, web.told);
    std::copy(changes, changes + n, web.told_changes);
    web.ntold = n;
}

void present(const PlatFrame& f) {
    tell_layers(f);
    web.frame = f;
    damage_frame(web.damage, f);
    web.have_frame = web.pending = true;
}

void poll_page(int flags) {
    if (!web.canvas) return;
    post_voices();
    web.want_key = flags & PLAT_WANT_KEY;
    web_want_key(web.want_key);
    bool any = drain();
    if (!(flags & (PLAT_IDLE | PLAT_WANT_KEY))) {
        if (now_ms() - web.yielded_at < WORK_MS) return;
        show_pending();
        web_wait_frame();
    } else {
        if (any) return;
        show_pending();
        // Nothing can change without input: no timer runs meanwhile.
        web_wait_input(WAIT_FOREVER);
    }
    web.yielded_at = now_ms();
    drain();
}

// The OS pointer cannot be moved from a page: positions stay absolute. An
// axis the mouse service pins stays pinned (it clamps the hand), and the
// other follows the pointer where it is.
void warp(int, int) {}

uint64_t clock_us() { return uint64_t((now_ms() - web.clock_start) * 1000.0); }

// Nothing in a page asks the program to quit, so the sleep always runs to its
// end. A sleep shorter than a frame ends at the next one: the browser shows
// one picture a frame, and the steps that fell due meanwhile are made at once
// (the run keeps its pace), one wake-up a frame instead of one a step.
void sleep_until(uint64_t us) {
    if (!web.canvas) return;
    post_voices();
    for (;;) {
        drain();
        uint64_t now = clock_us();
        if (now >= us) return;
        double ms = double(us - now) / 1000.0;
        show_pending();
        if (ms < FRAME_MS) web_wait_frame();
        else web_wait_input(ms);
        web.yielded_at = now_ms();
    }
}

// The page's AudioWorklet makes the sound on the audio thread from the
// parameters posted at each poll (post_voices), with the core's synthesis
// built on its own (sound_worklet.cpp): it fades out when told off.
bool sound(bool on) { return web_sound(on) != 0; }

int end() { return 0; }

constexpr Platform WEB_PLATFORM = {has_pointer, open_mode, close_mode, present, poll_page, warp, clock_us, sleep_until, sound,
                                   end};

}  // namespace

// What the screen shows, for the page's screen-reader texts, in the slots of page_table.h.
extern "C" EMSCRIPTEN_KEEPALIVE const int* web_describe() {
    Description d = describe(web.want_key);
    int* o = web.described;
    o[SLOT_SCREEN] = d.screen;
    o[SLOT_ZOOM] = d.zoom;
    o[SLOT_T] = d.t;
    for (int i = 0; i < 3; i++) {
        o[SLOT_MAXI + i] = d.maxi[i];
        o[SLOT_PERIODE + i] = d.periode[i];
        o[SLOT_PHASE + i] = d.phase[i];
    }
    o[SLOT_RUNNING] = d.running;
    o[SLOT_ENTRY] = d.entry;
    o[SLOT_SOUND] = d.sound;
    o[SLOT_PLOTTED] = d.plotted;
    for (int k = 0; k < 4; k++) o[SLOT_Y + k] = d.y[k];
    o[SLOT_TREND] = d.trend;
    for (int k = 0; k < 3; k++) o[SLOT_ANGLE + k] = d.angle[k];
    return o;
}

// What the theory says of the amplitudes, periods and phases given, for the
// page's description of a web_describe answer (an entry may change the
// program's own while it waits).
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_theory(int a1, int a2, int a3, int t1, int t2, int t3, int p1, int p2,
                                                       int p3) {
    Description d{};
    const int a[3] = {a1, a2, a3}, t[3] = {t1, t2, t3}, p[3] = {p1, p2, p3};
    for (int k = 0; k < 3; k++) {
        d.maxi[k] = a[k];
        d.periode[k] = t[k];
        d.phase[k] = p[k];
    }
    web.theory = describe_theory(d);
    return web.theory.c_str();
}

// The page's "Contraste": the main screen presented in the high-contrast
// palette, or in the program's own again, at once.
extern "C" EMSCRIPTEN_KEEPALIVE void web_high_contrast(int on) {
    web.high_contrast = on != 0;
    web.damage.all = true;
    show();
}

// The page's "Écouter": the sum's curve as sound, its samples at
// PLAT_SOUND_RATE, how many, then where.
extern "C" EMSCRIPTEN_KEEPALIVE int web_plot_sound() {
    web.plot_sound = plot_sound();
    return int(web.plot_sound.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* web_plot_samples() { return web.plot_sound.data(); }

// A page has no folders: what a played script writes is offered as a
// download (platform/web/downloads.cpp).
std::string plat_pictures_folder() { return ""; }

// The page's "Enregistrer": the session so far as a download.
extern "C" EMSCRIPTEN_KEEPALIVE void web_record_download() {
    rec_flush();
    web_download("sinostra-session.txt", web.record, web.record_size);
}

// A page has no files: the session is recorded in memory, all the time, and
// a demonstration comes from the page.
namespace {

// Back to an earlier pause: the page loads again, to replay the
// demonstration up to it; meanwhile nothing happens.
[[noreturn]] void play_again(int pause) {
    web_again(pause);
    for (;;) web_wait_input(WAIT_FOREVER);
}

const Platform* page(const PlatSink& in) {
    web.in = &in;
    return &WEB_PLATFORM;
}

const Platform* demo(const PlatSink& in) { return script_from_text("demo", web.demo, in); }

// A page has no files: the session is recorded in memory, all the time.
const Platform* recorder(const Platform* below) {
    return rec_begin(below, open_memstream(&web.record, &web.record_size));
}

}  // namespace

const Platform* plat_select(const PlatOptions& o, const PlatSink& in, int& code) {
    web.clock_start = now_ms();
    // The program's texts follow the browser's language, as the page's do.
    setenv("LANG", web_french() ? "fr_FR.UTF-8" : "en_US.UTF-8", 1);
    Stack s{};
    s.window = page;
    // The demonstration first: the session's recording says the speed it plays at.
    int size = 0;
    if (char* text = web_take_demo(&size)) {
        web.demo.assign(text, size_t(size));
        std::free(text);
        s.script = demo;
    }
    // A script the desktop would refuse is not played: the program starts
    // without it, the page saying why (the line printed). A pause it does
    // not have: played from its start.
    s.script_optional = true;
    s.show = PlayShow{[](bool on, bool) { web_demo(on); }, play_again};
    s.lang = user_language();
    s.pause = web_take_pause();
    // The panel's intents, and the state the address gives, come as a user's input would.
    s.intents = true;
    char* setup = web_take_setup();
    s.setup = setup;
    s.setup_said = "setup: ";
    s.speed = o.speed;
    s.recorder = recorder;
    const Platform* p = stack_layers(s, in, code);
    std::free(setup);
    return p;
}

// The page's "Lien": the state now, as the address's fragment gives it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_setup_now() {
    web.setup = setup_now();
    return web.setup.c_str();
}
