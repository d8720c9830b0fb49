// The time step and the phasor diagrams, on the framebuffer.
#include <gtest/gtest.h>

#include <string>

#include "control/reset.h"
#include "gfx/graphics.h"
#include "model/globals.h"
#include "model/oscillations.h"
#include "model/trace.h"
#include "tests/support.h"

namespace {

// The defaults, as the tests below rely on them, are three oscillations of amplitude 30, period
// 100 and phase 0, with the first step showing time 1.
void main_screen_defaults() {
    open_mode(2);
    set_defaults();
}

// Which of the six 8-pixel cells of the time read-out hold ink.
std::string readout_cells() {
    std::string s;
    // Cell 0 covers columns 501 to 508 and cell 5 covers 541 to 548. The number is set to the
    // right, so a single digit gives ".....#".
    for (int c = 0; c < 6; c++) s += count(1, 501 + 8 * c, 271, 508 + 8 * c, 279) ? '#' : '.';
    return s;
}

TEST(Pulsation, DerivesFrequencyAndPhaseInTheStatedOrder) {
    // The doubles are compared exactly, so the order of the operations counts: the degrees are
    // multiplied by pi before the division by 180, and another order could differ in the last bit.
    struct Case { int periode, phase; double pulsa, phase_rad; } cases[] = {
        {100, 0, 0.06283185307179587, 0.0},
        {5, 90, 6.283185307179586 / 5, 90 * 3.141592653589793 / 180},
        {400, 359, 6.283185307179586 / 400, 359 * 3.141592653589793 / 180},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "periode " << c.periode << ", phase " << c.phase);
        reset_globals();
        for (int onde = 0; onde < 3; onde++) {
            periode[onde] = c.periode;
            phase[onde] = c.phase;
        }
        C_pulsation();
        for (int onde = 0; onde < 3; onde++) {
            EXPECT_EQ(pulsa[onde], c.pulsa);
            EXPECT_EQ(phase_rad[onde], c.phase_rad);
        }
    }
}

TEST(Step, TheFirstStepShowsTimeOneAndDrawsOnlyTheCursors) {
    main_screen_defaults();
    Trace_pt_signaux();
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(xs, 1);
    EXPECT_EQ(readout_cells(), ".....#");
    for (int onde = 0; onde < 3; onde++) {
        int y = 78 + 81 * onde;
        // The cursor stands in column 15 + xs, here 16, and reaches 30 pixels to either side of
        // the axis, which makes 61. The resultant's reaches 90, which makes 181.
        EXPECT_EQ(count(1, 16, y - 30, 16, y + 30), 61) << onde;
        EXPECT_EQ(getpixel(15, y), 1);
        // A segment needs a previous point, and the first step has none.
        EXPECT_EQ(count(2 + onde, 10, y - 30, 420, y + 30), 0) << "no segment yet";
    }
    EXPECT_EQ(count(1, 16, 292, 16, 472), 181);
    EXPECT_EQ(count(5, 10, 292, 420, 472), 0);
    EXPECT_EQ(pix_mem[0][0], 29);  // 30 cos(2 pi / 100) = 29.76
}

TEST(Step, SegmentsJoinTheNewColumnToThePreviousOne) {
    main_screen_defaults();
    Trace_pt_signaux();
    Trace_pt_signaux();
    for (int onde = 0; onde < 3; onde++) {
        int y = 78 + 81 * onde;
        // Slot i of pix_mem is drawn in column 15 + i, and a positive value goes up the screen,
        // hence the minus.
        EXPECT_EQ(getpixel(15, y - pix_mem[onde][0]), 2 + onde);
        EXPECT_EQ(getpixel(16, y - pix_mem[onde][1]), 2 + onde);
    }
    EXPECT_EQ(getpixel(16, 382 - pix_mem[3][1]), 5);
    EXPECT_EQ(getpixel(16, 382), 1);  // the resultant's axis pixel comes after its segment
    // The one pixel left in column 16 is the trace's axis.
    EXPECT_EQ(count(1, 16, 48, 16, 108), 1) << "the old cursor is wiped";
}

TEST(Step, ACrossingSegmentCoversTheTracesAxisPixelButNotTheResultants) {
    // At the 25th step a quarter period has gone: every value is 0, in column 39.
    main_screen_defaults();
    for (int i = 0; i < 25; i++) Trace_pt_signaux();
    ASSERT_EQ(pix_mem[0][24], 0);
    ASSERT_EQ(pix_mem[3][24], 0);
    // At time 24 the resultant is 90 cos(2 pi x 24 / 100) = 5.65, cut to 5, so its last segment
    // does cross down to the axis.
    ASSERT_EQ(pix_mem[3][23], 5);     // the resultant comes down to the axis from above
    for (int onde = 0; onde < 3; onde++) EXPECT_EQ(getpixel(39, 78 + 81 * onde), 2 + onde) << onde;
    EXPECT_EQ(getpixel(39, 382), 1);
    EXPECT_EQ(getpixel(38, 377), 5);
}

TEST(Step, AfterATimeResetInMidSweepTheJoinIsFlat) {
    main_screen_defaults();
    // Each step adds one before it computes, so -1 gives time 0.
    t = -1;
    xs = 200;
    // A value the new point must not be joined to. The step replaces it with the new value 30, so
    // columns 214 and 215 both lie at 78 - 30 = 48.
    pix_mem[0][199] = -20;
    Trace_pt_signaux();
    EXPECT_EQ(readout_cells(), ".....#");
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(pix_mem[0][199], 30);
    EXPECT_EQ(getpixel(214, 48), 2);
    EXPECT_EQ(getpixel(215, 48), 2);
    EXPECT_EQ(count(2, 214, 49, 215, 108), 0);
}

TEST(Step, TheWrapCleansColumn415AndItsAxisPixels) {
    main_screen_defaults();
    // The last column of the sweep: the step puts the cursor in column 415 and sets xs back to 0.
    // The following step then wipes that cursor and puts back the axis pixels.
    xs = 399;
    Trace_pt_signaux();
    EXPECT_EQ(count(1, 415, 48, 415, 108), 61);
    EXPECT_EQ(xs, 0);
    Trace_pt_signaux();
    for (int y : {78, 159, 240, 382}) EXPECT_EQ(getpixel(415, y), 1) << y;
    EXPECT_EQ(count(1, 415, 48, 415, 270), 3);
    EXPECT_EQ(count(1, 415, 292, 415, 472), 1);
}

TEST(Step, ValuesTruncateTowardZeroAndTheResultantTruncatesTheSum) {
    // cos 135 degrees gives -0.71, which becomes 0 and not -1. For 10 at 120 degrees the computed
    // product lies just above -5, so it is cut to -4.
    struct Case { int maxi, phase, offset; } cases[] = {{1, 135, 0}, {30, 1, 29}, {30, 180, -30}, {10, 120, -4}, {0, 0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "maxi " << c.maxi << ", phase " << c.phase);
        main_screen_defaults();
        for (int onde = 0; onde < 3; onde++) {
            maxi[onde] = c.maxi;
            phase[onde] = c.phase;
        }
        // The step works from the derived phase in radians, so C_pulsation must follow each change
        // of phase.
        C_pulsation();
        t = -1;
        Trace_pt_signaux();
        EXPECT_EQ(pix_mem[0][0], c.offset) << c.maxi << " " << c.phase;
    }
    // Three times 29.995 is 89.98: the resultant plots 89, the chain sums to 87.
    main_screen_defaults();
    for (int onde = 0; onde < 3; onde++) phase[onde] = 1;
    C_pulsation();
    t = -1;
    xs = 5;
    Trace_pt_signaux();
    EXPECT_EQ(pix_mem[3][5], 89);
    EXPECT_EQ(getpixel(20, 382 - 89), 5);
    EXPECT_EQ(vect[0][0] + vect[1][0] + vect[2][0], 87);
}

TEST(Step, InTheEnlargedViewOnlyTheLowerHalfAndTheBigDiagramAreDrawn) {
    main_screen_defaults();
    zoom = 1;
    xs = 10;
    Trace_pt_signaux();
    Trace_pt_signaux();
    // Subtracting the count inside the big diagram's area leaves the pixels around it, where the
    // three small traces would otherwise show.
    for (int c = 2; c <= 4; c++) EXPECT_EQ(count(c, 10, 32, 480, 285) - count(c, 80, 32, 350, 285), 0) << c;
    EXPECT_EQ(count(1, 10, 32, 79, 285), 0);
    EXPECT_NE(pix_mem[0][11], 0);     // still computed
    // Two steps from xs 10 give 12, and 15 + 12 is column 27.
    EXPECT_EQ(count(1, 27, 292, 27, 472), 181);  // the resultant's cursor goes on
}

TEST(Step, TheTimeWrapsAfter999999) {
    main_screen_defaults();
    t = 999998;
    Trace_pt_signaux();
    EXPECT_EQ(readout_cells(), "######");
    // The read-out shows 999999 while t is already -1, so that the next step shows 0.
    EXPECT_EQ(t, -1.0);
    Trace_pt_signaux();
    EXPECT_EQ(readout_cells(), ".....#");
    EXPECT_EQ(t, 0.0);
}

TEST(Phasors, DefaultsAtTimeZeroLieAlongTheAxis) {
    main_screen_defaults();
    zoom = 1;
    t = -1;
    Trace_pt_signaux();
    // The small diagram starts at 530, and 90 units end at 620, both ends included. Enlarged, 90 x
    // 7 / 5 = 126 goes from 215 to 341.
    EXPECT_EQ(count(5, 530, 382, 620, 382), 91);
    EXPECT_EQ(getpixel(621, 382), 1);
    EXPECT_EQ(count(5, 215, 159, 341, 159), 127);
    EXPECT_EQ(getpixel(342, 159), 1);
    // Counted over the whole screen, so colour 5 is nowhere but in the two resultants.
    EXPECT_EQ(count(5, 0, 0, 639, 479), 91 + 127);
}

TEST(Phasors, APhaseOf90PointsStraightUp) {
    main_screen_defaults();
    phase[0] = 90;
    C_pulsation();
    t = -1;
    Trace_pt_signaux();
    EXPECT_EQ(vect[0][0], 0);
    EXPECT_EQ(vect[0][1], 30);
    // Both end pixels are left out, as other vectors of the diagram meet there. The second and
    // third start from the tip and run to the right at height 382 - 30 = 352.
    EXPECT_EQ(count(2, 530, 353, 530, 381), 29);
    EXPECT_EQ(getpixel(545, 352), 3);
    EXPECT_EQ(getpixel(575, 352), 4);
}

TEST(Phasors, TheEnlargedDiagramScalesEachComponentBySevenFifths) {
    // 3 gives 4.2 and 4 gives 5.6: both truncated, not rounded.
    struct Case { int maxi, phase, end; } cases[] = {{3, 0, 219}, {3, 180, 211}, {4, 0, 220}, {4, 180, 210}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "maxi " << c.maxi << ", phase " << c.phase);
        main_screen_defaults();
        maxi[0] = c.maxi;
        // With the other two at zero, the resultant lies on the first vector and its end can be
        // read directly.
        maxi[1] = maxi[2] = 0;
        phase[0] = c.phase;
        C_pulsation();
        zoom = 1;
        t = -1;
        Trace_pt_signaux();
        EXPECT_EQ(getpixel(c.end, 159), 5) << c.maxi << " " << c.phase;
        // The pixel just past the end must still be the axis, which shows that the vector is not
        // longer.
        EXPECT_EQ(getpixel(c.end + (c.phase ? -1 : 1), 159), 1) << c.maxi << " " << c.phase;
    }
}

TEST(Phasors, TheOldChainIsErasedAndTheAxisRedrawn) {
    main_screen_defaults();
    phase[0] = 90;
    C_pulsation();
    t = -1;
    Trace_pt_signaux();
    for (int i = 0; i < 25; i++) Trace_pt_signaux();  // a quarter turn later
    EXPECT_EQ(count(2, 530, 353, 530, 379), 0);
    // 634 - 426 + 1 = 209: each pixel of the axis line holds the axis or a vector, so erasing the
    // old chain left no gap.
    EXPECT_EQ(count(1, 426, 382, 634, 382) + count(2, 426, 382, 634, 382) + count(3, 426, 382, 634, 382) +
                  count(4, 426, 382, 634, 382) + count(5, 426, 382, 634, 382),
              209);
    // Nothing but the chain, its axis and tick is left in the diagram's area.
    int chain = 0;
    for (int c = 2; c <= 5; c++) chain += count(c, 440, 292, 620, 472);
    EXPECT_GT(chain, 0);
    // Up to 31 pixels for each of the three vectors and 100 for the resultant, 193 in all; many
    // remains of earlier chains would go over it.
    EXPECT_LT(chain, 3 * 31 + 100);
}

}  // namespace
