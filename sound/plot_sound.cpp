#include "sound/plot_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/history.h"
#include "platform/platform.h"

namespace {

constexpr int COLUMN = PLAT_SOUND_RATE * PLOT_SOUND_COLUMN_MS / 1000;
constexpr int TICK = PLAT_SOUND_RATE * PLOT_SOUND_TICK_MS / 1000;
constexpr int FADE = PLAT_SOUND_RATE / 200;  // 5 ms in and out: no click at either end
constexpr double TONE = 9000, CLICK = 20000; // sample units
constexpr double PI = std::numbers::pi;

// The sum's plotted values of the columns standing on the screen, in the order they were drawn.
std::vector<int> plotted_sums() {
    std::vector<const Column*> cols;
    for (const Column& c : history.col)
        if (c.shown) cols.push_back(&c);
    std::sort(cols.begin(), cols.end(), [](const Column* a, const Column* b) { return a->step < b->step; });
    std::vector<int> sums;
    for (const Column* c : cols) sums.push_back(history_pixels(c->y[3]));
    return sums;
}

}  // namespace

double plot_sound_pitch(int px) { return 440 * std::exp2(double(px) / PLOT_SOUND_OCTAVE_PX); }

std::vector<int16_t> plot_sound() {
    std::vector<int> sums = plotted_sums();
    std::vector<int16_t> out(sums.size() * COLUMN);
    double phase = 0;                         // the tone's, kept through the changes of pitch
    for (size_t k = 0; k < sums.size(); k++) {
        bool tick = k > 0 && sums[k - 1] != 0 && (sums[k] == 0 || (sums[k] > 0) != (sums[k - 1] > 0));
        double step = 2 * PI * plot_sound_pitch(sums[k]) / PLAT_SOUND_RATE;
        for (int i = 0; i < COLUMN; i++) {
            size_t n = k * COLUMN + size_t(i);
            double fade = std::min({1.0, double(n) / FADE, double(out.size() - n) / FADE});
            double s = tick && i < TICK ? CLICK * std::sin(2 * PI * PLOT_SOUND_TICK_HZ * i / PLAT_SOUND_RATE)
                                        : TONE * fade * std::sin(phase);
            out[n] = int16_t(std::lround(s));
            phase = std::fmod(phase + step, 2 * PI);
        }
    }
    return out;
}
