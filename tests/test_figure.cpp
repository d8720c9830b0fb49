// The perpendicular figure: its theory's cases, its points the plotted
// values, its panel out of the program's pictures, its script words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lissajous/figure.h"
#include "platform/script/script.h"
#include "tests/support.h"
#include "theory/perpendicular.h"

namespace {

const std::string MAIN = "key 32\nwait 20\n";

std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

unsigned rgb(int colour) {
    return unsigned(FIGURE_RGB[colour][0]) << 16 | unsigned(FIGURE_RGB[colour][1]) << 8 | FIGURE_RGB[colour][2];
}

class FigureTest : public testing::Test {
protected:
    void SetUp() override {
        dir = temp_dir();
        set_locale("C");
    }
    void TearDown() override { set_locale(""); }
    std::string dir;
};

TEST(FigureTheory, TheCasesATeacherShows) {
    struct Case {
        const char* what;
        int ai, ti, pi, aj, tj, pj;
        FigureKind kind;
        int dphase;
        double half_width;
        int ri, rj;
        long period;
    } cases[] = {
        {"in phase", 30, 100, 0, 20, 100, 0, FIGURE_SEGMENT, 0, 0, 1, 1, 100},
        {"in opposition", 30, 100, 10, 20, 100, 190, FIGURE_SEGMENT, 180, 0, 1, 1, 100},
        {"quadrature, equal amplitudes", 25, 100, 0, 25, 100, 90, FIGURE_CIRCLE, 90, 1, 1, 1, 100},
        {"quadrature, across 360", 25, 80, 300, 25, 80, 30, FIGURE_CIRCLE, 90, 1, 1, 1, 80},
        {"quadrature, unequal amplitudes", 30, 100, 0, 15, 100, 270, FIGURE_ELLIPSE, 270, 1, 1, 1, 100},
        {"45 degrees", 30, 100, 0, 30, 100, 45, FIGURE_ELLIPSE, 45, std::sqrt(0.5), 1, 1, 100},
        {"periods 2:1", 30, 200, 0, 30, 100, 0, FIGURE_CLOSED, 0, 0, 2, 1, 200},
        {"periods 3:2", 30, 150, 0, 30, 100, 90, FIGURE_CLOSED, 90, 1, 3, 2, 300},
        {"periods 100:101", 30, 100, 0, 30, 101, 0, FIGURE_OPEN, 0, 0, 100, 101, 10100},
        {"no y", 30, 100, 0, 0, 100, 90, FIGURE_SEGMENT, 90, 1, 1, 1, 100},
        {"nothing", 0, 100, 0, 0, 50, 0, FIGURE_POINT, 0, 0, 2, 1, 100},
    };
    for (const Case& c : cases) {
        Figure f = figure_of(c.ai, c.ti, c.pi, c.aj, c.tj, c.pj);
        EXPECT_EQ(f.kind, c.kind) << c.what;
        EXPECT_EQ(f.dphase, c.dphase) << c.what;
        EXPECT_NEAR(f.half_width, c.half_width, 1e-9) << c.what;
        EXPECT_EQ(f.ti, c.ri) << c.what;
        EXPECT_EQ(f.tj, c.rj) << c.what;
        EXPECT_EQ(f.period, c.period) << c.what;
    }
}

// Each plotted column's pair of values (the data's y1 and y2) is a point of
// the trail, at four panel pixels a plotted pixel; the newest is marked.
TEST_F(FigureTest, ItsPointsAreThePlottedValues) {
    run_script_here(MAIN + "set A1 30 A2 20 A3 0 T2 50 P2 90\nrun 150\nlissajous on\nwait 2\nfigure " + dir +
                    "/f.png\ndata " + dir + "/d.csv\n");
    PngPixels f = png_read(dir + "/f.png");
    ASSERT_EQ(f.w, FIGURE_W);
    ASSERT_EQ(f.h, FIGURE_H);
    std::istringstream csv(read_all(dir + "/d.csv"));
    std::string row;
    std::getline(csv, row);
    int points = 0, marked = 0;
    while (std::getline(csv, row)) {
        int col, t, y1, y2;
        ASSERT_EQ(std::sscanf(row.c_str(), "%d;%d;%d;%d", &col, &t, &y1, &y2), 4) << row;
        unsigned at = f.at(FIGURE_C + FIGURE_SCALE * y1, FIGURE_C - FIGURE_SCALE * y2);
        EXPECT_TRUE(at == rgb(FIG_TRAIL) || at == rgb(FIG_POINT)) << "t = " << t << ": " << std::hex << at;
        marked += at == rgb(FIG_POINT);
        points++;
    }
    EXPECT_GT(points, 100);
    EXPECT_GE(marked, 1) << "the newest point is marked";
    // Periods 100 and 50: no point of the trail near the centre of the figure.
    EXPECT_EQ(f.at(FIGURE_C + 30, FIGURE_C + 30), rgb(FIG_PAPER));
}

// An edit starts the trail anew: after it, the circle's points are gone and
// the trail is the segment of the new phases, along the diagonal.
TEST_F(FigureTest, AnEditStartsTheTrailAnew) {
    std::string circle = MAIN + "set A1 30 A2 30 A3 0 P2 90\nlissajous on\nrun 120\n";
    run_script_here(circle + "figure " + dir + "/circle.png\nset P2 0\nrun 40\nfigure " + dir + "/after.png\n");
    // Trail pixels on the diagonal x = y (within a few pixels), and off it.
    auto trail = [&](const std::string& name, int& on, int& off) {
        PngPixels f = png_read(dir + "/" + name);
        on = off = 0;
        for (int y = 0; y < FIGURE_W; y++)
            for (int x = 0; x < FIGURE_W; x++)
                if (f.at(x, y) == rgb(FIG_TRAIL)) (std::abs((x - FIGURE_C) - (FIGURE_C - y)) <= 6 ? on : off)++;
    };
    int on = 0, off = 0;
    trail("circle.png", on, off);
    EXPECT_GT(off, 300) << "the circle";
    trail("after.png", on, off);
    EXPECT_GT(on, 100) << "the segment";
    EXPECT_EQ(off, 0) << "the circle is gone after the edit";
}

// The panel is a layer beside the picture: shots are the same with it or without it.
TEST_F(FigureTest, ShotsAreTheSameWithTheFigure) {
    std::string base = MAIN + "run 100\n";
    run_script_here(base + "shot " + dir + "/off.png\n");
    run_script_here(base + "lissajous on\nwait 2\nshot " + dir + "/on.png\nlissajous 2 3\nwait 2\nshot " + dir +
                    "/pair.png\nlissajous off\nwait 2\nshot " + dir + "/again.png\n");
    std::string off = read_all(dir + "/off.png");
    ASSERT_FALSE(off.empty());
    for (const char* name : {"on", "pair", "again"}) EXPECT_EQ(read_all(dir + "/" + name + ".png"), off) << name;
}

// Off, there is no panel to write: the script says so and goes on.
TEST_F(FigureTest, NoPanelIsWrittenWhileTheFigureIsOff) {
    run_script_here(MAIN + "run 20\nfigure " + dir + "/off.png\nlissajous on\nwait 2\nlissajous off\nwait 2\nfigure " + dir +
                    "/after.png\nshot " + dir + "/shot.png\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/off.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/after.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/shot.png")) << "the script went on";
}

// What the figure is, in the user's language, true of the parameters shown.
TEST_F(FigureTest, ItsLinesSayWhatTheFigureIs) {
    struct Case { const char* locale; const char* set; const char* says; } cases[] = {
        {"C", "P2 90", "Circle: equal periods and amplitudes,\n\xCE\x94\xCF\x86 = P2 \xE2\x88\x92 P1 = 90\xC2\xB0"},
        {"fr_FR.UTF-8", "P2 45", "Ellipse : p\xC3\xA9riodes \xC3\xA9gales"},
        {"fr_FR.UTF-8", "P2 45", "= |sin \xCE\x94\xCF\x86| = 0,71"},
        {"C", "T2 50", "Closed figure: T1 : T2 = 2 : 1\nThe figure's period: 100 steps"},
        {"C", "T2 99", "T1 : T2 = 100 : 99, no small whole\nnumbers"},
    };
    for (const Case& c : cases) {
        set_locale(c.locale);
        run_script_here(MAIN + "set A1 30 A2 30 A3 0 " + c.set + "\nlissajous on\nrun 20\n");
        EXPECT_NE(fig.text.find(c.says), std::string::npos) << c.set << ": " << fig.text;
    }
}

TEST(FigureScript, ItsWordsAreChecked) {
    struct Case { const char* text; const char* message; } cases[] = {
        {"lissajous 1 2\nlissajous off\nlissajous on\nlissajous 2 3\nfigure f.png 3\n", ""},
        {"lissajous 1 4\n", "expected 'lissajous on|off|1 2|1 3|2 3'"},
        {"lissajous\n", "expected 'lissajous on|off|1 2|1 3|2 3'"},
        {"figure\n", "expected 'figure FILE' or 'figure FILE SCALE'"},
        {"figure f.png 11\n", "a figure's SCALE is a whole number from 1 to 10"},
    };
    for (const Case& c : cases) {
        int line = 0;
        std::string message;
        EXPECT_EQ(script_parse(c.text, line, message), !*c.message) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

}  // namespace
