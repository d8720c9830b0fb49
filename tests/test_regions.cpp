// The screen's regions as the program answers them: a press at each corner
// of every button, slider and panel line does what it says, and a press one
// pixel outside each side does nothing.
#include <gtest/gtest.h>

#include <string>

#include "describe/describe.h"
#include "model/globals.h"
#include "screen/geometry.h"
#include "tests/support.h"

namespace {

using testing::ExitedWithCode;

// The main screen, amplitudes at 10 (so that a drag to either end shows), one step made.
const std::string START = "key 32\nwait 20\nset A1 10 A2 10 A3 10\nstep\nwait 5\n";

constexpr int POINTER_X_MAX = 629;  // the farthest right the program lets the pointer go

std::string press_at(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait 2\nrelease left\nwait 10\n";
}

struct State {
    double t;
    int maxi[3], periode[3], phase[3];
    bool running;
};

State now() {
    State s{t, {}, {}, {}, describe(false).running};
    for (int k = 0; k < 3; k++) {
        s.maxi[k] = maxi[k];
        s.periode[k] = periode[k];
        s.phase[k] = phase[k];
    }
    return s;
}

std::string values(const State& s) {
    std::string v = "t " + std::to_string(int(s.t)) + (s.running ? " running" : "");
    for (int k = 0; k < 3; k++)
        v += " | A" + std::to_string(k + 1) + " " + std::to_string(s.maxi[k]) + " T" + std::to_string(k + 1) + " " +
             std::to_string(s.periode[k]) + " P" + std::to_string(k + 1) + " " + std::to_string(s.phase[k]);
    return v;
}

State started() {
    run_script_here(START);
    return now();
}

// The four corners of a region, and a point one pixel outside each of its sides.
struct Point {
    int x, y;
};
void corners(const Region& r, Point out[4]) {
    out[0] = {r.x0, r.y0}, out[1] = {r.x1, r.y0}, out[2] = {r.x0, r.y1}, out[3] = {r.x1, r.y1};
}
void beside(const Region& r, Point out[4]) {
    out[0] = {r.x0 - 1, region_cy(r)}, out[1] = {r.x1 + 1, region_cy(r)};
    out[2] = {region_cx(r), r.y0 - 1}, out[3] = {region_cx(r), r.y1 + 1};
}

std::string at(const char* name, Point p) {
    return std::string(name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
}

void expect_nothing_beside(const char* name, const Region& r) {
    const State before = started();
    Point out[4];
    beside(r, out);
    for (Point p : out) {
        if (p.x > POINTER_X_MAX) continue;  // QUITTER's right side: the pointer stops on it
        run_script_here(START + press_at(p.x, p.y));
        EXPECT_EQ(values(now()), values(before)) << at(name, p);
    }
}

TEST(Regions, EachButtonActsAtItsCornersAndNotBesideThem) {
    const State before = started();
    const char* names[] = {"PAS<>PAS", "CONTINUE", "R-A-Z"};
    for (int b : {BUTTON_PAS, BUTTON_CONTINUE, BUTTON_RAZ}) {
        Point in[4];
        corners(BUTTON_REGIONS[b].hit, in);
        for (Point p : in) {
            run_script_here(START + press_at(p.x, p.y));
            State s = now();
            double t_after = b == BUTTON_PAS ? before.t + 1 : b == BUTTON_RAZ ? -1 : s.t;
            EXPECT_EQ(s.t, t_after) << at(names[b], p);
            EXPECT_EQ(s.running, b == BUTTON_CONTINUE) << at(names[b], p);
        }
        expect_nothing_beside(names[b], BUTTON_REGIONS[b].hit);
    }
}

TEST(RegionsDeathTest, QuitterEndsAtItsCornersAndNotBesideThem) {
    Point in[4];
    corners(BUTTON_REGIONS[BUTTON_QUITTER].hit, in);
    for (Point p : in)
        EXPECT_EXIT(run_script_program(START + press_at(p.x, p.y) + "wait 100\n"), ExitedWithCode(0), "^$")
            << at("QUITTER", p);
    expect_nothing_beside("QUITTER", BUTTON_REGIONS[BUTTON_QUITTER].hit);
}

TEST(Regions, EachSliderDragsAtItsCornersAndNotBesideThem) {
    const State before = started();
    for (int onde = 0; onde < 3; onde++) {
        Point in[4];
        corners(PERIOD_SLIDERS[onde], in);
        for (Point p : in) {
            run_script_here(START + press_at(p.x, p.y));
            State want = before;
            want.t = -1;
            want.periode[onde] = p.x - 15;  // one time step a pixel from the track's start
            EXPECT_EQ(values(now()), values(want)) << at("period slider", p);
        }
        expect_nothing_beside("period slider", PERIOD_SLIDERS[onde]);
        corners(AMPLITUDE_SLIDERS[onde], in);
        for (Point p : in) {
            run_script_here(START + press_at(p.x, p.y));
            State want = before;
            want.t = -1;
            want.maxi[onde] = AMPLITUDE_SLIDERS[onde].y1 - p.y;  // the slider's base is 0
            EXPECT_EQ(values(now()), values(want)) << at("amplitude slider", p);
        }
        expect_nothing_beside("amplitude slider", AMPLITUDE_SLIDERS[onde]);
    }
}

TEST(Regions, EachPanelLineTakesATypedValueAtItsCornersAndNotBesideThem) {
    const State before = started();
    for (int line = 0; line < PANEL_LINES; line++) {
        Point in[4];
        corners(PANEL_REGIONS[line].hit, in);
        for (Point p : in) {
            run_script_here(START + press_at(p.x, p.y));
            EXPECT_EQ(describe(true).entry, line) << at("panel line", p);
            run_script_here(START + press_at(p.x, p.y) + "key 55\nkey 13\nwait 10\n");  // 7, Enter
            State want = before;
            want.t = -1;
            int kind = line / 3, onde = line % 3;
            (kind == PANEL_AMPLITUDE ? want.maxi : kind == PANEL_PERIOD ? want.periode : want.phase)[onde] = 7;
            EXPECT_EQ(values(now()), values(want)) << at("panel line", p);
        }
        expect_nothing_beside("panel line", PANEL_REGIONS[line].hit);
    }
}

// The keyboard's ring goes round a control's frame and clicks in the middle
// of where it acts: the frame holds that place.
TEST(Regions, EachControlsFrameHoldsWhereItActs) {
    auto holds = [](const Control& c) {
        return c.frame.x0 <= c.hit.x0 && c.frame.y0 <= c.hit.y0 && c.frame.x1 >= c.hit.x1 && c.frame.y1 >= c.hit.y1;
    };
    for (int b = 0; b < BUTTON_COUNT; b++) EXPECT_TRUE(holds(BUTTON_REGIONS[b])) << "button " << b;
    for (int line = 0; line < PANEL_LINES; line++) EXPECT_TRUE(holds(PANEL_REGIONS[line])) << "line " << line;
}

}  // namespace
