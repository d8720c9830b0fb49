// The measuring cursor and the data, run from scripts: the values against
// the oscillations computed here from their parameters, the data against the
// pixels of the traces, the theory of the cursor's column, the
// overlay kept out of the program's pictures, a recording replayed.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "extras/commands.h"
#include "gfx/graphics.h"
#include "measure/data.h"
#include "measure/measure.h"
#include "model/globals.h"
#include "model/history.h"
#include "tests/support.h"

namespace {

const std::string MAIN = "key 32\nwait 20\n";

std::string click(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait 3\nrelease left\nwait 4\n";
}
std::string steps(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += click(590, 244);
    return s;
}
// A continuous run of so many polls, stopped by the right button.
std::string run(int polls) {
    return click(590, 274) + "wait " + std::to_string(polls) + "\npress right\nrelease right\nwait 10\n";
}
// A typed value on a panel line: P at y 90, A at 106, T at 118 for the
// first oscillation, 81 lower for each next one. A third digit ends the
// entry itself (an Enter after it would switch the view).
std::string typed(int y, int value) {
    return "move 460 " + std::to_string(y) + "\npress left\nrelease left\nwait 5\ntype " + std::to_string(value) +
           (value < 100 ? "\nkey 13" : "") + "\nwait 10\n";
}
std::string phase(int onde, int v) { return typed(90 + 81 * onde, v); }
std::string amplitude(int onde, int v) { return typed(106 + 81 * onde, v); }
std::string period(int onde, int v) { return typed(118 + 81 * onde, v); }

std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Params {
    int a[3], T[3], p[3];
};
constexpr Params DEFAULTS = {{30, 30, 30}, {100, 100, 100}, {0, 0, 0}};

// The oscillations at time t, computed here: elongations and their sum.
void oscillations(const Params& q, double t, double y[4]) {
    y[3] = 0;
    for (int k = 0; k < 3; k++) {
        y[k] = q.a[k] * std::cos(2 * std::numbers::pi * t / q.T[k] + q.p[k] * std::numbers::pi / 180);
        y[3] += y[k];
    }
}

// A plotted value is the exact one cut towards zero; where the exact one is
// a whole number, rounding may put it on either side.
bool plotted(int got, double exact) {
    if (got == int(exact)) return true;
    return std::abs(exact - std::round(exact)) < 1e-6 && (got == int(exact + 1e-6) || got == int(exact - 1e-6));
}

struct Row {
    int v[15];
};
constexpr int BLANK = INT_MIN;    // an empty field: a trace a view switch blanked

std::vector<Row> parse_csv(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "colonne;t;y1;y2;y3;somme;A1;T1;P1;A2;T2;P2;A3;T3;P3\r");
    while (std::getline(in, line)) {
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        Row r{};
        std::istringstream f(line);
        std::string field;
        int n = 0;
        while (std::getline(f, field, ';')) {
            EXPECT_LT(n, 15) << line;
            bool trace = n >= 2 && n <= 4;
            EXPECT_TRUE(trace || !field.empty()) << line;
            EXPECT_EQ(field.find_first_not_of("-0123456789"), std::string::npos) << line;
            if (n < 15) r.v[n] = field.empty() ? BLANK : std::stoi(field);
            n++;
        }
        EXPECT_EQ(n, 15) << line;
        rows.push_back(r);
    }
    return rows;
}

// Each row's values against the oscillations of the parameters given.
void expect_row_values(const Row& r, const Params& q) {
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(r.v[6 + 3 * k], q.a[k]);
        EXPECT_EQ(r.v[7 + 3 * k], q.T[k]);
        EXPECT_EQ(r.v[8 + 3 * k], q.p[k]);
    }
    double y[4];
    oscillations(q, r.v[1], y);
    for (int k = 0; k < 4; k++) EXPECT_TRUE((k < 3 && r.v[2 + k] == BLANK) || plotted(r.v[2 + k], y[k])) << "column " << r.v[0] << " t " << r.v[1] << " y" << k + 1 << " " << r.v[2 + k] << " vs " << y[k];
}

class Measure : public testing::Test {
protected:
    void SetUp() override {
        dir = temp_dir();
        set_locale("C");
    }
    void TearDown() override { set_locale(""); }
    std::string dir;
};

// Across the plot's wrap, before and after two edits, in both views: every
// row of the data is the oscillations at its time, oldest first; in the
// enlarged view, the sum's only.
TEST_F(Measure, TheDataAreTheOscillationsAtEachColumnsTime) {
    std::string csv = dir + "/d.csv", traces = dir + "/traces.csv";
    run_script_here(MAIN + run(700) + phase(0, 90) + period(1, 50) + run(150) + "data " + traces + "\nkey 32\nwait 5\n" +
                    run(150) + "data " + csv + "\n");
    ASSERT_EQ(zoom, 1);
    std::vector<Row> before = parse_csv(read_all(traces));
    ASSERT_EQ(before.size(), 399u);
    for (const Row& r : before) EXPECT_NE(r.v[2], BLANK) << r.v[0];
    std::vector<Row> rows = parse_csv(read_all(csv));
    for (const Row& r : rows) EXPECT_EQ(r.v[2] & r.v[3] & r.v[4], BLANK) << r.v[0];
    ASSERT_EQ(rows.size(), 399u);  // the column under the sweep's cursor is not on the screen
    EXPECT_EQ((rows.back().v[0] + 1) % 400, xs);
    size_t edit = 0;
    for (size_t i = 1; i < rows.size(); i++) {
        EXPECT_EQ(rows[i].v[0], (rows[i - 1].v[0] + 1) % 400);
        if (rows[i].v[1] != rows[i - 1].v[1] + 1) {
            EXPECT_EQ(edit, 0u) << "one restart of time";
            EXPECT_EQ(rows[i].v[1], 0);
            edit = i;
        }
    }
    ASSERT_GT(edit, 0u);
    Params after = DEFAULTS;
    after.p[0] = 90;
    after.T[1] = 50;
    for (size_t i = 0; i < rows.size(); i++) expect_row_values(rows[i], i < edit ? DEFAULTS : after);
    size_t restart = 1;
    while (restart < before.size() && before[restart].v[1] == before[restart - 1].v[1] + 1) restart++;
    ASSERT_LT(restart, before.size());
    for (size_t i = 0; i < before.size(); i++) expect_row_values(before[i], i < restart ? DEFAULTS : after);
    // The columns wrapped: the oldest is right of the newest.
    EXPECT_GT(rows.front().v[0], rows.back().v[0]);
}

// The readout at columns before and after an edit and across the wrap, with
// the marker's differences, in the enlarged view too.
TEST_F(Measure, TheReadoutGivesTheValuesAtTheCursorAndTheDifferencesToTheMarker) {
    std::string base = MAIN + run(900) + amplitude(2, 0) + phase(1, 90) + run(60);
    run_script_here(base + "data " + dir + "/d.csv\n");
    std::vector<Row> rows = parse_csv(read_all(dir + "/d.csv"));
    ASSERT_EQ(rows.size(), 399u);
    int newest = rows.back().v[0], oldest = rows.front().v[0];
    ASSERT_GT(newest, 10);        // the run after the edit wrapped back to the left
    const Row& after = rows.back();
    const Row& before = rows.front();
    for (bool enlarged : {false, true}) {
        std::string s = base + (enlarged ? "key 32\nwait 5\n" : "") + "measure " + std::to_string(oldest) +
                        "\nmeasure mark\nmeasure " + std::to_string(newest) + "\nreadout " + dir + "/r.txt\n";
        run_script_here(s);
        std::istringstream text(read_all(dir + "/r.txt"));
        std::string line[4];
        for (std::string& l : line) std::getline(text, l);
        char want[200];
        if (enlarged)
            std::snprintf(want, sizeof want, "Column %d: t = %d steps   y1, y2, y3: not on the screen (view switched)",
                          newest, after.v[1]);
        else
            std::snprintf(want, sizeof want, "Column %d: t = %d steps   y1 = %d px   y2 = %d px   y3 = %d px", newest,
                          after.v[1], after.v[2], after.v[3], after.v[4]);
        EXPECT_EQ(line[0], want);
        std::snprintf(want, sizeof want, "sum = %d px", after.v[5]);
        EXPECT_EQ(line[1].substr(0, line[1].find(" (")), want);
        // An edit between the marker and the cursor: no phase from the time between them.
        std::snprintf(want, sizeof want, "Marker %d: \xCE\x94t = 398 steps", oldest);
        EXPECT_EQ(line[2], want);
        if (enlarged)
            std::snprintf(want, sizeof want, "\xCE\x94sum = %d px", after.v[5] - before.v[5]);
        else
            std::snprintf(want, sizeof want, "\xCE\x94y1 = %d px   \xCE\x94y2 = %d px   \xCE\x94y3 = %d px   \xCE\x94sum = %d px",
                          after.v[2] - before.v[2], after.v[3] - before.v[3], after.v[4] - before.v[4],
                          after.v[5] - before.v[5]);
        EXPECT_EQ(line[3], want);
        Params q = DEFAULTS;
        q.a[2] = 0;
        q.p[1] = 90;
        expect_row_values(after, q);
    }
    // The column under the sweep's cursor, and a plot blanked by R-A-Z, hold nothing.
    run_script_here(base + "measure " + std::to_string(newest + 1) + "\nreadout " + dir + "/r.txt\n");
    EXPECT_EQ(read_all(dir + "/r.txt"), "Column " + std::to_string(newest + 1) + ": nothing plotted there\n");
    run_script_here(base + click(590, 214) + "measure 5\nreadout " + dir + "/r.txt\ndata " + dir + "/d.csv\n");
    EXPECT_EQ(read_all(dir + "/r.txt"), "Column 5: nothing plotted there\n");
    EXPECT_TRUE(parse_csv(read_all(dir + "/d.csv")).empty());
}

// Each column's value is where its trace is drawn on the screen.
TEST_F(Measure, TheDataAreWhereTheTracesStandInAShot) {
    std::string png = dir + "/a.png";
    run_script_here(MAIN + phase(0, 30) + period(1, 37) + amplitude(2, 17) + period(2, 230) + run(300) +
                    "data " + dir + "/d.csv\nshot " + png + "\n");
    ASSERT_EQ(zoom, 0);
    std::vector<Row> rows = parse_csv(read_all(dir + "/d.csv"));
    ASSERT_GT(rows.size(), 100u);
    const unsigned colour[4] = {0xAA0000, 0x00AA00, 0x0000AA, 0xFFFF55};
    PngPixels shot = png_read(png);
    ASSERT_EQ(shot.w, 640);
    int checked = 0;
    for (const Row& r : rows) {
        int x = 15 + r.v[0];
        if (r.v[0] == 0) continue;  // the first column's point is drawn with the second's
        for (int k = 0; k < 3; k++) EXPECT_EQ(shot.at(x, 78 + 81 * k - r.v[2 + k]), colour[k]) << x << " y" << k + 1;
        if (r.v[5] != 0) {  // else the axis is drawn over it
            EXPECT_EQ(shot.at(x, 382 - r.v[5]), colour[3]) << x;
        }
        checked++;
    }
    EXPECT_GT(checked, 100);
}

// The readout's theory is the theory's of the cursor's column's parameters
// (tests/test_theory.cpp holds its table): a silent oscillation's period
// does not count, a column drawn before an edit keeps its own.
TEST_F(Measure, TheReadoutSaysTheTheoryOfTheCursorsColumn) {
    struct Case { std::string edits; const char* line; } cases[] = {
        {"", "Equal periods of 100 steps (Fresnel): resultant A = 90 px, \xCF\x86 = 0\xC2\xB0"},
        {amplitude(2, 20) + period(2, 50) + phase(1, 180),
         "Oscillations 1 and 2 cancel; a single oscillation (number 3): T = 50 steps, A = 20 px, \xCF\x86 = 0\xC2\xB0"},
        {amplitude(2, 0) + period(0, 20) + period(1, 22), "Periods 20 and 22 steps: beats every 220 steps, amplitude from 0 to 60 px"},
        {amplitude(2, 0) + period(1, 50), "Periods 50 and 100 steps: the sum's period is 100 steps (harmonics 2 and 1)"},
        {amplitude(2, 0) + period(2, 50), "Equal periods of 100 steps (Fresnel): resultant A = 60 px, \xCF\x86 = 0\xC2\xB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edits);
        run_script_here(MAIN + c.edits + steps(1) + "measure on\nreadout " + dir + "/r.txt\n");
        std::string text = read_all(dir + "/r.txt");
        EXPECT_NE(text.find(std::string("\n") + c.line + "\n"), std::string::npos) << text;
    }
    run_script_here(MAIN + steps(2) + amplitude(2, 0) + period(0, 20) + period(1, 22) + steps(2) +
                    "measure 0\nreadout " + dir + "/r.txt\n");
    EXPECT_NE(read_all(dir + "/r.txt").find("\nEqual periods of 100 steps (Fresnel): resultant A = 90 px"), std::string::npos);
}

// Every number with its unit; the sum said as the exact sum truncated where
// the plotted values do not add up to it; the phase that the time between
// the marker and the cursor makes in one period.
TEST_F(Measure, TheReadingsATeacherAsksFor) {
    run_script_here(MAIN + steps(2) + "measure 1\nreadout " + dir + "/r.txt\n");
    EXPECT_EQ(read_all(dir + "/r.txt"),
              "Column 1: t = 2 steps   y1 = 29 px   y2 = 29 px   y3 = 29 px\n"
              "sum = 89 px (89.29 truncated, as each y is)\n"
              "Equal periods of 100 steps (Fresnel): resultant A = 90 px, \xCF\x86 = 0\xC2\xB0\n");
    set_locale("fr_FR.UTF-8");
    run_script_here(MAIN + amplitude(2, 0) + phase(1, 90) + steps(3) + "measure on\nmeasure mark\nmeasure 0\n"
                    "readout " + dir + "/r.txt\n");
    EXPECT_EQ(read_all(dir + "/r.txt"),
              "Colonne 0 : t = 0 pas   y1 = 30 px   y2 = 0 px   y3 = 0 px\n"
              "somme = 30 px\n"
              "Rep\xC3\xA8re 2 : \xCE\x94t = -2 pas = -0,02 T   \xCE\x94\xCF\x86 = 360\xC2\xB7\xCE\x94t/T = -7,2\xC2\xB0\n"
              "\xCE\x94y1 = 1 px   \xCE\x94y2 = 3 px   \xCE\x94y3 = 0 px   \xCE\x94somme = 4 px\n"
              "P\xC3\xA9riode commune 100 pas (Fresnel) : r\xC3\xA9sultante A = 42,43 px, \xCF\x86 = 45\xC2\xB0\n");
}

// Where the marker or the cursor stands on a column with nothing plotted,
// the readout says which.
TEST_F(Measure, TheReadoutSaysWhichColumnIsEmpty) {
    std::string base = MAIN + steps(150);
    run_script_here(base + "measure 100\nmeasure mark\nmeasure 300\nreadout " + dir + "/r.txt\n");
    EXPECT_EQ(read_all(dir + "/r.txt"), "Column 300: nothing plotted there\nMarker 100: t = 101 steps; nothing plotted at the cursor\n");
    run_script_here(base + "measure 300\nmeasure mark\nmeasure 100\nreadout " + dir + "/r.txt\n");
    std::string text = read_all(dir + "/r.txt");
    EXPECT_EQ(text.substr(0, text.find('\n')), "Column 100: t = 101 steps   y1 = 29 px   y2 = 29 px   y3 = 29 px");
    EXPECT_NE(text.find("\nMarker 300: nothing plotted there\n"), std::string::npos) << text;
}

// After the enlarged view the traces are blank until drawn again: the
// readout and the data give the sum alone for the columns drawn before.
TEST_F(Measure, TracesThatAViewSwitchBlankedAreNotRead) {
    std::string png = dir + "/a.png";
    run_script_here(MAIN + steps(20) + "key 32\nwait 5\n" + steps(20) + "key 32\nwait 5\n" + steps(20) +
                    "measure 30\nreadout " + dir + "/a.txt\nmeasure 50\nreadout " + dir + "/b.txt\ndata " + dir +
                    "/d.csv\nshot " + png + "\n");
    EXPECT_EQ(read_all(dir + "/a.txt").substr(0, 75), "Column 30: t = 31 steps   y1, y2, y3: not on the screen (view switched)\nsum");
    EXPECT_EQ(read_all(dir + "/b.txt").substr(0, 37), "Column 50: t = 51 steps   y1 = -29 px");
    std::vector<Row> rows = parse_csv(read_all(dir + "/d.csv"));
    ASSERT_EQ(rows.size(), 60u);
    PngPixels shot = png_read(png);
    for (const Row& r : rows) {
        bool blank = r.v[0] < 39;  // the next column's segments draw the point of column 39
        EXPECT_EQ(r.v[2] == BLANK, blank) << r.v[0];
        EXPECT_NE(r.v[5], BLANK);
        // On the screen: nothing of the first trace's colour at a blanked column.
        int ink = 0;
        for (int y = 48; y <= 108; y++) ink += shot.at(15 + r.v[0], y) == 0xAA0000;
        if (blank) {
            EXPECT_EQ(ink, 0) << r.v[0];
        } else if (r.v[0] >= 39) {
            EXPECT_GT(ink, 0) << r.v[0];
        }
    }
}

// The overlay: the cursor over the plot bands of the view shown, the
// marker, the vectors of the cursor's instant over each diagram; nothing
// of it in the program's pictures, and nothing at all when off.
TEST_F(Measure, TheOverlayStaysOutOfTheProgramsPictures) {
    std::string base = MAIN + run(300);
    run_script_here(base + "shot " + dir + "/off.png\nshot " + dir + "/off3.png 3\n");
    PlatLayer l[PLAT_LAYERS_MAX];
    EXPECT_EQ(measure_layers(l, PLAT_LAYERS_MAX), 0) << "no overlay, no band";
    run_script_here(base + "measure 50\nmeasure mark\nmeasure 100\nwait 2\nshot " + dir + "/on.png\n");
    EXPECT_EQ(read_all(dir + "/on.png"), read_all(dir + "/off.png"));
    ASSERT_EQ(measure_layers(l, PLAT_LAYERS_MAX), 2) << "an overlay and a band";
    ASSERT_EQ(l[0].where, PLAT_OVER);
    ASSERT_EQ(l[1].where, PLAT_BELOW);
    EXPECT_EQ(l[1].h, BAND_H);
    auto at = [&](int x, int y) { return int(l[0].pix[y * 640 + x]); };
    EXPECT_EQ(at(115, 46), 1);    // the cursor, dashed, over the first trace's band
    EXPECT_EQ(at(115, 301), 1);   // and the sum's
    EXPECT_EQ(at(65, 301), 2);    // the marker, dotted
    EXPECT_NE(at(530, 382), 0);   // the chain starts and ends at the small diagram's origin
    int inked = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (at(x, y)) {
                inked++;
                bool cursor = x == 115 || x == 65, small = x >= 426 && y >= 290;
                EXPECT_TRUE(cursor || small) << x << "," << y;
            }
    EXPECT_GT(inked, 200);
    // The enlarged view: no cursor over its diagram, the vectors over it too.
    run_script_here(base + "key 32\nwait 5\nmeasure 100\nwait 2\n");
    ASSERT_EQ(measure_layers(l, PLAT_LAYERS_MAX), 2);
    EXPECT_EQ(at(115, 46), 0);
    EXPECT_EQ(at(115, 301), 1);
    EXPECT_NE(at(215, 159), 0);   // the enlarged diagram's origin
    // Off again: nothing is left.
    run_script_here(base + "measure 100\nwait 2\nmeasure off\nwait 2\nshot " + dir + "/again.png\n");
    EXPECT_EQ(measure_layers(l, PLAT_LAYERS_MAX), 0);
    EXPECT_EQ(read_all(dir + "/again.png"), read_all(dir + "/off.png"));
}

// The band: a readout line too long for it goes on on the next line, at a
// space; the keys' line is always the last.
TEST_F(Measure, TheBandWrapsALongLine) {
    auto inked = [](const PlatLayer& band, int line, int x0, int x1) {
        int n = 0;
        for (int y = 3 + BAND_PITCH * line; y < 3 + BAND_PITCH * line + 8; y++)
            for (int x = x0; x < x1; x++) n += band.pix[size_t(y) * PLAT_BAND_W + size_t(x)] != band.pix[0];
        return n;
    };
    // The cursor's two lines, then the theory: short, then too long for one line.
    for (bool wraps : {false, true}) {
        run_script_here(MAIN + (wraps ? amplitude(2, 20) + period(2, 50) + phase(1, 180) : "") + steps(2) +
                        "measure on\nwait 2\n");
        PlatLayer l[PLAT_LAYERS_MAX];
        ASSERT_EQ(measure_layers(l, PLAT_LAYERS_MAX), 2);
        const PlatLayer& band = l[1];
        EXPECT_GT(inked(band, 2, 0, PLAT_BAND_W), 0);
        EXPECT_EQ(inked(band, 3, 0, PLAT_BAND_W) > 0, wraps);
        EXPECT_EQ(inked(band, 2, PLAT_BAND_W - 4, PLAT_BAND_W), 0) << "a letter cut at the band's edge";
        EXPECT_GT(inked(band, BAND_LINES - 1, 0, PLAT_BAND_W), 0);
    }
}

TEST_F(Measure, AShotMagnifiedIsEachPixelMadeASquare) {
    run_script_here(MAIN + run(100) + "shot " + dir + "/a.png\nshot " + dir + "/a b.png 3\n");
    PngPixels small = png_read(dir + "/a.png"), big = png_read(dir + "/a b.png");
    ASSERT_EQ(big.w, 1920);
    ASSERT_EQ(big.h, 1440);
    for (int y = 0; y < 1440; y++)
        for (int x = 0; x < 1920; x++) ASSERT_EQ(big.at(x, y), small.at(x / 3, y / 3)) << x << "," << y;
}

// A key of the measure as a backend hands it on: what it does now, to the
// program's sink; false if it is not the measure's.
bool measure_key(int key) {
    int op, column;
    if (!ev_measure_key(key, op, column)) return false;
    program_input.command(EXTRA_MEASURE, op, column);
    return true;
}

// On the title screen the measure's key does nothing (a measure turned on
// there would show only later, on the main screen, with any marker set
// meanwhile); the marker's key goes to the program as any key.
TEST_F(Measure, ItsKeysDoNothingOnTheTitleScreen) {
    run_script_here("wait 2\n");
    ASSERT_EQ(gfx.h, 350);
    EXPECT_TRUE(measure_key(MEASURE_KEY_TOGGLE));
    EXPECT_FALSE(meas.on);
    EXPECT_FALSE(measure_key(MEASURE_KEY_MARK));
    EXPECT_EQ(meas.mark, -1);
    run_script_here(MAIN);
    EXPECT_TRUE(measure_key(MEASURE_KEY_TOGGLE));
    EXPECT_TRUE(meas.on);
}

// The cursor follows the pointer over the plot bands only; the arrows move
// it one column, or ten, within the plot; the marker key sets and takes away.
TEST_F(Measure, ThePointerAndTheKeysPlaceTheCursor) {
    run_script_here(MAIN + run(100) + "measure on\nmove 215 400\nwait 2\nreadout " + dir + "/a.txt\nmove 500 400\n"
                    "wait 2\nreadout " + dir + "/b.txt\nmove 115 100\nwait 2\n");
    EXPECT_EQ(read_all(dir + "/a.txt").rfind("Column 200: nothing", 0), 0u);
    EXPECT_EQ(read_all(dir + "/b.txt").rfind("Column 200: nothing", 0), 0u);  // the panel: it stays
    EXPECT_EQ(meas.col, 100);
    EXPECT_EQ(meas.mark, -1);
    EXPECT_TRUE(measure_key(MEASURE_KEY_RIGHT10));
    EXPECT_TRUE(measure_key(MEASURE_KEY_LEFT));
    EXPECT_EQ(meas.col, 109);
    EXPECT_TRUE(measure_key(MEASURE_KEY_MARK));
    EXPECT_EQ(meas.mark, 109);
    EXPECT_TRUE(measure_key(MEASURE_KEY_MARK));
    EXPECT_EQ(meas.mark, -1);
    for (int i = 0; i < 40; i++) measure_key(MEASURE_KEY_RIGHT10);
    EXPECT_EQ(meas.col, 399);
    for (int i = 0; i < 50; i++) measure_key(MEASURE_KEY_LEFT10);
    EXPECT_EQ(meas.col, 0);
    EXPECT_TRUE(measure_key(MEASURE_KEY_TOGGLE));
    EXPECT_FALSE(meas.on);
    // Off, only Alt+M is the measure's: the arrows and the marker go to the program.
    EXPECT_FALSE(measure_key(MEASURE_KEY_RIGHT));
    EXPECT_FALSE(measure_key(MEASURE_KEY_MARK));
    EXPECT_TRUE(measure_key(MEASURE_KEY_TOGGLE));
    EXPECT_TRUE(meas.on);
    EXPECT_EQ(meas.col, xs - 1) << "on again, at the newest column";
}

// A session with the measure recorded, run as a script, reaches the same readout.
TEST_F(Measure, ARecordingReplaysToTheSameReadout) {
    std::string session = MAIN + run(500) + "measure on\nwait 3\nmove 200 400\nwait 2\nmeasure mark\nmove 300 100\n"
                          "wait 4\nmeasure 250\nwait 1\n" + phase(0, 45) + run(40) + "key 32\nwait 5\nmeasure 20\n"
                          "wait 2\n";
    std::ofstream(dir + "/s.txt") << session << "readout " << dir << "/a.txt\n";
    ASSERT_EQ(run_binary("--script " + dir + "/s.txt --record " + dir + "/r.txt"), 0);
    std::string r = read_all(dir + "/r.txt");
    EXPECT_NE(r.find("measure on\n"), std::string::npos);
    EXPECT_NE(r.find("measure mark\n"), std::string::npos);
    EXPECT_NE(r.find("measure 250\n"), std::string::npos);
    std::ofstream(dir + "/r2.txt") << r << "readout " << dir << "/b.txt\n";
    ASSERT_EQ(run_binary("--script " + dir + "/r2.txt"), 0);
    std::string a = read_all(dir + "/a.txt");
    EXPECT_NE(a.find("Marker 185"), std::string::npos) << a;
    EXPECT_EQ(read_all(dir + "/b.txt"), a);
}

// The data go where a shot goes: a regular file is replaced, anything else
// is left as it is and the script ends with exit code 1; the companion file
// goes beside.
TEST_F(Measure, TheDataReplaceAFileAndNothingElse) {
    std::ofstream(dir + "/old.csv") << "old";
    std::ofstream(dir + "/s.txt") << MAIN << steps(3) << "data " << dir << "/old.csv\n";
    ASSERT_EQ(run_binary("--script " + dir + "/s.txt"), 0);
    EXPECT_EQ(parse_csv(read_all(dir + "/old.csv")).size(), 3u);
    std::string info = read_all(dir + "/old.txt");
    EXPECT_EQ(info.rfind("SINOSTRA " SINOSTRA_VERSION "\n20", 0), 0u) << info;
    std::filesystem::create_directory(dir + "/folder.csv");
    std::ofstream(dir + "/s.txt") << MAIN << steps(3) << "data " << dir << "/folder.csv\n";
    std::string err;
    EXPECT_EQ(run_binary("--script " + dir + "/s.txt", nullptr, &err), 1);
    EXPECT_NE(err.find("folder.csv"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/folder.csv"));
    EXPECT_EQ(data_info_path("a/b.csv"), "a/b.txt");
    EXPECT_EQ(data_info_path("b"), "b.txt");
}

}  // namespace

#ifdef SINOSTRA_LESSONS
// The README's picture of the measure says the marker stands on one beat's
// node and the cursor on the next: its script puts them there.
TEST_F(Measure, TheReadmesPictureMeasuresFromNodeToNode) {
    std::string script = read_all(std::string(SINOSTRA_LESSONS) + "/../docs/measure.txt");
    ASSERT_FALSE(script.empty());
    run_script_here(script + "readout " + dir + "/r.txt\nmeasure mark\nmeasure 110\nreadout " + dir + "/m.txt\n");
    std::string cursor = read_all(dir + "/r.txt"), marker = read_all(dir + "/m.txt");
    EXPECT_NE(cursor.find("\nMarker 110: \xCE\x94t = 220 steps\n"), std::string::npos) << cursor;
    EXPECT_NE(cursor.find("\nPeriods 20 and 22 steps: beats every 220 steps"), std::string::npos) << cursor;
    // The sum is nil at both: nodes.
    EXPECT_NE(cursor.find("Column 330: t = 330 steps"), std::string::npos) << cursor;
    EXPECT_NE(cursor.find("\nsum = 0 px\n"), std::string::npos) << cursor;
    EXPECT_NE(marker.find("Column 110: t = 110 steps"), std::string::npos) << marker;
    EXPECT_NE(marker.find("\nsum = 0 px\n"), std::string::npos) << marker;
}
#endif

// The data's companion file says what the theory says of each set of
// parameters the rows were drawn with, oldest first, in both languages.
TEST_F(Measure, TheCompanionFileGivesTheTheoryOfEachSetOfParameters) {
    run_script_here(MAIN + steps(3) + amplitude(2, 0) + period(0, 20) + period(1, 22) + steps(3));
    std::string info = data_info();
    const std::string first = "A 30 30 30 ; T 100 100 100 ; P 0 0 0 : ";
    const std::string second = "A 30 30 0 ; T 20 22 100 ; P 0 0 0 : ";
    const std::string heading = "\nTh\xC3\xA9orie :\n";
    size_t fr = info.find(heading), en = info.find("\nTheory:\n");
    ASSERT_NE(fr, std::string::npos) << info;
    ASSERT_NE(en, std::string::npos) << info;
    const std::string oldest = first + "P\xC3\xA9riode commune 100 pas (Fresnel)";
    EXPECT_EQ(info.compare(fr + heading.size(), oldest.size(), oldest), 0) << info;
    EXPECT_NE(info.find(second + "P\xC3\xA9riodes 20 et 22 pas : battements tous les 220 pas", fr), std::string::npos) << info;
    EXPECT_NE(info.find(first + "Equal periods of 100 steps (Fresnel): resultant A = 90 px, \xCF\x86 = 0\xC2\xB0\n" + second +
                        "Periods 20 and 22 steps: beats every 220 steps, amplitude from 0 to 60 px\n", en),
              std::string::npos)
        << info;
}
