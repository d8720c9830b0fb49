// Micro-benchmarks on the software framebuffer: the time step in both views
// beside the cheapest way to write as many pixels, presenting a frame, and
// the drawing primitives. Run: build/bench/sinostra_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "F_SOURIS.h"
#include "control/globals.h"
#include "gfx/cursor.h"
#include "gfx/graphics.h"
#include "model/oscillations.h"
#include "model/trace.h"
#include "platform/platform.h"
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
constexpr Platform NONE = {b_pointer, b_open, b_close, b_present, b_poll, b_warp, b_clock, b_sleep};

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
    PlatFrame f{640, 480, gfx_page(0), gfx.rgb, true, 300, 200};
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
    PlatFrame f{640, 480, gfx_page(0), gfx.rgb, true, 300, 200};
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
