// The main screen, the view switch, the emblem and the title screen, against
// their pixel tables.
#include <gtest/gtest.h>

#include <vector>

#include "input/F_SOURIS.h"
#include "model/globals.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "model/oscillations.h"
#include "model/trace.h"
#include "screen/ecran.h"
#include "tests/support.h"
#include "title/embleme.h"
#include "title/titre.h"

namespace {

using testing::ExitedWithCode;

// Puts the program on a freshly drawn main screen with the mouse cursor shown. The defaults go in
// before the drawing, so the panel's values and bars show them.
void main_screen() {
    open_mode(2);
    Cache_souris();
    set_defaults();
    Aff_ecran();
    Montre_souris();
}

// Nineteen one-pixel bars, three columns apart: the upper ones end on row 83, the lower ones start
// on row 95. Bar 0 covers rows 53 to 83, so 31 pixels. The background pixel past each free end
// makes the tables exact lengths, not minimums.
TEST(Emblem, BarsStandOnTheirRows) {
    open_mode(2);
    Aff_QUOREL(565, 130);
    const int upper_top[19] = {53, 49, 55, 64, 58, 69, 57, 45, 51, 55, 64, 42, 47, 52, 55, 58, 45, 49, 58};
    const int lower_bottom[19] = {121, 123, 123, 123, 121, 115, 115, 128, 130, 130, 130, 128, 115, 115, 121, 123, 123, 123, 121};
    for (int c = 0; c < 19; c++) {
        int x = 565 + 3 * c;
        EXPECT_EQ(count(1, x, upper_top[c], x, 83), 83 - upper_top[c] + 1) << c;
        EXPECT_EQ(getpixel(x, upper_top[c] - 1), 0) << c;
        EXPECT_EQ(count(4, x, 95, x, lower_bottom[c]), lower_bottom[c] - 95 + 1) << c;
        EXPECT_EQ(getpixel(x, lower_bottom[c] + 1), 0) << c;
        // Rows 42 and 130 are the highest top and the lowest bottom in the tables. The two columns
        // between bars hold 2 * 89 pixels, and only letter pixels in rows 86 to 93 may be missing
        // from the background count.
        EXPECT_EQ(count(0, x + 1, 42, x + 2, 130), 2 * 89 - count(1, x + 1, 86, x + 2, 93)) << "between bars only letters";
    }
    for (int y : {84, 85, 94}) EXPECT_EQ(count(0, 560, y, 630, y), 71) << "row " << y << " stays untouched";
    const int letter_x[6] = {565, 575, 585, 595, 604, 613};
    // More than four pixels proves that a letter stands in each cell without fixing the shape of
    // the font.
    for (int i = 0; i < 6; i++) EXPECT_GT(count(1, letter_x[i], 86, letter_x[i] + 7, 93), 4) << i;
    // The sides agree only if rows 86 to 93 hold no colour 1 outside columns 560 to 630, so no
    // letter strays from the emblem.
    EXPECT_EQ(count(1, 0, 0, 639, 85) + count(1, 0, 94, 639, 479) + count(4, 0, 0, 639, 479), count(1, 0, 0, 639, 479) - count(1, 560, 86, 630, 93) + count(4, 0, 0, 639, 479));
}

TEST(Emblem, TwoCallsDrawTheSameFigure) {
    open_mode(2);
    Aff_QUOREL(565, 130);
    auto once = region(0, 0, 639, 479);
    Aff_QUOREL(565, 130);
    EXPECT_EQ(region(0, 0, 639, 479), once);
    // The drawing colour left behind matters to whatever is drawn next without setting its own.
    EXPECT_EQ(gfx.color, 1);
}

TEST(MainScreen, PaletteMatchesItsTable) {
    main_screen();
    // Index 0 is light grey and index 1 black, so the counts of colour 1 in the main screen tests
    // are black strokes on a grey ground.
    struct Case { int index; unsigned r, g, b; } cases[] = {
        {0, 170, 170, 170}, {15, 255, 85, 85}, {1, 0, 0, 0}, {2, 170, 0, 0}, {3, 0, 170, 0}, {4, 0, 0, 170}, {5, 255, 255, 85},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.index);
        EXPECT_EQ(gfx.rgb[c.index][0], c.r) << c.index;
        EXPECT_EQ(gfx.rgb[c.index][1], c.g) << c.index;
        EXPECT_EQ(gfx.rgb[c.index][2], c.b) << c.index;
    }
}

TEST(MainScreen, FramesAndAxesLieWhereTheTablesSay) {
    main_screen();
    EXPECT_EQ(count(15, 0, 0, 639, 0), 640);
    EXPECT_EQ(count(15, 0, 479, 639, 479), 640);
    EXPECT_EQ(count(15, 0, 0, 0, 479), 480);
    EXPECT_EQ(count(15, 639, 0, 639, 479), 480);
    // Four frames, 30 rows apart, each 75 pixels wide and 19 high with both edges counted.
    for (int top : {175, 205, 235, 265}) {
        EXPECT_EQ(count(4, 555, top, 629, top), 75) << top;
        EXPECT_EQ(count(4, 555, top + 18, 629, top + 18), 75) << top;
        EXPECT_EQ(count(4, 555, top, 555, top + 18), 19) << top;
    }
    // Three charts 81 rows apart. Each time axis runs from column 10 to 420, which is 411 pixels,
    // and each upright axis reaches 36 rows either way, which makes 73.
    for (int y : {78, 159, 240}) {
        EXPECT_EQ(count(1, 10, y, 420, y), 411 - 0) << y;
        EXPECT_EQ(getpixel(9, y), 0);
        EXPECT_EQ(count(1, 14, y - 36, 14, y + 36), 73) << y;
        EXPECT_EQ(getpixel(17, y - 31), 1) << "upper arrow head";
        EXPECT_EQ(getpixel(11, y + 31), 1) << "lower arrow head";
        EXPECT_EQ(getpixel(417, y - 3), 1) << "time arrow head";
        EXPECT_EQ(count(1, 14, y + 38, 14, y + 42), 5) << "period end mark";
        EXPECT_EQ(count(1, 425, y - 31, 429, y - 31), 5) << "amplitude end mark";
    }
    // This axis starts on row 286, just below the area that a view switch clears, and stops on 478
    // because row 479 belongs to the outer frame.
    EXPECT_EQ(count(1, 14, 286, 14, 478), 193);
    EXPECT_EQ(getpixel(14, 479), 15);
    EXPECT_EQ(getpixel(11, 473), 1);
    EXPECT_EQ(count(1, 426, 382, 634, 382), 209);
    EXPECT_EQ(count(1, 530, 380, 530, 384), 5);
    EXPECT_EQ(getpixel(631, 379), 1);
    EXPECT_EQ(getpixel(631, 385), 1);
}

TEST(MainScreen, ThePanelIsDrawnTheSameTwice) {
    main_screen();
    auto once = region(0, 0, 639, 479);
    Aff_reperes_para();
    EXPECT_EQ(region(0, 0, 639, 479), once);
    EXPECT_GT(count(1, 445, 85, 461, 95), 10) << "P1=";
    EXPECT_GT(count(1, 462, 101, 480, 111), 5) << "the amplitude value";
    // The bar stands on row 78 and rises one row per unit: 78 - 30 = 48, so 31 pixels with both
    // ends counted.
    EXPECT_EQ(count(2, 427, 48, 427, 78), 31) << "the amplitude bar at 30";
}

TEST(MainScreen, TheTitleIsCentredByItsMeasuredWidth) {
    main_screen();
    // textwidth measures in the current style, so the font and size have to be set before the
    // measurement.
    settextstyle(1, 0, 4);
    int w = textwidth("SINOSTRA");
    int x0 = 639, x1 = 0;
    for (int y = 0; y <= 31; y++)
        for (int x = 0; x < 640; x++)
            if (getpixel(x, y) == 1) { x0 = std::min(x0, x); x1 = std::max(x1, x); }
    EXPECT_GE(x0, 320 - w / 2);
    EXPECT_LE(x1, 320 - w / 2 + w);
    // The strokes need not fill the measured width evenly, hence the tolerance of four pixels.
    EXPECT_NEAR((x0 + x1) / 2.0, 320, 4);
}

TEST(ViewSwitch, ABurstOfKeysSwitchesOnceAndLeavesNoneWaiting) {
    main_screen();
    for (int k : {'a', 'b', 'c'}) ev_key(k);
    Changement_ecran();
    EXPECT_EQ(zoom, 1);
    // Any key still waiting would switch the view again at the next poll.
    EXPECT_EQ(kbd.len, 0);
    EXPECT_EQ(count(1, 10, 159, 420, 159), 411);
    EXPECT_EQ(getpixel(416, 163), 1);
    EXPECT_EQ(getpixel(416, 155), 1);
    EXPECT_EQ(count(1, 215, 155, 215, 163), 9);
    // The sum is 427: each arrow stroke adds four pixels and the nine-pixel tick adds eight, since
    // one lies on the axis. A remnant of the small charts or the panel in colour 1 would raise it.
    EXPECT_EQ(count(1, 10, 32, 480, 285), 411 + 4 + 4 + 8);  // axis, arrow strokes, tick
    EXPECT_TRUE(ms_visible());
}

TEST(ViewSwitch, TwoSwitchesBringBackAFreshPanelAndChangeNoState) {
    main_screen();
    auto fresh = region(0, 0, 639, 479);
    // Thirty steps leave curves on the charts, so the comparison with the earlier picture shows
    // that they are cleared and not redrawn.
    for (int i = 0; i < 30; i++) Trace_pt_signaux();
    double t0 = t;
    int xs0 = xs;
    Changement_ecran();
    Changement_ecran();
    EXPECT_EQ(zoom, 0);
    EXPECT_EQ(t, t0);
    EXPECT_EQ(xs, xs0);
    // The earlier picture is the full screen, 640 bytes a row, so the same rectangle is cut out of
    // it row by row.
    EXPECT_EQ(region(10, 32, 480, 285), [&] {
        std::vector<uint8_t> r;
        for (int y = 32; y <= 285; y++)
            for (int x = 10; x <= 480; x++) r.push_back(fresh[size_t(y) * 640 + size_t(x)]);
        return r;
    }());
}

TEST(ViewSwitch, SwitchingBackClearsAnEnlargedChainAtItsFullestReach) {
    // Three vectors straight down reach y 285, the bottom of the cleared area.
    main_screen();
    for (int onde = 0; onde < 3; onde++) phase[onde] = 270;
    C_pulsation();
    // Two switches redraw the panel with the new phases; a picture taken before the change would
    // show the old values.
    Changement_ecran();
    Changement_ecran();
    auto fresh = region(10, 32, 480, 285);  // the panel with these phases
    Changement_ecran();
    t = -1;
    Trace_pt_signaux();
    // An assertion that stops the test: unless the chain really reaches the bottom row, the
    // comparison below would prove nothing about clearing it.
    ASSERT_EQ(getpixel(215, 285), 5);  // the resultant, drawn last over the chain
    Changement_ecran();
    EXPECT_EQ(region(10, 32, 480, 285), fresh);
}

// Hides are counted: the switch's own hide and show must balance, so the cursor returns only with
// the caller's show.
TEST(ViewSwitch, ItNestsInsideACallersHide) {
    main_screen();
    Cache_souris();
    Changement_ecran();
    EXPECT_FALSE(ms_visible());
    Montre_souris();
    EXPECT_TRUE(ms_visible());
}

// The press at 590,270 starts the run; then a key, or in the second script another press, switches
// the view. Each script ends its process, so it runs as a death test and the pattern is matched
// against the state written to stderr.
TEST(ViewSwitchDeathTest, AKeyDuringARunSwitchesAndTheCursorStaysHidden) {
    std::string s = "key 32\nwait 20\nmove 590 270\npress left\nrelease left\nwait 20\nkey 65\nwait 20\n";
    EXPECT_EXIT(run_script_program(s), ExitedWithCode(0), "visible 0 mode 640 480 zoom 1 ");
    std::string click = "key 32\nwait 20\nmove 590 270\npress left\nrelease left\nwait 20\npress left\nwait 5\nrelease left\nwait 20\n";
    EXPECT_EXIT(run_script_program(click), ExitedWithCode(0), "visible 0 mode 640 480 zoom 1 ");
}

// The press lands beside the first amplitude bar, 18 rows above its foot. A slider still active
// there would have changed the first 30.
TEST(ViewSwitchDeathTest, InTheEnlargedViewTheRegionsDoNothing) {
    std::string s = "key 32\nwait 20\nkey 13\nwait 10\nmove 430 60\npress left\nwait 3\nrelease left\nwait 10\n";
    EXPECT_EXIT(run_script_program(s), ExitedWithCode(0), "zoom 1 t 0 xs 0 maxi 30 30 30 ");
}

TEST(TitleScreen, BarsAndShapesFollowTheChartScale) {
    open_mode(1);
    Aff_pre_QUOREL();
    const int top[19] = {38, 27, 49, 82, 60, 101, 57, 9, 31, 49, 64, 1, 20, 38, 49, 75, 13, 27, 64};
    for (int i = 0; i < 19; i++) {
        int left = 11 * i + 10;
        EXPECT_EQ(count(2, left, top[i], left + 3, 122), 4 * (122 - top[i] + 1)) << i;
        // The test is for "not colour 2" because background text may lie above a bar.
        EXPECT_NE(getpixel(left, top[i] - 1), 2) << i;
    }
    // Each entry gives the left column and the last row of the left and right sides. The lower
    // edges slant, so three groups of five form rounded bowls.
    struct Shape { int x0, yl, yr; } shapes[] = {
        {10, 236, 243}, {21, 247, 249}, {32, 250, 250}, {43, 249, 247}, {54, 243, 236},
        {87, 266, 273}, {98, 277, 279}, {109, 280, 280}, {120, 279, 277}, {131, 273, 266},
        {164, 236, 243}, {175, 247, 249}, {186, 250, 250}, {197, 249, 247}, {208, 243, 236},
    };
    for (auto s : shapes) {
        EXPECT_EQ(getpixel(s.x0, s.yl), 1) << s.x0;
        EXPECT_EQ(getpixel(s.x0 + 3, s.yr), 1) << s.x0;
        int low = std::max(s.yl, s.yr);
        EXPECT_EQ(count(1, s.x0, low + 1, s.x0 + 3, low + 3), 0) << "nothing hangs lower " << s.x0;
        EXPECT_EQ(count(1, s.x0, 163, s.x0, s.yl), s.yl - 163 + 1) << s.x0;
        EXPECT_EQ(count(1, s.x0 + 3, 163, s.x0 + 3, s.yr), s.yr - 163 + 1) << s.x0;
        // The inside is two columns wide and is counted only down to the shorter side, above the
        // slant: 2 * (236 - 164) = 144 for the first shape.
        EXPECT_EQ(count(1, s.x0 + 1, 164, s.x0 + 2, std::min(s.yl, s.yr) - 1), 2 * (std::min(s.yl, s.yr) - 164)) << "filled";
        EXPECT_NE(getpixel(s.x0 - 1, 200), 1) << "the fill stays inside";
        EXPECT_NE(getpixel(s.x0 + 4, 200), 1) << "the fill stays inside";
    }
    // The four flat shapes fill the gaps between the bowls on the same 11-pixel step.
    for (int x0 : {65, 76, 142, 153}) EXPECT_EQ(count(1, x0, 163, x0 + 3, 217), 4 * 55);
}

TEST(TitleScreen, TheBackgroundTextRunsOnFromRowToRow) {
    open_mode(1);
    Aff_pre_QUOREL();
    // If the text started afresh on each row, another letter would stand in this cell.
    std::vector<uint8_t> cell346 = region(260, 50, 269, 59);
    // The same letter, alone on a cleared page.
    setactivepage(0);
    settextstyle(2, 0, 5);
    setcolor(3);
    outtextxy(260, 47, "B");
    EXPECT_EQ(region(260, 50, 269, 59), cell346);
    // Keeps two empty cells from passing as equal.
    EXPECT_GT(count(3, 260, 50, 269, 59), 5);
}

TEST(TitleScreen, NothingShowsBeforeTheLastStepAndTheColoursAreSet) {
    open_mode(1);
    int presents = rec.presents;
    Aff_pre_QUOREL();
    EXPECT_EQ(rec.presents, presents) << "no poll, no picture, while drawing";
    EXPECT_EQ(gfx.visual, 1);
    EXPECT_EQ(gfx.active, 1);
    // Page 0 must stay blank, as the drawing belongs on page 1. The step of 101 shifts the column
    // from row to row, so the samples spread over the page.
    for (int i = 0; i < 640 * 350; i += 101) ASSERT_EQ(gfx_page(0)[i], 0);
    const unsigned want[4][3] = {{255, 255, 255}, {0, 0, 0}, {202, 202, 255}, {223, 223, 255}};
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(gfx.rgb[i][c], want[i][c]) << i;
    // Left and top justification, which later text relies on for its position.
    EXPECT_EQ(gfx.hjust, 0);
    EXPECT_EQ(gfx.vjust, 2);
    EXPECT_EQ(gfx.color, 1);
    EXPECT_EQ(gfx.fill_color, 1);
}

TEST(TitleScreen, AcronymLettersSitBetweenTheBarsAndTheShapes) {
    open_mode(1);
    Aff_pre_QUOREL();
    // Six cells of 34 columns span the width of the bars. Rows 123 to 162 lie between the bars'
    // foot on 122 and the shapes' top on 163.
    for (int i = 0; i < 6; i++) {
        int x = 34 * i + 11;
        EXPECT_GT(count(1, x, 123, x + 33, 162), 40) << i;
    }
    EXPECT_EQ(count(1, 10, 122, 211, 122), 0) << "clear of the bars";
}

}  // namespace
