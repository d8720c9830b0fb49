// Text metrics: the fonts must fit the rectangles the screens draw into.
#include <gtest/gtest.h>

#include <string>

#include "gfx/graphics.h"
#include "tests/support.h"

namespace {

// With no ink the box stays inverted, x1 at -1 below x0 at 9999, and any() is false; the first
// pixel found replaces all four bounds.
struct Ink {
    int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
    bool any() const { return x1 >= 0; }
};

// Draws s at (x, y) on a cleared main screen and returns where its ink lies.
Ink ink_of(int font, int dir, int size, int x, int y, const std::string& s, int hj = 0, int vj = 2) {
    open_mode(2);
    settextstyle(font, dir, size);
    // As in BGI, the defaults 0 and 2 make (x, y) the text's left top corner, and 1 centres it on
    // the anchor in that direction.
    settextjustify(hj, vj);
    setcolor(1);
    outtextxy(x, y, s.c_str());
    Ink k;
    for (int py = 0; py < gfx.h; py++)
        for (int px = 0; px < gfx.w; px++)
            if (getpixel(px, py) == 1) {
                k.x0 = std::min(k.x0, px); k.x1 = std::max(k.x1, px);
                k.y0 = std::min(k.y0, py); k.y1 = std::max(k.y1, py);
            }
    return k;
}

TEST(Fonts, SmallSize4DigitsFillRowsThreeToNineBelowTheAnchor) {
    for (char c = '0'; c <= '9'; c++) {
        Ink k = ink_of(2, 0, 4, 100, 200, std::string(1, c));
        EXPECT_EQ(k.y0, 203) << c;
        EXPECT_EQ(k.y1, 209) << c;
        settextstyle(2, 0, 4);
        char s[2] = {c, 0};
        // Three digits of up to 6 advance at most 18, which fits the 19 columns 462..480 of the
        // panel's fields.
        EXPECT_LE(textwidth(s), 6) << c;
    }
}

TEST(Fonts, PanelTextsFitTheirColumns) {
    struct Case { int x, y; const char* s; int right; int top, bottom; } cases[] = {
        {463, 112, "400", 480, 115, 121},  // period read-out in its clearing bar
        {462, 101, " 30", 480, 103, 113},  // amplitude read-out in its clearing bar
        {462, 85, "...", 480, 85, 95},     // the digit entry field
        {445, 101, "A1=", 461, 101, 111},
        {445, 112, "T3=", 461, 112, 122},
        {445, 85, "P3=359", 480, 85, 95},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.s);
        Ink k = ink_of(2, 0, 4, c.x, c.y, c.s);
        EXPECT_GE(k.x0, c.x) << c.s;
        EXPECT_LE(k.x1, c.right) << c.s;
        EXPECT_GE(k.y0, c.top) << c.s;
        EXPECT_LE(k.y1, c.bottom) << c.s;
    }
    // The phase value starts where the field's clearing bar does.
    use_recorder();
    registerbgifont(small_font);
    settextstyle(2, 0, 4);
    // This needs "P1=" to be at least 17 wide: were it narrower, a value would start left of the
    // bar that clears it and leave old pixels.
    EXPECT_GE(445 + textwidth("P1="), 462);
}

TEST(Fonts, TriplexTitleStaysInTheTitleBand) {
    Ink k = ink_of(1, 0, 4, 200, 0, "SINOSTRA");
    // Without ink y1 would be -1 and pass the band check below, so ink is asserted first.
    EXPECT_TRUE(k.any());
    EXPECT_LE(k.y1, 31);
    Ink all = ink_of(1, 0, 4, 10, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZgjpqy");
    EXPECT_LE(all.y1, 31);
}

TEST(Fonts, TriplexSize6LettersFitTheirPitchBetweenBarsAndShapes) {
    for (char c = 'A'; c <= 'Z'; c++) {
        // Centred vertically on row 135; the letter has the 34 columns 113..146 and the rows
        // 123..162.
        Ink k = ink_of(1, 0, 6, 113, 135, std::string(1, c), 0, 1);
        EXPECT_GE(k.x0, 113) << c;
        EXPECT_LT(k.x1, 113 + 34) << c;
        EXPECT_GT(k.y0, 122) << c;
        EXPECT_LT(k.y1, 163) << c;
    }
}

TEST(Fonts, SmallSize5LettersFitTenByTenCells) {
    for (char c = 'A'; c <= 'Z'; c++) {
        Ink k = ink_of(2, 0, 5, 100, 97, std::string(1, c));  // a cell anchored 3 above its top
        EXPECT_GE(k.x0, 100) << c;
        EXPECT_LE(k.x1, 109) << c;
        EXPECT_GE(k.y0, 100) << c;
        EXPECT_LE(k.y1, 109) << c;
    }
}

TEST(Fonts, TextwidthMeasuresWhatIsDrawn) {
    struct Case { int font, size; const char* s; } cases[] = {
        {0, 1, "PAS<>PAS"}, {1, 4, "SINOSTRA"}, {2, 4, "K.TERRAMBEAU"}, {2, 6, "QUOREL"}, {1, 1, "Jeu"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.font << " size " << c.size << ": " << c.s);
        Ink k = ink_of(c.font, 0, c.size, 50, 50, c.s);
        settextstyle(c.font, 0, c.size);
        int w = textwidth(c.s);
        EXPECT_GE(k.x0, 50) << c.s;
        EXPECT_LE(k.x1, 50 + w) << c.s;
        // The ink must also pass three quarters of the width, so a textwidth that is far too large
        // fails: for 80 it has to reach beyond column 110.
        EXPECT_GT(k.x1, 50 + w * 3 / 4) << c.s;
    }
}

TEST(Fonts, BitmapFontIsEightByEightTimesTheSize) {
    Ink k = ink_of(0, 0, 1, 561, 241, "PAS<>PAS");
    EXPECT_GE(k.x0, 561);
    EXPECT_LE(k.x1, 561 + 63);
    EXPECT_GE(k.y0, 241);
    EXPECT_LE(k.y1, 248);
    settextstyle(0, 0, 2);
    // Two characters, 8 dots each, doubled by size 2: 2 x 8 x 2 = 32.
    EXPECT_EQ(textwidth("AB"), 32);
    EXPECT_EQ(textheight("AB"), 16);
}

// The text climbs from its anchor row 133: four digits of at most 6 pixels each take up to 24
// rows.
TEST(Fonts, VerticalTextReadsUpwardsFromItsAnchor) {
    Ink k = ink_of(2, 1, 4, 625, 133, "1991");
    EXPECT_GE(k.x0, 625);
    EXPECT_LE(k.x1, 635);
    EXPECT_LE(k.y1, 133);
    EXPECT_GE(k.y0, 133 - 24);
    EXPECT_GT(k.y1 - k.y0, k.x1 - k.x0);  // taller than wide
}

TEST(Fonts, CentredTextStraddlesItsAnchor) {
    Ink k = ink_of(1, 0, 1, 430, 60, "GROUPE DE RECHERCHE", 1, 1);
    EXPECT_LT(k.x0, 430);
    EXPECT_GT(k.x1, 430);
    EXPECT_NEAR((k.x0 + k.x1) / 2, 430, 3);
    EXPECT_LT(k.y0, 60);
    EXPECT_GT(k.y1, 60);
}

TEST(Fonts, MendedGlyphsHaveTheirAsciiShapes) {
    // The triplex capital J has a width; the apostrophe is a short upright stroke.
    const StrokeGlyph& j = triplex_font.glyph['J' - FONT_FIRST];
    EXPECT_GT(j.right - j.left, 8);
    Ink q = ink_of(2, 0, 6, 100, 100, "'");
    EXPECT_LE(q.x1 - q.x0, 1);
    Ink u = ink_of(2, 0, 6, 100, 100, "_");
    Ink base = ink_of(2, 0, 6, 100, 100, "E");
    // The underscore is judged against the foot of an E, from one row above it to two below, so
    // the check needs no fixed row for the baseline.
    EXPECT_GE(u.y0, base.y1 - 1);
    EXPECT_LE(u.y0, base.y1 + 2);
    EXPECT_GT(u.x1 - u.x0, 3);
    // The panel's '=' shows two bars with paper between them.
    Ink eq = ink_of(2, 0, 4, 100, 100, "=");
    // A gap needs at least three rows: with ink from y 106 to 108, say, row 107 is the middle one,
    // and it must hold no ink.
    EXPECT_GE(eq.y1 - eq.y0, 2);
    int middle = 0;
    for (int x = eq.x0; x <= eq.x1; x++) middle += getpixel(x, (eq.y0 + eq.y1) / 2) == 1;
    EXPECT_EQ(middle, 0);
}

}  // namespace
