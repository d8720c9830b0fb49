#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "gfx/cursor.h"
#include "platform/png_write.h"
#include "platform/sdl/keymap.h"

namespace {

// Both modes fill a 4:3 picture, as on the monitor of the time.
constexpr int LOGICAL_W = 640;
constexpr int LOGICAL_H = 480;
constexpr Uint32 IDLE_WAIT_MS = 10;     // short enough for programs that time themselves by polls
constexpr Uint32 WARP_SETTLE_MS = 250;  // how long a warp's own motion may take to come back
constexpr int TEXT_MAX = 32;            // an SDL text event holds fewer bytes than that

struct SdlState {
    PlatOptions opt;
    bool started;             // SDL_Init done
    SDL_Window* win;
    SDL_Renderer* ren;
    SDL_Texture* tex;
    int tex_w, tex_h;
    int w, h;                 // the open mode, 0 x 0 in text mode
    PlatFrame frame;          // the latest presented, valid while have_frame
    bool have_frame;
    bool pending;             // the window does not show the latest picture yet
    std::vector<uint8_t> rgb;
    Uint64 period;            // performance counter ticks per display refresh
    Uint64 shown_at;
    bool pointer_hidden;
    bool warped;              // a warp's own motion may still come
    int warp_x, warp_y;
    Uint64 warp_until;
    Uint64 clock_start;       // clock_us() counts from here
    bool quit;                // the user asked to quit
    const char* stats;        // where to write the figures at exit, or null
    long frames;              // frames presented
    long long first_frame_ms; // wall clock of the first frame with a picture, 0 before
};
SdlState sdl;

long long wall_ms() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// For tools/figures.py: SINOSTRA_STATS=FILE makes the program say there, at
// exit, when it first showed a picture and how many frames it presented.
void write_stats() {
    FILE* f = std::fopen(sdl.stats, "w");
    if (!f) return;
    std::fprintf(f, "first_frame_unix_ms %lld\nframes %ld\n", sdl.first_frame_ms, sdl.frames);
    std::fclose(f);
}

#ifdef SIGHUP
void hang_up(int) { std::raise(SIGTERM); }
#endif

Uint64 ms_ticks(Uint32 ms) { return SDL_GetPerformanceFrequency() * ms / 1000; }

bool start() {
    if (sdl.started) return true;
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
#ifdef SIGHUP
    // SDL makes SIGINT and SIGTERM a request to quit; a closed terminal's
    // hang-up is one too.
    std::signal(SIGHUP, hang_up);
#endif
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A 640x480 picture is cheapest blitted by SDL itself: measured under X11,
    // a fifth of the CPU and a seventh of the memory of a GL renderer, which
    // also loads the whole GL stack. SDL's environment variables still choose.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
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

void show_pointer(bool on) {
    if (sdl.pointer_hidden != on) return;
    SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
    sdl.pointer_hidden = !on;
}

void show() {
    SDL_SetRenderDrawColor(sdl.ren, 0, 0, 0, 255);
    SDL_RenderClear(sdl.ren);
    if (sdl.have_frame) {
        frame_rgb24(sdl.frame, sdl.rgb.data(), true);
        SDL_UpdateTexture(sdl.tex, nullptr, sdl.rgb.data(), sdl.frame.w * 3);
        SDL_Rect all{0, 0, LOGICAL_W, LOGICAL_H};
        SDL_RenderCopy(sdl.ren, sdl.tex, nullptr, &all);
    }
    SDL_RenderPresent(sdl.ren);
    sdl.shown_at = SDL_GetPerformanceCounter();
    sdl.frames++;
    if (sdl.have_frame && !sdl.first_frame_ms) sdl.first_frame_ms = wall_ms();
    sdl.pending = false;
}

// Time until the next refresh may be shown, in whole milliseconds rounded up.
Uint32 ms_until_due() {
    Uint64 since = SDL_GetPerformanceCounter() - sdl.shown_at;
    if (since >= sdl.period) return 0;
    Uint64 f = SDL_GetPerformanceFrequency();
    return Uint32(((sdl.period - since) * 1000 + f - 1) / f);
}

int window_scale() {
    if (sdl.opt.scale > 0) return sdl.opt.scale;
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return 1;
    return std::max(1, std::min(r.w / LOGICAL_W, r.h / LOGICAL_H));
}

bool create_window() {
    int s = window_scale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | (sdl.opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    sdl.win = SDL_CreateWindow("SINOSTRA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               LOGICAL_W * s, LOGICAL_H * s, flags);
    if (!sdl.win) {
        std::fprintf(stderr, "sinostra: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    // Smaller than one pixel a pixel, integer scaling would crop the picture.
    SDL_SetWindowMinimumSize(sdl.win, LOGICAL_W, LOGICAL_H);
    sdl.ren = SDL_CreateRenderer(sdl.win, -1, 0);
    if (!sdl.ren || SDL_RenderSetLogicalSize(sdl.ren, LOGICAL_W, LOGICAL_H) != 0 ||
        SDL_RenderSetIntegerScale(sdl.ren, SDL_TRUE) != 0) {
        std::fprintf(stderr, "sinostra: cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    update_period();
    return true;
}

bool open_mode(int w, int h) {
    if (!start()) return false;
    if (!sdl.win && !create_window()) return false;
    if (!sdl.tex || sdl.tex_w != w || sdl.tex_h != h) {
        if (sdl.tex) SDL_DestroyTexture(sdl.tex);
        sdl.tex = SDL_CreateTexture(sdl.ren, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!sdl.tex) {
            std::fprintf(stderr, "sinostra: cannot make a %dx%d picture: %s\n", w, h, SDL_GetError());
            sdl.tex_w = sdl.tex_h = 0;
            return false;
        }
        sdl.tex_w = w;
        sdl.tex_h = h;
    }
    sdl.w = w;
    sdl.h = h;
    sdl.rgb.assign(size_t(w) * size_t(h) * 3, 0);
    sdl.have_frame = false;
    sdl.warped = false;
    show();
    return true;
}

void close_mode() {
    sdl.w = sdl.h = 0;
    sdl.have_frame = false;
    sdl.warped = false;
    if (!sdl.ren) return;
    show_pointer(true);
    show();
}

void present(const PlatFrame& f) {
    sdl.frame = f;
    sdl.have_frame = true;
    sdl.pending = true;
    show_pointer(!f.cursor);
}

// Logical 640x480 rows to the mode's screen rows, and back to the first
// logical row of a screen row: its middle is where a warp aims, so that the
// warp's motion comes back as the row it was aimed at.
int screen_y(int ly) { return ly * sdl.h / LOGICAL_H; }
int logical_y(int y) { return (y * LOGICAL_H + sdl.h - 1) / sdl.h; }

// Outside the picture (the black bars) the pointer stays on its edge.
int clamp_x(int lx) { return std::clamp(lx, 0, sdl.w - 1); }
int clamp_y(int ly) { return std::clamp(screen_y(std::max(ly, 0)), 0, sdl.h - 1); }

void motion(int lx, int ly) {
    if (sdl.w == 0) return;
    int x = clamp_x(lx), y = clamp_y(ly);
    if (sdl.warped) {
        sdl.warped = false;
        // The warp's own echo, off by rounding at most: the cursor stays.
        if (SDL_GetPerformanceCounter() < sdl.warp_until && std::abs(x - sdl.warp_x) <= 1 &&
            std::abs(y - sdl.warp_y) <= 1)
            return;
    }
    ev_pointer(x, y);
}

void warp(int x, int y) {
    if (!sdl.win || sdl.w == 0) return;
    int wx = 0, wy = 0;
    SDL_RenderLogicalToWindow(sdl.ren, float(x) + 0.5f, float(logical_y(y)) + 0.5f, &wx, &wy);
    SDL_WarpMouseInWindow(sdl.win, wx, wy);
    sdl.warped = true;
    sdl.warp_x = x;
    sdl.warp_y = y;
    sdl.warp_until = SDL_GetPerformanceCounter() + ms_ticks(WARP_SETTLE_MS);
}

void save_screen() {
    if (!sdl.have_frame) return;
    std::vector<uint8_t> pic(size_t(sdl.frame.w) * size_t(sdl.frame.h) * 3);
    frame_rgb24(sdl.frame, pic.data(), false);
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char name[64];
    std::strftime(name, sizeof name, "sinostra-%Y%m%d-%H%M%S.png", &tm);
    png_write_rgb(name, sdl.frame.w, sdl.frame.h, pic.data());
}

void toggle_fullscreen() {
    bool full = SDL_GetWindowFlags(sdl.win) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(sdl.win, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    sdl.pending = true;
}

void key_down(const SDL_KeyboardEvent& k) {
    SDL_Keycode key = k.keysym.sym;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT)) {
        if (!k.repeat && sdl.win) toggle_fullscreen();
        return;
    }
    if (key == SDLK_PRINTSCREEN) {
        if (!k.repeat) save_screen();
        return;
    }
    int codes[2];
    int n = keymap_keydown(key, k.keysym.mod, codes);
    for (int i = 0; i < n; i++) ev_key(codes[i]);
}

void button(const SDL_MouseButtonEvent& b) {
    int n = b.button == SDL_BUTTON_LEFT ? 0 : b.button == SDL_BUTTON_RIGHT ? 1 : b.button == SDL_BUTTON_MIDDLE ? 2 : -1;
    if (n < 0) return;
    if (sdl.w > 0) ev_pointer(clamp_x(b.x), clamp_y(b.y));
    ev_button(n, b.state == SDL_PRESSED);
}

void handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        sdl.quit = true;
        ev_quit();
        break;
    case SDL_MOUSEMOTION: motion(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: button(e.button); break;
    case SDL_KEYDOWN: key_down(e.key); break;
    case SDL_TEXTINPUT: {
        int codes[TEXT_MAX];
        int n = keymap_text(e.text.text, codes, TEXT_MAX);
        for (int i = 0; i < n; i++) ev_key(codes[i]);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            sdl.quit = true;
            ev_quit();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: sdl.pending = true; break;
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

bool wait_for(Uint32 ms) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, int(ms))) return false;
    handle(e);
    drain();
    return true;
}

void poll(int flags) {
    if (!sdl.started) return;
    bool any = drain();
    if (!sdl.ren) return;
    if (any || !(flags & (PLAT_IDLE | PLAT_WANT_KEY))) {
        if (sdl.pending && ms_until_due() == 0) show();
        return;
    }
    if (sdl.pending) {
        Uint32 due = ms_until_due();
        // Input that comes first is handed over first; the picture follows when due.
        if (due > 0 && wait_for(due)) return;
        show();
    }
    wait_for(IDLE_WAIT_MS);
}

uint64_t clock_us() {
    Uint64 t = SDL_GetPerformanceCounter() - sdl.clock_start;
    Uint64 f = SDL_GetPerformanceFrequency();
    return t / f * 1000000 + t % f * 1000000 / f;
}

// Input that comes meanwhile is handed over; only a request to quit cuts
// the sleep short, so that closing the window never waits for a slow pace.
void sleep_until(uint64_t us) {
    if (!sdl.started) return;
    for (;;) {
        drain();
        if (sdl.quit) return;
        if (sdl.ren && sdl.pending && ms_until_due() == 0) show();
        uint64_t now = clock_us();
        if (now >= us) return;
        Uint64 ms = (us - now + 999) / 1000;
        if (sdl.ren && sdl.pending) ms = std::min<Uint64>(ms, std::max<Uint32>(ms_until_due(), 1));
        wait_for(Uint32(ms));
    }
}

bool has_pointer() { return start(); }

constexpr Platform SDL_PLATFORM = {has_pointer, open_mode, close_mode, present, poll, warp, clock_us, sleep_until};

}  // namespace

const Platform* sdl_platform(const PlatOptions& o) {
    sdl.opt = o;
    sdl.stats = std::getenv("SINOSTRA_STATS");
    if (sdl.stats) std::atexit(write_stats);
    sdl.clock_start = SDL_GetPerformanceCounter();
    return &SDL_PLATFORM;
}
