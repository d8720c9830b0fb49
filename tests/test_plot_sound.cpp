// The sum's curve as sound: each column's pitch, heard in the samples,
// follows the plotted value, and a tick marks each crossing of zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/history.h"
#include "platform/platform.h"
#include "sound/plot_sound.h"
#include "support.h"

namespace {

constexpr int COLUMN = PLAT_SOUND_RATE * PLOT_SOUND_COLUMN_MS / 1000;

// A tick is a sharp click: samples change far faster than any tone of the plot can.
bool ticks(const std::vector<int16_t>& s, size_t column) {
    int steepest = 0;
    for (size_t i = column * COLUMN + 1; i < (column + 1) * COLUMN; i++) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
    return steepest > 4000;
}

void plot(const std::vector<int>& sums) {
    history_reset();
    for (size_t k = 0; k < sums.size(); k++) {
        double y[4] = {double(sums[k]), 0, 0, double(sums[k])};
        history_keep(int(k), double(k), y);
    }
}

}  // namespace

TEST(PlotSound, PitchFollowsTheSumAndTicksMarkItsZeros) {
    struct Case { int px; double hz; bool tick; };
    // Hand-worked: 440 Hz at 0 px, an octave each 45 px; a tick where the sign changes or 0 is reached.
    const Case CASES[] = {{30, 698.46, false}, {10, 513.42, false}, {-10, 377.09, true}, {-30, 277.18, false},
                          {-90, 110.00, false}, {-10, 377.09, false}, {0, 440.00, true}, {0, 440.00, false},
                          {20, 598.68, false}, {90, 1760.00, false}, {45, 880.00, false}, {-1, 433.27, true}};
    std::vector<int> sums;
    for (const Case& c : CASES) sums.push_back(c.px);
    plot(sums);
    std::vector<int16_t> s = plot_sound();
    ASSERT_EQ(s.size(), sums.size() * COLUMN);
    for (size_t k = 0; k < sums.size(); k++) {
        EXPECT_EQ(ticks(s, k), CASES[k].tick) << "column " << k << ", " << CASES[k].px << " px";
        size_t from = k * COLUMN + (CASES[k].tick ? COLUMN / 4 : 0);
        EXPECT_NEAR(frequency(s, from, (k + 1) * COLUMN), CASES[k].hz, CASES[k].hz * 0.01) << "column " << k;
    }
    // Soft ends: it starts and stops at silence.
    EXPECT_LT(std::abs(s.front()), 100);
    EXPECT_LT(std::abs(s.back()), 100);
}

TEST(PlotSound, NothingPlottedIsNoSound) {
    history_reset();
    EXPECT_TRUE(plot_sound().empty());
}

// A run long enough to wrap the plot: the columns play in the order they
// were drawn, whatever their place on the screen. Period 1 at 37 steps: the
// sum crosses zero between columns, not only on one.
TEST(PlotSound, ThePlotsOwnColumnsPlayOldestFirst) {
    run_script_here("key 32\nwait 20\nmove 460 118\npress left\nrelease left\nwait 5\ntype 37\nkey 13\nwait 10\nmove 590 274\npress left\nwait 3\nrelease left\nwait 1000\npress right\n"
                    "release right\nwait 10\n");
    std::vector<const Column*> cols;
    for (const Column& c : history.col)
        if (c.shown) cols.push_back(&c);
    std::sort(cols.begin(), cols.end(), [](const Column* a, const Column* b) { return a->step < b->step; });
    ASSERT_GT(cols.size(), 300u);
    ASSERT_GT(cols.back()->step, long(HISTORY_COLUMNS)) << "the run did not wrap the plot";
    std::vector<int16_t> s = plot_sound();
    ASSERT_EQ(s.size(), cols.size() * COLUMN);
    int crossings = 0, heard = 0;
    for (size_t k = 0; k < cols.size(); k++) {
        int px = history_pixels(cols[k]->y[3]), before = k ? history_pixels(cols[k - 1]->y[3]) : 0;
        bool tick = k && before != 0 && (px == 0 || (px > 0) != (before > 0));
        crossings += tick;
        heard += ticks(s, k);
        EXPECT_EQ(ticks(s, k), tick) << "column " << k;
        double hz = 440 * std::exp2(px / 45.0);
        EXPECT_NEAR(frequency(s, k * COLUMN + (tick ? COLUMN / 4 : 0), (k + 1) * COLUMN), hz, hz * 0.01) << "column " << k;
    }
    EXPECT_GE(crossings, 8);
    EXPECT_EQ(heard, crossings);
}
