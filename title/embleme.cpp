/*
 * Draws 19 two-part bars around a free band and writes six letters in it, setting the font but
 * leaving the text justification to the caller.
 */
#include "title/embleme.h"

#include "gfx/graphics.h"

namespace {

// The letters are held only less this offset and less their index.
constexpr int DECALAGE = 7;

}  // namespace

void Aff_QUOREL(int x, int y) {
    const int logo_h[19] = {23, 27, 21, 12, 18, 7, 19, 31, 25, 21, 12, 34, 29, 24, 21, 18, 31, 27, 18};
    const int logo_b[19] = {9, 7, 7, 7, 9, 15, 15, 2, 0, 0, 0, 2, 15, 15, 9, 7, 7, 7, 9};
    const unsigned char nom[6] = {74, 77, 70, 72, 58, 64};
    char ch[2];
    for (int col = 0; col <= 18; col++) {
        int xx = x + 3 * col;
        setcolor(4);
        line(xx, y - 35, xx, y - logo_b[col]);
        setcolor(1);
        line(xx, y - 47, xx, y - 54 - logo_h[col]);
    }
    settextstyle(0, 0, 1);
    for (int col = 0; col <= 5; col++) {
        ch[0] = char((nom[col] + col + DECALAGE) % 256);
        ch[1] = 0;
        // The first four letters are 10 pixels apart; the last two are drawn in by 1 and 2 pixels,
        // to 39 and 48.
        int xx = col < 4 ? x + 10 * col : col == 4 ? x + 39 : x + 48;
        outtextxy(xx, y - 44, ch);
    }
}
