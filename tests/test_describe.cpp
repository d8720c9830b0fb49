// What the screen shows, as the page's screen-reader texts take it: each
// screen, the view, the time, a run, the panel line whose entry waits.
#include <gtest/gtest.h>

#include <string>

#include "describe/describe.h"
#include "sound/sound.h"
#include "tests/support.h"

namespace {

const std::string MAIN = "key 32\nwait 20\n";
std::string click(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nrelease left\nwait 20\n"; }

TEST(Describe, TitleMainAndTheirState) {
    run_script_here("wait 5\n");
    Description d = describe(false);
    EXPECT_EQ(d.screen, DESC_TITLE);
    EXPECT_FALSE(d.running);

    run_script_here(MAIN + click(592, 244) + click(592, 244) + "key 32\nwait 20\n");
    d = describe(false);
    EXPECT_EQ(d.screen, DESC_MAIN);
    EXPECT_EQ(d.zoom, 1);
    EXPECT_EQ(d.t, 2);
    EXPECT_EQ(d.maxi[2], 30);
    EXPECT_EQ(d.periode[0], 100);
    EXPECT_EQ(d.phase[1], 0);
    EXPECT_FALSE(d.running);
    EXPECT_EQ(d.entry, -1) << "no entry without a key wanted";
    EXPECT_FALSE(d.sound);
    snd_want(true);
    EXPECT_TRUE(describe(false).sound);
}

TEST(Describe, ARunGoesOnUntilTheRightButtonEndsIt) {
    const std::string run = MAIN + click(592, 274) + "wait 50\n";
    run_script_here(run);
    EXPECT_TRUE(describe(false).running);
    EXPECT_GT(describe(false).t, 5);
    run_script_here(run + "press right\nwait 3\nrelease right\nwait 10\n");
    EXPECT_FALSE(describe(false).running);
    // PAS<>PAS held is no run.
    run_script_here(MAIN + "move 592 244\npress left\nwait 10\n");
    EXPECT_FALSE(describe(false).running);
}

// Each typed line of the panel, at its first and last row; between them none.
TEST(Describe, TheEntryWaitsOnTheLineClicked) {
    struct Case { int y; int entry; };
    const Case cases[] = {
        {86, DESC_PHASE * 3}, {94, DESC_PHASE * 3}, {101, DESC_AMPLITUDE * 3}, {111, DESC_AMPLITUDE * 3},
        {113, DESC_PERIOD * 3}, {123, DESC_PERIOD * 3}, {171, DESC_PHASE * 3 + 1}, {187, DESC_AMPLITUDE * 3 + 1},
        {199, DESC_PERIOD * 3 + 1}, {252, DESC_PHASE * 3 + 2}, {268, DESC_AMPLITUDE * 3 + 2}, {280, DESC_PERIOD * 3 + 2},
    };
    for (const Case& c : cases) {
        run_script_here(MAIN + click(460, c.y));
        EXPECT_EQ(describe(true).entry, c.entry) << "y " << c.y;
        EXPECT_EQ(describe(false).entry, -1) << "y " << c.y;
    }
    run_script_here(MAIN + click(460, 112));
    EXPECT_EQ(describe(true).entry, -1) << "between two lines";
    run_script_here(MAIN + click(445, 106));
    EXPECT_EQ(describe(true).entry, -1) << "left of the column";
}

// The page's description states the theory of the parameters described:
// 30, 30, 20 at periods 100, 100, 50 and phases 0, 180, 0 is one oscillation.
TEST(Describe, TheTheoryOfTheParametersDescribed) {
    auto typed = [](int y, int v) {
        return click(460, y) + "type " + std::to_string(v) + (v < 100 ? "\nkey 13" : "") + "\nwait 10\n";
    };
    set_locale("C");
    run_script_here(MAIN + typed(171, 180) + typed(268, 20) + typed(280, 50));
    Description d = describe(false);
    EXPECT_EQ(describe_theory(d),
              "Oscillations 1 and 2 cancel; a single oscillation (number 3): T = 50 steps, A = 20 px, \xCF\x86 = 0\xC2\xB0");
    d.phase[1] = 0;
    EXPECT_EQ(describe_theory(d), "Periods 50 and 100 steps: the sum's period is 100 steps (harmonics 2 and 1)");
    set_locale("");
}

// The column plotted last, by hand from y = A cos(2 pi t / T + phi), rounded
// towards zero (the first step plots t = 0): the values, the sum's way since the step before, the angles.
TEST(Describe, TheColumnPlottedLast) {
    const std::string set = "set A1 30 A2 20 A3 0 T1 100 T2 40 T3 100 P1 0 P2 90 P3 350\n";
    struct Case { std::string script; int t; int y[4]; int trend; int angle[3]; };
    const Case cases[] = {
        {set + "step 26\n", 25, {0, 14, 0, 14}, 1, {90, 315, 80}},
        {set + "step 34\n", 33, {-14, 17, 0, 3}, -1, {119, 27, 109}},
        {"set A1 0 A2 0 A3 0 T1 100 T2 40 T3 100 P1 0 P2 90 P3 350\nstep 3\n", 2, {0, 0, 0, 0}, 0, {7, 108, 357}},
        {set + "step 5\nreset\nstep\n", 0, {30, 0, 0, 30}, DESC_UNKNOWN, {0, 90, 350}},
    };
    for (const Case& c : cases) {
        run_script_here(MAIN + c.script);
        Description d = describe(false);
        EXPECT_TRUE(d.plotted) << c.script;
        EXPECT_EQ(d.t, c.t) << c.script;
        for (int k = 0; k < 4; k++) EXPECT_EQ(d.y[k], c.y[k]) << c.script << " y" << k + 1;
        EXPECT_EQ(d.trend, c.trend) << c.script;
        for (int k = 0; k < 3; k++) EXPECT_EQ(d.angle[k], c.angle[k]) << c.script << " angle " << k + 1;
    }
    run_script_here(MAIN + set + "step 5\nreset\n");
    EXPECT_FALSE(describe(false).plotted) << "nothing plotted after a reset";
}

}  // namespace
