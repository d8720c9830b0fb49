// What a presented frame says changed: every pixel that differs lies in its
// rectangles, which stay near what was drawn; the cursor's boxes; the
// changes that make everything be shown again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "input/F_SOURIS.h"
#include "gfx/cursor.h"
#include "gfx/damage.h"
#include "gfx/graphics.h"
#include "input/poll.h"
#include "tests/support.h"

namespace {

// The right and bottom edges are exclusive: a rectangle with x 12 and w 8 holds columns 12 to 19.
// The tests ask this of each changed pixel, so a rectangle one column short fails them.
bool covered(const PlatFrame& f, int x, int y) {
    for (int i = 0; i < f.nrects; i++) {
        const PlatRect& r = f.rects[i];
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    }
    return false;
}

// Overlapping rectangles count twice here, which can only make the budgets this is compared with
// stricter.
int area(const PlatFrame& f) {
    int a = 0;
    for (int i = 0; i < f.nrects; i++) a += f.rects[i].w * f.rects[i].h;
    return a;
}

// The main screen with something on it, presented.
void presented_screen() {
    open_mode(2);
    setfillstyle(1, 7);
    bar(0, 0, 639, 479);
    setcolor(1);
    line(0, 240, 639, 240);
    // This poll uses up the full change caused by opening the mode, so the next frame reports just
    // what a test draws after it.
    poll_input();
}

// Pixels of the shown picture as the backend composes it, cursor included.
std::vector<uint8_t> picture(const PlatFrame& f) {
    std::vector<uint8_t> rgb(size_t(f.w) * size_t(f.h) * 3);
    frame_rgb24(f, rgb.data(), true);
    return rgb;
}

// Two bounds work together: each changed pixel must be covered, and the total area must stay
// within a budget, so neither a missed pixel nor a needlessly large rectangle passes. Budgets
// count cells of 8 by 8 pixels: the bar's columns 501 to 548 touch 7 cells across and its rows 271
// to 279 touch 2 down, which gives 7 * 2 * 64 = 896.
TEST(Damage, EveryChangedPixelIsInTheFrameRectsAndLittleElse) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        int most;                 // the rectangles' area may not exceed this
    } cases[] = {
        {"sloped line", [] { setcolor(4); line(440, 300, 620, 460); }, 23 * 21 * 64},
        {"steep line", [] { setcolor(4); line(30, 4, 21, 40); }, 2 * 6 * 64},
        {"column", [] { setcolor(0); line(215, 292, 215, 472); }, 24 * 64},
        {"row off the left edge", [] { setcolor(2); line(-50, 100, 100, 100); }, 19 * 64},
        {"bar", [] { setfillstyle(1, 2); bar(501, 271, 548, 279); }, 7 * 2 * 64},
        {"pixel", [] { putpixel(639, 479, 3); }, 64},
        {"text", [] { settextstyle(0, 0, 1); setcolor(1); outtextxy(501, 271, "999999"); }, 7 * 2 * 64},
        {"stroked text", [] { settextstyle(2, 0, 4); setcolor(1); outtextxy(445, 85, "P1=359"); }, 8 * 4 * 64},
        {"rectangle", [] { setcolor(5); rectangle(553, 263, 631, 285); }, 4 * 11 * 64},
        {"flood fill", [] { setcolor(5); rectangle(100, 100, 140, 130); setfillstyle(1, 3); floodfill(120, 115, 5); },
         6 * 5 * 64},
        {"clipped away", [] { setcolor(5); line(700, 10, 800, 20); }, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        presented_screen();
        // Drawing changes the page in place, so its bytes are copied first to have something to
        // compare with.
        std::vector<uint8_t> before(gfx_page(0), gfx_page(0) + 640 * 480);
        c.draw();
        poll_input();
        const PlatFrame& f = rec.last;
        EXPECT_FALSE(f.all) << c.what;
        for (int i = 0; i < 640 * 480; i++) {
            if (gfx_page(0)[i] == before[size_t(i)]) continue;
            // The index runs along rows of 640 pixels: 307199 is column 639 of row 479, the corner
            // that the pixel case sets.
            ASSERT_TRUE(covered(f, i % 640, i / 640)) << c.what;
        }
        EXPECT_LE(area(f), c.most) << c.what;
    }
}

TEST(Damage, TheCursorsOldAndNewBoxesAreChanged) {
    presented_screen();
    Limit_X_souris(0, 629);
    Montre_souris();
    ev_pointer(100, 100);
    Pos_b_souris();
    // The old picture is composed before the pointer moves again, because rec.last keeps just the
    // latest frame.
    std::vector<uint8_t> old = picture(rec.last);
    ev_pointer(300, 200);
    Pos_b_souris();
    std::vector<uint8_t> now = picture(rec.last);
    int changed = 0;
    for (int i = 0; i < 640 * 480; i++)
        if (std::memcmp(&old[size_t(i) * 3], &now[size_t(i) * 3], 3)) {
            changed++;
            ASSERT_TRUE(covered(rec.last, i % 640, i / 640));
        }
    // Without this, a cursor that was not drawn at all would pass the loop above with no pixel
    // checked.
    EXPECT_GT(changed, 0);
    // One box for the old place and one for the new, each allowed 3 by 4 cells of 64 pixels: 1536
    // in all.
    EXPECT_LE(area(rec.last), 2 * 3 * 4 * 64);
    Cache_souris();
    Pos_b_souris();
    EXPECT_FALSE(rec.last.cursor);
    // Hiding the cursor must also report the box it leaves, down to its last corner, or its image
    // would stay on the screen.
    EXPECT_TRUE(covered(rec.last, 300 + CURSOR_W - 1, 200 + CURSOR_H - 1));
}

TEST(Damage, APaletteAPageOrAClearedScreenChangesEverything) {
    struct Case {
        const char* what;
        int mode;
        std::function<void()> change;
    } cases[] = {
        {"palette", 2, [] { setpalette(7, 0); }},
        {"colour register", 2, [] { setrgbpalette(7, 10, 20, 30); }},
        {"cleared", 2, [] { cleardevice(); }},
        {"page shown", 1, [] { setactivepage(1); setvisualpage(1); }},
        {"mode", 2, [] { int d = 9, m = 1; initgraph(&d, &m, ""); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        open_mode(c.mode);
        poll_input();
        c.change();
        poll_input();
        EXPECT_TRUE(rec.last.all) << c.what;
        // A small line is needed to get another frame, as a poll with nothing changed presents
        // none and rec.last would still be the old one. In the page case it shows because page 1
        // was made both active and visible.
        setcolor(2);
        line(10, 10, 12, 10);
        poll_input();
        EXPECT_FALSE(rec.last.all) << c.what << ": everything once only";
    }
}

TEST(Damage, DrawingOnTheHiddenPageChangesNothingShown) {
    open_mode(1);
    poll_input();
    // The count is taken after the opening frame, so one more present for the hidden bar would
    // show as a difference.
    int presents = rec.presents;
    setactivepage(1);
    setfillstyle(1, 2);
    bar(0, 0, 639, 349);
    poll_input();
    EXPECT_EQ(rec.presents, presents);
}

// The areas give inclusive corners and the results give widths and heights, in tiles 4 pixels wide
// and 8 tall. Columns 15 and 16 fall in two tiles, 12 to 15 and 16 to 19, hence x 12 and w 8. With
// 350 rows the last tile row is cut: 336 + 14 = 350.
TEST(Damage, TilesBecomeRectanglesClippedToTheScreen) {
    struct Case {
        int x0, y0, x1, y1, h;
        std::vector<PlatRect> rects;
    } cases[] = {
        {15, 48, 16, 472, 480, {{12, 48, 8, 432}}},                  // a column: one rectangle
        {0, 340, 639, 479, 350, {{0, 336, 640, 14}}},                 // the last rows of the 350-row mode
        {630, 0, 700, 3, 480, {{628, 0, 12, 8}}},                     // off the right edge
        {-5, -5, -1, -1, 480, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1 << " of " << c.h << " rows");
        Damage d{};
        damage_area(d, c.x0, c.y0, c.x1, c.y1);
        // damage_rects gets a bare pointer with no size, so the buffer is made for the largest
        // possible result.
        std::vector<PlatRect> out(DAMAGE_MAX_RECTS);
        int n = damage_rects(d, 640, c.h, out.data());
        // The count is asserted, not just expected, because the loop below indexes the expected
        // list by it.
        ASSERT_EQ(size_t(n), c.rects.size()) << c.x0 << "," << c.y0;
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(out[size_t(i)].x, c.rects[size_t(i)].x);
            EXPECT_EQ(out[size_t(i)].y, c.rects[size_t(i)].y);
            EXPECT_EQ(out[size_t(i)].w, c.rects[size_t(i)].w);
            EXPECT_EQ(out[size_t(i)].h, c.rects[size_t(i)].h);
        }
    }
}

// An L of tiles: a row of three above a single tile under its left end, and
// a tile set in every other column of a row, the most runs a row can hold.
TEST(Damage, RunsJoinOnlyOverTheSameColumns) {
    Damage d{};
    damage_area(d, 0, 0, 23, 7);
    damage_area(d, 0, 8, 7, 15);
    // Multiplying by the tile's width gives the first pixel of every second tile, so no two runs
    // in this row touch and each needs its own rectangle.
    for (int tx = 0; tx < DAMAGE_TW; tx += 2) damage_pixel(d, tx * DAMAGE_TILE_W, 100);
    std::vector<PlatRect> out(DAMAGE_MAX_RECTS);
    int n = damage_rects(d, 640, 480, out.data());
    // The L gives two rectangles, since its rows span 24 and 8 columns and so cannot join; the
    // rest are the single tiles. The L's come first because the output goes from top to bottom.
    ASSERT_EQ(n, 2 + DAMAGE_TW / 2);
    EXPECT_EQ(out[0].w, 24);
    EXPECT_EQ(out[0].h, 8);
    EXPECT_EQ(out[1].y, 8);
    EXPECT_EQ(out[1].w, 8);
}

}  // namespace
