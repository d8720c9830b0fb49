// The graphics surface: lines, rectangles, bars, clipping, flood fill,
// palette, pages.
#include <gtest/gtest.h>

#include "gfx/graphics.h"
#include "tests/support.h"

namespace {

// The bounds are those of mode 2; the tests in mode 1, which has 350 rows, give their own
// rectangle to count.
int count_all(int color) { return count(color, 0, 0, 639, 479); }

TEST(Surface, InitgraphOpensTheModeCleared) {
    struct Case { int mode, w, h; } cases[] = {{1, 640, 350}, {2, 640, 480}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        open_mode(c.mode);
        EXPECT_EQ(gfx.w, c.w);
        EXPECT_EQ(gfx.h, c.h);
        // The recorder must have seen exactly one opening, of the mode's own size.
        ASSERT_EQ(rec.opened.size(), 1u);
        EXPECT_EQ(rec.opened[0], std::make_pair(c.w, c.h));
        EXPECT_EQ(count(0, 0, 0, c.w - 1, c.h - 1), c.w * c.h);
    }
}

TEST(Surface, InitgraphWithoutRegisteredDriverFails) {
    use_recorder();
    int d = 9, m = 2;
    initgraph(&d, &m, "");
    // The driver number is passed by address and comes back negative on failure, which is how the
    // caller learns of it.
    EXPECT_LT(d, 0);
    EXPECT_TRUE(rec.opened.empty());
}

TEST(Surface, LinesIncludeBothEndsAndCoverTheSamePixelsBackwards) {
    // The expected count is the longer of the two extents plus one: from 100,50 to 137,61 that is
    // 37 + 1 = 38, and from 30,4 to 21,40 it is 36 + 1 = 37.
    struct Case { int x1, y1, x2, y2, pixels; } cases[] = {
        {10, 10, 20, 10, 11}, {10, 10, 10, 30, 21}, {5, 5, 5, 5, 1}, {0, 0, 9, 9, 10}, {100, 50, 137, 61, 38}, {30, 4, 21, 40, 37},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        open_mode(2);
        setcolor(3);
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(count_all(3), c.pixels);
        EXPECT_EQ(getpixel(c.x1, c.y1), 3);
        EXPECT_EQ(getpixel(c.x2, c.y2), 3);
        setcolor(0);
        line(c.x2, c.y2, c.x1, c.y1);  // erasing by drawing backwards leaves nothing
        EXPECT_EQ(count_all(3), 0) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(Surface, RectangleOutlinesAndBarFillsInclusive) {
    open_mode(2);
    setcolor(4);
    rectangle(555, 175, 629, 193);
    // The outline is 75 wide and 19 high. The corners belong to the horizontal sides, so each
    // vertical side adds 17.
    EXPECT_EQ(count_all(4), 2 * 75 + 2 * 17);
    EXPECT_EQ(getpixel(555, 175), 4);
    EXPECT_EQ(getpixel(629, 193), 4);
    EXPECT_EQ(getpixel(560, 180), 0);
    setfillstyle(1, 2);
    bar(501, 271, 548, 279);
    EXPECT_EQ(count_all(2), 48 * 9);
    EXPECT_EQ(getpixel(501, 271), 2);
    EXPECT_EQ(getpixel(548, 279), 2);
    EXPECT_EQ(getpixel(549, 279), 0);
}

TEST(Surface, DrawingIsClippedAtTheScreenEdge) {
    open_mode(2);
    setcolor(5);
    // The ends are off the screen on both sides, yet the visible part must be complete: all 640
    // columns of row 5.
    line(-100, 5, 800, 5);
    EXPECT_EQ(count_all(5), 640);
    line(700, 700, 900, 900);
    EXPECT_EQ(count_all(5), 640);
    setfillstyle(1, 2);
    bar(630, 470, 1000, 1000);
    // What remains on the screen is columns 630 to 639 and rows 470 to 479.
    EXPECT_EQ(count_all(2), 10 * 10);
    bar(-50, -50, -1, -1);
    EXPECT_EQ(count_all(2), 100);
    putpixel(-1, 0, 3);
    // Column 640 is one past the last, so the pixel is dropped, not carried into another row.
    putpixel(640, 479, 3);
    EXPECT_EQ(count_all(3), 0);
}

TEST(Surface, LinerelAndLinetoMoveTheCurrentPosition) {
    open_mode(2);
    setcolor(1);
    moveto(530, 382);
    linerel(30, 0);
    // Relative moves add to the position the previous call left: 530,382 goes to 560,382 and then
    // to 560,352, and lineto closes the triangle through 545,367.
    linerel(0, -30);
    lineto(530, 382);
    EXPECT_EQ(gfx.cpx, 530);
    EXPECT_EQ(gfx.cpy, 382);
    EXPECT_EQ(getpixel(560, 382), 1);
    EXPECT_EQ(getpixel(560, 352), 1);
    EXPECT_EQ(getpixel(545, 367), 1);
    moverel(5, 5);
    EXPECT_EQ(gfx.cpx, 535);
    line(0, 0, 10, 0);  // line leaves it alone
    EXPECT_EQ(gfx.cpx, 535);
}

TEST(Surface, FloodFillIsHeldByAClosedOutline) {
    open_mode(1);
    setcolor(1);
    rectangle(100, 100, 103, 150);
    setfillstyle(1, 2);
    // The last argument is the colour that stops the fill, while the colour laid down comes from
    // setfillstyle. Inside the outline are columns 101 and 102 and rows 101 to 149, hence 2 * 49.
    // The title screen fills outlines of this same width.
    floodfill(102, 120, 1);
    EXPECT_EQ(count(2, 0, 0, 639, 349), 2 * 49);
    EXPECT_EQ(getpixel(99, 120), 0);
}

TEST(Surface, FloodFillLeaksThroughAGapButNotPastDiagonalSteps) {
    open_mode(1);
    setcolor(1);
    rectangle(10, 10, 30, 30);
    putpixel(30, 20, 0);  // a one-pixel gap
    setfillstyle(1, 2);
    floodfill(20, 20, 1);
    EXPECT_EQ(getpixel(100, 100), 2);

    // A wall that steps diagonally holds a 4-connected fill.
    open_mode(1);
    setcolor(1);
    // Neighbouring wall pixels such as 60,20 and 61,21 share just a corner. A fill that also moved
    // diagonally would slip between them and reach 80,20.
    line(50, 10, 90, 50);  // diagonal wall, corners touching only
    line(50, 10, 50, 50);
    line(50, 50, 90, 50);
    setfillstyle(1, 3);
    floodfill(52, 40, 1);
    EXPECT_EQ(getpixel(52, 40), 3);
    EXPECT_EQ(getpixel(80, 20), 0);
    EXPECT_EQ(getpixel(300, 300), 0);
}

TEST(Surface, FloodFillCoversTheWholeScreenWithoutRecursion) {
    open_mode(2);
    setfillstyle(1, 6);
    // No border exists, so the fill must stop at the screen edges after 307200 pixels. One nested
    // call per pixel could exhaust the stack.
    floodfill(320, 240, 1);
    EXPECT_EQ(count_all(6), 640 * 480);
}

TEST(Surface, EgaCodesGiveTheirColours) {
    // The three low bits of a code add 170 to blue, green and red, and the next three add 85 in
    // the same order. Code 20 is 16 + 4: 85 of green and 170 of red, which is brown.
    struct Case { int code; unsigned r, g, b; } cases[] = {
        {7, 170, 170, 170}, {60, 255, 85, 85}, {62, 255, 255, 85}, {0, 0, 0, 0}, {4, 170, 0, 0}, {2, 0, 170, 0}, {1, 0, 0, 170}, {20, 170, 85, 0}, {63, 255, 255, 255},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "palette code " << c.code);
        open_mode(2);
        setpalette(3, c.code);
        EXPECT_EQ(gfx.rgb[3][0], c.r) << c.code;
        EXPECT_EQ(gfx.rgb[3][1], c.g) << c.code;
        EXPECT_EQ(gfx.rgb[3][2], c.b) << c.code;
    }
}

TEST(Surface, SetrgbpaletteScalesSixBitsToEight) {
    // The result is v * 255 / 63 rounded to the nearest: 50 gives 202.4, so 202, and 55 gives
    // 222.6, so 223. Truncating would fail the last case, and shifting the bits up would give 203
    // for 50.
    struct Case { int v; unsigned out; } cases[] = {{0, 0}, {21, 85}, {42, 170}, {63, 255}, {50, 202}, {55, 223}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.v);
        open_mode(1);
        setrgbpalette(2, c.v, 0, 63);
        EXPECT_EQ(gfx.rgb[2][0], c.out) << c.v;
        EXPECT_EQ(gfx.rgb[2][1], 0u);
        EXPECT_EQ(gfx.rgb[2][2], 255u);
    }
}

TEST(Surface, InitgraphRestoresTheDefaults) {
    open_mode(1);
    setrgbpalette(0, 63, 63, 63);
    setpalette(15, 0);
    setcolor(3);
    setfillstyle(1, 2);
    settextstyle(2, 1, 6);
    settextjustify(1, 1);
    moveto(100, 100);
    closegraph();
    int d = 9, m = 2;
    // Calling initgraph directly, after every setting was changed, makes sure that it does the
    // resetting itself and not some helper around it.
    initgraph(&d, &m, "");
    EXPECT_EQ(gfx.rgb[0][0], 0u);
    EXPECT_EQ(gfx.rgb[15][1], 255u);
    EXPECT_EQ(gfx.rgb[6][1], 85u);  // brown
    EXPECT_EQ(gfx.color, 15);
    EXPECT_EQ(gfx.text_font, 0);
    EXPECT_EQ(gfx.text_dir, 0);
    EXPECT_EQ(gfx.text_size, 1);
    EXPECT_EQ(gfx.hjust, 0);
    EXPECT_EQ(gfx.vjust, 2);
    EXPECT_EQ(gfx.cpx, 0);
    EXPECT_EQ(rec.closes, 1);
}

TEST(Surface, DrawingOnTheHiddenPageLeavesTheShownOneAlone) {
    open_mode(1);
    setactivepage(1);
    // The flag is cleared by hand so that the bar's effect on it can be seen: drawing on a hidden
    // page must not ask for a redraw, whereas showing that page must.
    gfx.dirty = false;
    setfillstyle(1, 2);
    bar(0, 0, 639, 349);
    EXPECT_FALSE(gfx.dirty);
    // A stride of 997 shares no factor with the width 640, so the samples move across the columns
    // instead of testing the same few.
    for (int i = 0; i < 640 * 350; i += 997) ASSERT_EQ(gfx_page(0)[i], 0);
    setvisualpage(1);
    EXPECT_TRUE(gfx.dirty);
    EXPECT_EQ(gfx_page(1)[1000], 2);
}

TEST(Surface, TheMainScreenHasOnePage) {
    open_mode(2);
    // In this mode the request for page 1 is ignored and drawing stays on page 0.
    setactivepage(1);
    EXPECT_EQ(gfx.active, 0);
}

}  // namespace
