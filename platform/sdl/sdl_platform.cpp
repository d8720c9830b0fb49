#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "extras/commands.h"
#include "gfx/cursor.h"
#include "gfx/damage.h"
#include "platform/caption/band.h"
#include "platform/file_write.h"
#include "platform/png_write.h"
#include "platform/record/record.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/lessons.h"
#include "platform/sdl/picture.h"
#include "platform/sdl/os.h"
#include "platform/sdl/window_icon.h"
#include "text/language.h"

namespace {

// Both modes fill a 4:3 picture, as on the monitor of the time.
constexpr int LOGICAL_W = 640;
constexpr int LOGICAL_H = 480;
constexpr int WAIT_FOREVER = -1;
constexpr Uint32 WARP_SETTLE_MS = 250;  // how long a warp's own motion may take to come back
constexpr Uint64 QUIET_MS = 1000;       // a wake-up this long after the last input or picture is counted as idle
constexpr int TEXT_MAX = 32;            // an SDL text event holds fewer bytes than that
constexpr const char* TITLE = "SINOSTRA";
constexpr Uint32 FADE_WAIT_MS = 10;     // an idle wait while the sound fades out before its device stops

struct SdlState {
    PlatOptions opt;
    const PlatSink* in;       // where the input goes
    bool started;             // SDL_Init done
    SDL_Window* win;
    SDL_Surface* surf;        // the window's pixels; null when it must be fetched again
    Picture pic;              // how the picture lies in them
    int below_h;              // rows of the bands laid out under the picture
    int beside_w;             // columns of the panels laid out on its right
    int unlowered;            // the window's scale before the bands lowered it to fit the screen, 0 if they did not
    const char* band_shown[PLAT_LAYERS_MAX];  // each layer of the frame as drawn: its name, null for none
    long band_changes[PLAT_LAYERS_MAX];       // and its count of changes
    int w, h;                 // the open mode, 0 x 0 in text mode
    PlatFrame given;          // the latest presented, valid while have_frame;
    PlatFrame frame;          // the same with the window's message among its layers
    PlatLayer layers[PLAT_LAYERS_MAX];  // that frame's layers
    std::string notice;       // the window's own message under the picture, until a key or a click
    std::vector<uint8_t> notice_pix;  // its pixels, CAPTION_W x CAPTION_H colours of CAPTION_RGB
    long notice_changes;
    int swallowed;            // the buttons whose press closed it, as bits: their release goes nowhere
    bool have_frame;
    bool pending;             // the window does not show the latest picture yet
    bool whole;               // the window must be drawn whole
    Damage damage;            // what changed since the window was last drawn
    PlatRect rects[DAMAGE_MAX_RECTS];  // what a show() draws
    std::vector<SDL_Rect> update;  // the window's parts drawn by a show()
    Uint64 period;            // performance counter ticks per display refresh
    Uint64 shown_at;
    bool pointer_hidden;
    bool warped;              // a warp's own motion may still come
    int warp_x, warp_y;
    Uint64 warp_until;
    Uint64 clock_start;       // clock_us() counts from here
    bool quit;                // the user asked to quit
    bool playing;             // the title says a demonstration plays,
    bool lesson;              // a lesson
    const char* stats;        // where to write the figures at exit, or null
    long frames;              // frames presented
    long long first_frame_ms; // wall clock of the first frame with a picture, 0 before
    long wakeups;             // returns from a wait
    long quiet_wakeups;       // those that came a second or more after the last input or picture
    Uint64 busy_at;           // the last input or picture
    bool drop_text;           // the key just taken by the window may still come as text
};
SdlState sdl;

// For bench/figures.py: SINOSTRA_STATS=FILE makes the program say there, at
// exit, when it first showed a picture and how many frames it presented.
void write_stats() {
    FILE* f = file_open(sdl.stats, "w");
    if (!f) return;
    std::fprintf(f, "first_frame_unix_ms %lld\nframes %ld\nwakeups %ld\nquiet_wakeups %ld\n", sdl.first_frame_ms,
                 sdl.frames, sdl.wakeups, sdl.quiet_wakeups);
    audio_write_stats(f);
    std::fclose(f);
}

Uint64 ms_ticks(Uint32 ms) { return SDL_GetPerformanceFrequency() * ms / 1000; }

bool start() {
    if (sdl.started) return true;
    os_quit_on_signals();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sinostra: no display: %s\n", SDL_GetError());
        return false;
    }
    // Without a window system SDL falls back on drivers that show nothing:
    // a program nobody can see or stop is worse than none.
    // An empty SDL_VIDEODRIVER asks for no driver, as SDL itself reads it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool blind = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
    if (blind && !(asked && *asked)) {
        std::fprintf(stderr, "sinostra: no display: no window system, only SDL's %s video driver\n", driver);
        SDL_Quit();
        return false;
    }
    // No SDL_Quit at exit: the window system frees all a program had when it
    // ends, while tearing the window down here raced SDL's own wake-up
    // message to it (an X error, exit code 1, about one exit in eight under load).
    sdl.started = true;
    // The picture is scaled into the window's own pixels and only what
    // changed goes to the window system: measured under X11, far cheaper than
    // a renderer, whose every frame uploads and scales the whole window, and
    // the GL stack is not loaded at all. SDL_FRAMEBUFFER_ACCELERATION still
    // puts those pixels through a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The first click into the window is a click for the program too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_StartTextInput();
    return true;
}

void update_period() {
    SDL_DisplayMode m{};
    int hz = 0;
    int d = SDL_GetWindowDisplayIndex(sdl.win);
    if (d >= 0 && SDL_GetCurrentDisplayMode(d, &m) == 0) hz = m.refresh_rate;
    // Some servers (Xvfb) report no rate at all.
    if (hz <= 0) hz = 60;
    sdl.period = SDL_GetPerformanceFrequency() / Uint64(hz);
}

// While a demonstration plays, in the user's language, with how to take over.
std::string title() {
    if (!sdl.playing) return TITLE;
    return text_in(user_language(), sdl.lesson ? TEXT_TITLE_LESSON : TEXT_TITLE_DEMO);
}

void show_pointer(bool on) {
    if (sdl.pointer_hidden != on) return;
    SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
    sdl.pointer_hidden = !on;
}

// Rows under the picture and columns on its right, at scale 1, for the frame's bands and panels.
int below() { return sdl.below_h; }
int beside() { return sdl.beside_w; }

int bands_height(const PlatFrame& f) {
    int h = 0;
    for (int i = 0; i < f.nlayers; i++)
        if (f.layers[i].where == PLAT_BELOW) h += f.layers[i].h;
    return h;
}

int panels_width(const PlatFrame& f) {
    int w = 0;
    for (int i = 0; i < f.nlayers; i++)
        if (f.layers[i].where == PLAT_BESIDE) w += f.layers[i].w;
    return w;
}

bool fetch_surface() {
    if (sdl.surf) return true;
    sdl.surf = SDL_GetWindowSurface(sdl.win);
    if (!sdl.surf || sdl.surf->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "sinostra: cannot draw into the window: %s\n",
                     sdl.surf ? "its pixels are not 32-bit" : SDL_GetError());
        sdl.surf = nullptr;
        return false;
    }
    picture_layout(sdl.pic, static_cast<uint32_t*>(sdl.surf->pixels), sdl.surf->pitch / 4, sdl.surf->w, sdl.surf->h,
                   std::max(sdl.w, 1), sdl.h, below(), beside());
    sdl.whole = true;
    return true;
}

Uint32 map(const uint8_t c[3]) { return SDL_MapRGB(sdl.surf->format, c[0], c[1], c[2]); }

void forget_bands() {
    for (const char*& name : sdl.band_shown) name = nullptr;
}

void draw(const PlatRect& r, const Colours32& c) {
    PlatRect d = picture_draw(sdl.pic, sdl.frame, r, c);
    if (d.w > 0 && d.h > 0) sdl.update.push_back({d.x, d.y, d.w, d.h});
}

// The frame's bands under the picture, one below the other, and its panels
// on its right, one beside the other, each drawn again when it changed.
void draw_bands(const Colours32& c) {
    int above = 0, left = 0;
    for (int i = 0; i < sdl.frame.nlayers; i++) {
        const PlatLayer& l = sdl.frame.layers[i];
        if (l.where == PLAT_OVER) continue;
        bool same = sdl.band_shown[i] && !std::strcmp(sdl.band_shown[i], l.name) && sdl.band_changes[i] == l.changes;
        if (sdl.whole || sdl.damage.all || !same) {
            PlatRect d = l.where == PLAT_BELOW ? picture_below(sdl.pic, l, above, c.layer[i])
                                               : picture_beside(sdl.pic, l, left, c.layer[i]);
            if (d.w > 0 && d.h > 0) sdl.update.push_back({d.x, d.y, d.w, d.h});
            sdl.band_shown[i] = l.name;
            sdl.band_changes[i] = l.changes;
        }
        if (l.where == PLAT_BELOW) above += l.h;
        else left += l.w;
    }
}

void show() {
    sdl.pending = false;
    if (!fetch_surface()) return;
    sdl.update.clear();
    if (sdl.whole) SDL_FillRect(sdl.surf, nullptr, SDL_MapRGB(sdl.surf->format, 0, 0, 0));
    if (sdl.have_frame && sdl.w > 0) {
        Colours32 c = frame_colours(sdl.frame, map);
        if (sdl.whole || sdl.damage.all) {
            draw({0, 0, sdl.w, sdl.h}, c);
        } else {
            int n = damage_rects(sdl.damage, sdl.w, sdl.h, sdl.rects);
            for (int i = 0; i < n; i++) draw(sdl.rects[i], c);
        }
        draw_bands(c);
    }
    if (sdl.whole) SDL_UpdateWindowSurface(sdl.win);
    else if (!sdl.update.empty()) SDL_UpdateWindowSurfaceRects(sdl.win, sdl.update.data(), int(sdl.update.size()));
    damage_clear(sdl.damage);
    sdl.whole = false;
    sdl.shown_at = sdl.busy_at = SDL_GetPerformanceCounter();
    sdl.frames++;
    if (sdl.have_frame && !sdl.first_frame_ms) sdl.first_frame_ms = os_wall_ms();
}

// Time until the next refresh may be shown, in whole milliseconds rounded up.
Uint32 ms_until_due() {
    Uint64 since = SDL_GetPerformanceCounter() - sdl.shown_at;
    if (since >= sdl.period) return 0;
    Uint64 f = SDL_GetPerformanceFrequency();
    return Uint32(((sdl.period - since) * 1000 + f - 1) / f);
}

// The usable part of the window's screen (without its task bar); false if
// it is not known.
bool usable_area(SDL_Rect& r) {
    int d = sdl.win ? SDL_GetWindowDisplayIndex(sdl.win) : 0;
    return SDL_GetDisplayUsableBounds(std::max(d, 0), &r) == 0;
}

// The largest scale whose window, with its frame's rows (title bar and
// border), fits the screen's usable part, or 0 if that is not known.
int fitting_scale(int frame_h = 0) {
    SDL_Rect r{};
    if (!usable_area(r)) return 0;
    return std::max(1, std::min(r.w / (LOGICAL_W + beside()), (r.h - frame_h) / (LOGICAL_H + below())));
}

// --scale, lowered to what fits: a taller window would put its title bar,
// and the means to move it, off the screen.
int window_scale() {
    int fit = fitting_scale();
    if (sdl.opt.scale == 0) return std::max(fit, 1);
    if (fit == 0 || sdl.opt.scale <= fit) return sdl.opt.scale;
    std::fprintf(stderr, "sinostra: --scale %d does not fit the screen: scale %d, the largest that fits\n",
                 sdl.opt.scale, fit);
    return fit;
}

bool create_window() {
    int s = window_scale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | (sdl.opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    sdl.win = SDL_CreateWindow(title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               (LOGICAL_W + beside()) * s, (LOGICAL_H + below()) * s, flags);
    if (!sdl.win) {
        std::fprintf(stderr, "sinostra: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    set_window_icon(sdl.win);
    // Smaller than one pixel a pixel, integer scaling would crop the picture
    // (and leave out the bands: keep_room_for_bands).
    SDL_SetWindowMinimumSize(sdl.win, LOGICAL_W, LOGICAL_H);
    update_period();
    return true;
}

bool open_mode(int w, int h) {
    if (!start()) return false;
    if (!sdl.win && !create_window()) return false;
    sdl.w = w;
    sdl.h = h;
    sdl.surf = nullptr;           // fetched again, and laid out for the mode
    if (!fetch_surface()) return false;
    sdl.have_frame = false;
    sdl.warped = false;
    show();
    return true;
}

void close_mode() {
    sdl.w = sdl.h = 0;
    sdl.have_frame = false;
    sdl.warped = false;
    if (!sdl.win) return;
    show_pointer(true);
    sdl.whole = true;
    show();
}

// A window moved, if need be, so that all of it and its frame lie on the
// screen's usable part, its title bar first.
void keep_on_screen(int w, int h, int top, int left, int bottom, int right) {
    SDL_Rect r{};
    if (!usable_area(r)) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl.win, &x, &y);
    int nx = std::max(std::min(x, r.x + r.w - w - right), r.x + left);
    int ny = std::max(std::min(y, r.y + r.h - h - bottom), r.y + top);
    if (nx != x || ny != y) SDL_SetWindowPosition(sdl.win, nx, ny);
}

// A band under the picture or a panel on its right comes or goes: a window
// of its own size grows or shrinks by it, at the picture's scale, lowered as
// at start-up where the screen is too small for it and moved to keep it
// whole on the screen; the scale comes back when the band goes. Full screen
// or maximized, the picture's scale leaves room for the bands and panels.
void lay_out_bands(int beside_before) {
    if (!(SDL_GetWindowFlags(sdl.win) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED))) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(sdl.win, &top, &left, &bottom, &right);
        int s = sdl.unlowered ? sdl.unlowered : std::max(sdl.pic.scale, 1), fit = fitting_scale(top + bottom);
        sdl.unlowered = fit > 0 && s > fit ? s : 0;
        if (sdl.unlowered) s = fit;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(sdl.win, &ww, &wh);
        int wide = (LOGICAL_W + beside()) * s;
        int w = sdl.unlowered ? wide : std::max(ww + (beside() - beside_before) * s, wide), h = (LOGICAL_H + below()) * s;
        SDL_SetWindowSize(sdl.win, w, h);
        keep_on_screen(w, h, top, left, bottom, right);
    }
    sdl.surf = nullptr;
    forget_bands();
    sdl.whole = sdl.pending = true;
}

// A window made smaller than the picture and its bands and panels at one
// pixel a pixel grows back to that size: else the bands (the measure's
// readout, a lesson's caption, a message) would not be shown. Not by changing the
// window's minimum size: SDL's X11 window then moves back to the place SDL
// last gave it, wherever it was moved since.
void keep_room_for_bands() {
    if (SDL_GetWindowFlags(sdl.win) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
    int ww = 0, wh = 0, wide = LOGICAL_W + beside(), need = LOGICAL_H + below();
    SDL_GetWindowSize(sdl.win, &ww, &wh);
    if (ww < wide || wh < need) SDL_SetWindowSize(sdl.win, std::max(ww, wide), std::max(wh, need));
}

// The frame to draw: the latest presented, with the window's message, if
// any, as a band below the frame's own.
void compose() {
    sdl.frame = sdl.given;
    int n = std::min(sdl.given.nlayers, PLAT_LAYERS_MAX - 1);
    std::copy(sdl.given.layers, sdl.given.layers + n, sdl.layers);
    if (!sdl.notice.empty())
        sdl.layers[n++] = {"message", PLAT_BELOW, CAPTION_W, CAPTION_H, sdl.notice_pix.data(), CAPTION_RGB,
                           CAPTION_COLOURS, sdl.notice.c_str(), sdl.notice_changes};
    sdl.frame.nlayers = n;
    sdl.frame.layers = sdl.layers;
    int h = bands_height(sdl.frame), w = panels_width(sdl.frame), before = sdl.beside_w;
    if (sdl.win && (h != sdl.below_h || w != sdl.beside_w)) {
        sdl.below_h = h;
        sdl.beside_w = w;
        lay_out_bands(before);
    }
    sdl.pending = true;
}

void present(const PlatFrame& f) {
    sdl.given = f;
    damage_frame(sdl.damage, f);
    sdl.have_frame = true;
    compose();
    show_pointer(!f.cursor);
}

void motion(int wx, int wy) {
    if (sdl.w == 0 || !fetch_surface()) return;
    int x = picture_x(sdl.pic, wx), y = picture_y(sdl.pic, wy);
    if (sdl.warped) {
        sdl.warped = false;
        // The warp's own echo, off by rounding at most: the cursor stays.
        if (SDL_GetPerformanceCounter() < sdl.warp_until && std::abs(x - sdl.warp_x) <= 1 &&
            std::abs(y - sdl.warp_y) <= 1)
            return;
    }
    sdl.in->pointer(x, y);
}

void warp(int x, int y) {
    if (!sdl.win || sdl.w == 0 || !fetch_surface()) return;
    // The middle of the window pixels that show (x, y): its motion comes back as (x, y).
    SDL_WarpMouseInWindow(sdl.win, picture_wx(sdl.pic, x), picture_wy(sdl.pic, y));
    sdl.warped = true;
    sdl.warp_x = x;
    sdl.warp_y = y;
    sdl.warp_until = SDL_GetPerformanceCounter() + ms_ticks(WARP_SETTLE_MS);
}

// Started from a desktop's menu or the Explorer, nobody reads stderr: the
// key just pressed, or the file just dropped, gets its answer in the window,
// in a band under the picture. Not a message box, which would hold the
// program, closing its window and SIGTERM included, until its OK.
void say_failed(TextId what, const std::string& error) {
    sdl.notice = band_message(what, error, sdl.notice_pix);
    sdl.notice_changes++;
    compose();
}

// A key or a click closes the message, and does nothing else.
bool close_notice() {
    if (sdl.notice.empty()) return false;
    sdl.notice.clear();
    compose();
    return true;
}

void save_screen() {
    if (!sdl.have_frame) return;
    std::vector<uint8_t> pic(size_t(sdl.frame.w) * size_t(sdl.frame.h) * 3);
    frame_rgb24(sdl.frame, pic.data(), false);
    std::string error;
    if (!png_write_new(os_saved_stem(), sdl.frame.w, sdl.frame.h, pic.data(), ".png", &error).empty()) return;
    say_failed(TEXT_SCREENSHOT_NOT_SAVED, error);
}

// The additions' keys (extras/commands.h): "Alt+" asks for Alt without
// Ctrl, and a letter's case is not looked at; a named key without "Alt+"
// does not look at Alt, and with "Shift+" or without it asks for Shift or
// its absence.
struct NamedKey {
    const char* name;
    SDL_Keycode sym;
};
constexpr NamedKey NAMED_KEYS[] = {{"Left", SDLK_LEFT}, {"Right", SDLK_RIGHT}, {"Up", SDLK_UP}, {"Down", SDLK_DOWN}};

bool key_named(std::string_view name, const SDL_Keysym& k) {
    bool alt = (k.mod & KMOD_ALT) && !(k.mod & KMOD_CTRL), shift = k.mod & KMOD_SHIFT;
    bool want_alt = name.starts_with("Alt+");
    if (want_alt) name.remove_prefix(4);
    bool want_shift = name.starts_with("Shift+");
    if (want_shift) name.remove_prefix(6);
    if (want_alt && !alt) return false;
    if (name.size() == 1) return k.sym == SDL_Keycode(std::tolower((unsigned char)name[0]));
    for (const NamedKey& n : NAMED_KEYS)
        if (name == n.name) return k.sym == n.sym && shift == want_shift;
    return false;
}

// An addition's key: what it does now goes to the sink; true if taken. A
// key its row lets repeat acts again while held (an arrow moves the cursor
// on); the others act once, their repeats dropped. One that is not the
// addition's now goes to the program, unless it is an Alt key: those never
// reach it, as Alt+S and Alt+D (Alt+R with the measure off does nothing).
// A row without keys is given by its shortcut, here only (Alt+S, Alt+D).
bool shortcut(const SDL_Keysym& k, bool repeat) {
    for (int i = 0; i < EXTRA_COMMAND_COUNT; i++) {
        const ExtraCommand& x = EXTRA_COMMANDS[i];
        if (!x.keys[0].name && x.shortcut && key_named(x.shortcut, k)) {
            if (!repeat) sdl.in->command(x.id, 0, 0);
            return true;
        }
        for (int j = 0; j < EXTRA_KEYS_MAX && x.keys[j].name; j++) {
            if (!key_named(x.keys[j].name, k)) continue;
            if (repeat && !x.keys[j].repeats) return true;
            int a, b;
            if (!ev_shortcut(x.id, x.keys[j].key, a, b)) return std::string_view(x.keys[j].name).starts_with("Alt+");
            sdl.in->command(x.id, a, b);
            return true;
        }
    }
    return false;
}

void toggle_fullscreen() {
    bool full = SDL_GetWindowFlags(sdl.win) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(sdl.win, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    sdl.pending = true;
}

void key_down(const SDL_KeyboardEvent& k) {
    SDL_Keycode key = k.keysym.sym;
    if (close_notice()) {
        // Its character, if it has one, comes next as text and is dropped too.
        sdl.drop_text = key >= SDLK_SPACE && key != SDLK_DELETE && !(key & SDLK_SCANCODE_MASK) &&
                        !(k.keysym.mod & (KMOD_CTRL | KMOD_ALT));
        return;
    }
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT)) {
        if (!k.repeat && sdl.win) toggle_fullscreen();
        return;
    }
    if (key == SDLK_PRINTSCREEN) {
        if (!k.repeat) save_screen();
        return;
    }
    // Alt+P, while a session is recorded: a lesson's pause there; its letter is not typed.
    bool alt = (k.keysym.mod & KMOD_ALT) && !(k.keysym.mod & KMOD_CTRL);
    sdl.drop_text = alt && key == SDLK_p;
    if (sdl.drop_text) {
        if (!k.repeat) rec_mark();
        return;
    }
    if (shortcut(k.keysym, k.repeat)) {
        sdl.drop_text = alt;
        return;
    }
    int codes[2];
    int n = keymap_keydown(key, k.keysym.mod, codes);
    for (int i = 0; i < n; i++) sdl.in->key(codes[i]);
}

void button(const SDL_MouseButtonEvent& b) {
    int n = b.button == SDL_BUTTON_LEFT ? 0 : b.button == SDL_BUTTON_RIGHT ? 1 : b.button == SDL_BUTTON_MIDDLE ? 2 : -1;
    if (n < 0) return;
    if (b.state == SDL_PRESSED && close_notice()) {
        sdl.swallowed |= 1 << n;
        return;
    }
    if (b.state == SDL_RELEASED && (sdl.swallowed & 1 << n)) {
        sdl.swallowed &= ~(1 << n);
        return;
    }
    if (sdl.w > 0 && fetch_surface()) sdl.in->pointer(picture_x(sdl.pic, b.x), picture_y(sdl.pic, b.y));
    sdl.in->button(n, b.state == SDL_PRESSED);
}

// A file dropped on the window plays, as one given alone on the command line
// does, in the program started again by the played files' rules; this one
// ends as when its window is closed. One that cannot be played says why here,
// where the user is, and the window goes on.
void dropped(char* file) {
    std::string path = file;
    SDL_free(file);
    std::string fault = lesson_fault(path, path.substr(path.find_last_of("/\\") + 1));
    if (!fault.empty()) {
        say_failed(TEXT_DROP_NOT_PLAYED, fault);
        return;
    }
    if (!os_start_again({"--play", path})) return;
    sdl.quit = true;
    sdl.in->quit();
}

void handle(const SDL_Event& e) {
    sdl.busy_at = SDL_GetPerformanceCounter();
    switch (e.type) {
    case SDL_QUIT:
        sdl.quit = true;
        sdl.in->quit();
        break;
    case SDL_MOUSEMOTION: motion(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: button(e.button); break;
    case SDL_KEYDOWN: key_down(e.key); break;
    case SDL_DROPFILE: dropped(e.drop.file); break;
    case SDL_DROPTEXT: SDL_free(e.drop.file); break;  // text is no file to play
    case SDL_TEXTINPUT: {
        if (sdl.drop_text) {
            sdl.drop_text = false;
            break;
        }
        int codes[TEXT_MAX];
        int n = keymap_text(e.text.text, codes, TEXT_MAX);
        for (int i = 0; i < n; i++) sdl.in->key(codes[i]);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            sdl.quit = true;
            sdl.in->quit();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            sdl.whole = sdl.pending = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            sdl.surf = nullptr;   // SDL makes the window's pixels anew
            sdl.whole = sdl.pending = true;
            keep_room_for_bands();
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: update_period(); break;
        default: break;
        }
        break;
    default: break;
    }
}

bool drain() {
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handle(e);
        any = true;
    }
    return any;
}

// Waits up to ms (WAIT_FOREVER: until an event), then hands over what came.
bool wait_for(int ms) {
    SDL_Event e;
    bool got = SDL_WaitEventTimeout(&e, ms) != 0;
    sdl.wakeups++;
    if (SDL_GetPerformanceCounter() - sdl.busy_at >= ms_ticks(QUIET_MS)) sdl.quiet_wakeups++;
    if (!got) return false;
    handle(e);
    drain();
    return true;
}

// The program cannot go on without input: nothing wakes the backend but an
// event, or a sound that fades out (SDL's audio thread plays it meanwhile).
void wait_idle() { wait_for(audio_fading() ? int(FADE_WAIT_MS) : WAIT_FOREVER); }

void poll(int flags) {
    if (!sdl.started) return;
    audio_rest();
    bool any = drain();
    if (!sdl.win) return;
    if (any || !(flags & (PLAT_IDLE | PLAT_WANT_KEY))) {
        if (sdl.pending && ms_until_due() == 0) show();
        return;
    }
    if (sdl.pending) {
        Uint32 due = ms_until_due();
        // Input that comes first is handed over first; the picture follows when due.
        if (due > 0 && wait_for(int(due))) return;
        show();
    }
    wait_idle();
}

uint64_t clock_us() {
    Uint64 t = SDL_GetPerformanceCounter() - sdl.clock_start;
    Uint64 f = SDL_GetPerformanceFrequency();
    return t / f * 1000000 + t % f * 1000000 / f;
}

// Input that comes meanwhile is handed over; only a request to quit cuts
// the sleep short, so that closing the window never waits for a slow pace.
// A picture waiting to be shown is shown when due, and a sleep that would end
// before then ends then: the steps due meanwhile are made at once, one
// wake-up a refresh instead of one a step.
void sleep_until(uint64_t us) {
    if (!sdl.started) return;
    for (;;) {
        drain();
        if (sdl.quit) return;
        if (sdl.win && sdl.pending && ms_until_due() == 0) show();
        uint64_t now = clock_us();
        if (now >= us) return;
        Uint64 ms = (us - now + 999) / 1000;
        if (sdl.win && sdl.pending) ms = std::max<Uint32>(ms_until_due(), 1);
        wait_for(int(ms));
    }
}

bool has_pointer() { return start(); }

int end() { return 0; }

constexpr Platform SDL_PLATFORM = {has_pointer, open_mode, close_mode, present, poll, warp, clock_us, sleep_until, audio_sound,
                                   end};

}  // namespace

void sdl_title(bool playing, bool lesson) {
    sdl.playing = playing;
    sdl.lesson = lesson;
    if (sdl.win) SDL_SetWindowTitle(sdl.win, title().c_str());
}

void sdl_hold_sound() { audio_hold(); }

const Platform* sdl_platform(const PlatOptions& o, const PlatSink& in) {
    sdl.opt = o;
    sdl.in = &in;
    sdl.stats = std::getenv("SINOSTRA_STATS");
    if (sdl.stats) std::atexit(write_stats);
    sdl.clock_start = SDL_GetPerformanceCounter();
    return &SDL_PLATFORM;
}
