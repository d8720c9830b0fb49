// Micro-benchmarks on the software framebuffer: the time step in both views
// beside the cheapest way to write as many pixels, presenting a frame (what
// one step changed, or the whole page) into a window's pixels at scales 1
// and 4, and the drawing primitives. Run: build/bench/sinostra_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "input/F_SOURIS.h"
#include "control/reset.h"
#include "gfx/cursor.h"
#include "gfx/graphics.h"
#include "input/poll.h"
#include "model/globals.h"
#include "model/oscillations.h"
#include "model/trace.h"
#include "platform/platform.h"
#include "platform/sdl/picture.h"
#include "screen/ecran.h"

namespace {

bool b_pointer() { return true; }
bool b_open(int, int) { return true; }
void b_close() {}
void b_present(const PlatFrame&) {}
void b_poll(int) {}
void b_warp(int, int) {}
uint64_t b_clock() { return 0; }
void b_sleep(uint64_t) {}
bool b_sound(bool) { return true; }
int b_end() { return 0; }
constexpr Platform NONE = {b_pointer, b_open, b_close, b_present, b_poll, b_warp, b_clock, b_sleep, b_sound, b_end};

// A backend that draws each presented frame into a window's pixels at once,
// as the desktop does when it shows: only the frame's rectangles, scaled.
struct Window {
    std::vector<uint32_t> pixels;
    Picture pic;
    Colours32 colours;
    bool whole;                   // draw the whole page, whatever changed
    double drawn, box;            // pixels of the rectangles drawn, and of their bounding box
};
Window window;

void w_present(const PlatFrame& f) {
    int x0 = f.w, y0 = f.h, x1 = 0, y1 = 0;
    if (window.whole || f.all) {
        picture_draw(window.pic, f, {0, 0, f.w, f.h}, window.colours);
        window.drawn += double(f.w * f.h);
        window.box += double(f.w * f.h);
        return;
    }
    for (int i = 0; i < f.nrects; i++) {
        const PlatRect& r = f.rects[i];
        picture_draw(window.pic, f, r, window.colours);
        window.drawn += double(r.w * r.h);
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
    }
    if (f.nrects) window.box += double((x1 - x0) * (y1 - y0));
}
constexpr Platform WINDOW = {b_pointer, b_open, b_close, w_present, b_poll, b_warp, b_clock, b_sleep, b_sound, b_end};

void main_screen() {
    reset_globals();
    plat = &NONE;
    Test_init_souris();
    Cache_souris();
    registerbgidriver(EGAVGA_driver);
    registerbgifont(triplex_font);
    registerbgifont(small_font);
    int d = 9, m = 2;
    initgraph(&d, &m, "");
    for (int onde = 0; onde < 3; onde++) {
        periode[onde] = 100 + 37 * onde;
        phase[onde] = 40 * onde;
        maxi[onde] = 30;
    }
    C_pulsation();
    Aff_ecran();
}

// One time step; the counters give the pixels it writes and what a bar
// writing as many costs, so that the step reads as a ratio to memory speed.
void BM_Step(benchmark::State& state) {
    main_screen();
    zoom = int(state.range(0));
    uint64_t before = gfx.written;
    for (auto _ : state) Trace_pt_signaux();
    double per_step = double(gfx.written - before) / double(state.iterations());
    state.counters["pixels/step"] = per_step;
}
BENCHMARK(BM_Step)->Arg(0)->Arg(1)->ArgName("zoom");

// A bar of as many pixels as a step writes, in rows of 100.
void BM_BarAsManyPixels(benchmark::State& state) {
    main_screen();
    int rows = int(state.range(0)) / 100;
    setfillstyle(1, 2);
    for (auto _ : state) bar(10, 10, 109, 9 + rows);
    state.counters["pixels/bar"] = double(rows * 100);
}
BENCHMARK(BM_BarAsManyPixels)->Arg(1500)->Arg(2500);

void BM_FrameToRgb(benchmark::State& state) {
    main_screen();
    std::vector<uint8_t> rgb(640 * 480 * 3);
    PlatFrame f{640, 480, gfx_page(0), gfx.rgb, true, 300, 200, true, 0, nullptr};
    for (auto _ : state) {
        frame_rgb24(f, rgb.data(), true);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 480 * 3);
}
BENCHMARK(BM_FrameToRgb);

// Palette to RGB and the upload into a renderer's texture, as the desktop
// presents a frame (SDL's software renderer: no window or GPU needed).
void BM_PresentToRenderer(benchmark::State& state) {
    main_screen();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    std::vector<uint8_t> rgb(640 * 480 * 3);
    PlatFrame f{640, 480, gfx_page(0), gfx.rgb, true, 300, 200, true, 0, nullptr};
    for (auto _ : state) {
        frame_rgb24(f, rgb.data(), true);
        SDL_UpdateTexture(tex, nullptr, rgb.data(), 640 * 3);
        SDL_RenderCopy(r, tex, nullptr, nullptr);
        SDL_RenderPresent(r);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_PresentToRenderer);

// Presenting what one time step changed (the changes found, converted and
// scaled into a window), timed apart from the step; whole: the whole page
// each step instead. A run presents as the time step moves along the plots.
void BM_PresentStep(benchmark::State& state) {
    main_screen();
    int scale = int(state.range(0));
    window = Window{};
    window.whole = state.range(1) != 0;
    window.pixels.assign(size_t(640 * scale) * size_t(480 * scale), 0);
    picture_layout(window.pic, window.pixels.data(), 640 * scale, 640 * scale, 480 * scale, 640, 480);
    for (int i = 0; i < 16; i++)
        window.colours.pal[i] = uint32_t(gfx.rgb[i][0]) << 16 | uint32_t(gfx.rgb[i][1]) << 8 | gfx.rgb[i][2];
    window.colours.white = 0xFFFFFF;
    plat = &WINDOW;
    Montre_souris();
    poll_input();
    window.drawn = window.box = 0;
    for (auto _ : state) {
        Trace_pt_signaux();
        auto t0 = std::chrono::steady_clock::now();
        poll_input();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["pixels/step"] = window.drawn / double(state.iterations());
    state.counters["box/step"] = window.box / double(state.iterations());
    plat = &NONE;
}
BENCHMARK(BM_PresentStep)->ArgNames({"scale", "whole"})->Args({1, 0})->Args({4, 0})->Args({1, 1})->Args({4, 1})->UseManualTime();

void BM_LineVertical(benchmark::State& state) {
    main_screen();
    setcolor(1);
    for (auto _ : state) line(200, 292, 200, 472);
}
BENCHMARK(BM_LineVertical);

void BM_LineHorizontal(benchmark::State& state) {
    main_screen();
    setcolor(1);
    for (auto _ : state) line(10, 382, 420, 382);
}
BENCHMARK(BM_LineHorizontal);

void BM_LineSloped(benchmark::State& state) {
    main_screen();
    setcolor(1);
    for (auto _ : state) line(440, 300, 620, 460);
}
BENCHMARK(BM_LineSloped);

void BM_BarPanelField(benchmark::State& state) {
    main_screen();
    setfillstyle(1, 0);
    for (auto _ : state) bar(462, 101, 480, 111);
}
BENCHMARK(BM_BarPanelField);

void BM_TextStroked(benchmark::State& state) {
    main_screen();
    settextstyle(2, 0, 4);
    setcolor(1);
    for (auto _ : state) outtextxy(445, 85, "P1=359");
}
BENCHMARK(BM_TextStroked);

void BM_TextBitmap(benchmark::State& state) {
    main_screen();
    settextstyle(0, 0, 1);
    setcolor(1);
    for (auto _ : state) outtextxy(501, 271, "999999");
}
BENCHMARK(BM_TextBitmap);

void BM_MainScreen(benchmark::State& state) {
    main_screen();
    for (auto _ : state) Aff_ecran();
}
BENCHMARK(BM_MainScreen);

}  // namespace

BENCHMARK_MAIN();
