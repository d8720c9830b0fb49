#include "sound/plot_sound.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "model/history.h"
#include "platform/platform.h"

namespace {

constexpr int COLUMN = PLAT_SOUND_RATE * PLOT_SOUND_COLUMN_MS / 1000;
constexpr int TICK = PLAT_SOUND_RATE * PLOT_SOUND_TICK_MS / 1000;
constexpr int FADE = PLAT_SOUND_RATE / 200;  // 5 ms in and out: no click at either end
constexpr double TONE = 9000, CLICK = 20000; // sample units
constexpr double PI = std::numbers::pi;

// The sum's plotted values of the columns standing on the screen, in the
// order they were drawn: the plot sweeps the screen from left to right and
// starts again at the left, so from the oldest column on, wrapping. Returns
// how many.
int plotted_sums(int sums[HISTORY_COLUMNS]) {
    int oldest = -1, n = 0;
    for (int i = 0; i < HISTORY_COLUMNS; i++)
        if (history.col[i].shown && (oldest < 0 || history.col[i].step < history.col[oldest].step)) oldest = i;
    for (int k = 0; oldest >= 0 && k < HISTORY_COLUMNS; k++) {
        const Column& c = history.col[(oldest + k) % HISTORY_COLUMNS];
        if (c.shown) sums[n++] = history_pixels(c.y[3]);
    }
    return n;
}

}  // namespace

// A pixel is a step of 2^(1/45) in pitch, made by multiplying: an
// exponential function would cost the page's download more than all the rest.
double plot_sound_pitch(int px) {
    static_assert(PLOT_SOUND_OCTAVE_PX == 45);
    constexpr double STEP = 1.015522512504275;
    double f = 440;
    for (int i = 0; i < px; i++) f *= STEP;
    for (int i = 0; i > px; i--) f /= STEP;
    return f;
}

std::vector<int16_t> plot_sound() {
    int sums[HISTORY_COLUMNS];
    int n = plotted_sums(sums) * COLUMN;
    std::vector<int16_t> out(size_t(n), 0);
    double phase = 0, step = 0;               // the tone's, kept through the changes of pitch
    for (int i = 0; i < n; i++) {
        int k = i / COLUMN, at = i % COLUMN;
        if (!at) step = 2 * PI * plot_sound_pitch(sums[k]) / PLAT_SOUND_RATE;
        bool tick = k > 0 && sums[k - 1] != 0 && (sums[k] == 0 || (sums[k] > 0) != (sums[k - 1] > 0));
        if (tick && at < TICK) {
            out[i] = int16_t(CLICK * std::sin(2 * PI * PLOT_SOUND_TICK_HZ * at / PLAT_SOUND_RATE));
        } else {
            int edge = i < n - i ? i : n - i;
            out[i] = int16_t(TONE * (edge < FADE ? double(edge) / FADE : 1) * std::sin(phase));
        }
        phase += step;
        if (phase > PI) phase -= 2 * PI;
    }
    return out;
}
