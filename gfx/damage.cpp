#include "gfx/damage.h"

#include <algorithm>
#include <cstring>

void damage_clear(Damage& d) { std::memset(&d, 0, sizeof d); }

void damage_area(Damage& d, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, DAMAGE_TW * DAMAGE_TILE_W - 1);
    y1 = std::min(y1, DAMAGE_TH * DAMAGE_TILE_H - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int ty = y0 / DAMAGE_TILE_H; ty <= y1 / DAMAGE_TILE_H; ty++)
        std::memset(&d.tile[ty][x0 / DAMAGE_TILE_W], 1, size_t(x1 / DAMAGE_TILE_W - x0 / DAMAGE_TILE_W + 1));
    d.any = true;
}

void damage_frame(Damage& d, const PlatFrame& f) {
    if (f.all) d.all = true;
    for (int i = 0; i < f.nrects; i++) {
        const PlatRect& r = f.rects[i];
        damage_area(d, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
    }
}

int damage_rects(const Damage& d, int w, int h, PlatRect* out) {
    if (!d.any) return 0;
    int n = 0, above = 0;          // rectangles so far; the first of those reaching the row above
    int rows = std::min((h + DAMAGE_TILE_H - 1) / DAMAGE_TILE_H, DAMAGE_TH);
    int cols = std::min((w + DAMAGE_TILE_W - 1) / DAMAGE_TILE_W, DAMAGE_TW);
    for (int ty = 0; ty < rows; ty++) {
        int row_start = n;
        int y = ty * DAMAGE_TILE_H, th = std::min(DAMAGE_TILE_H, h - y);
        for (int tx = 0; tx < cols;) {
            // Most of a row is unmarked: skipped eight tiles at a time.
            uint64_t eight = 0;
            if (tx + 8 <= cols) std::memcpy(&eight, &d.tile[ty][tx], 8);
            if (tx + 8 <= cols && !eight) { tx += 8; continue; }
            if (!d.tile[ty][tx]) { tx++; continue; }
            int end = tx;
            while (end < cols && d.tile[ty][end]) end++;
            int x = tx * DAMAGE_TILE_W, rw = std::min(end * DAMAGE_TILE_W, w) - x;
            // The same columns in the row above: that rectangle grows down.
            int k = above;
            while (k < row_start && out[k].x < x) k++;
            if (k < row_start && out[k].x == x && out[k].w == rw && out[k].y + out[k].h == y) {
                out[k].h += th;
                // Kept in order of x among the rectangles reaching this row.
                PlatRect grown = out[k];
                std::memmove(&out[k], &out[k + 1], sizeof(PlatRect) * size_t(n - k - 1));
                out[n - 1] = grown;
                row_start--;
            } else {
                out[n++] = {x, y, rw, th};
            }
            tx = end;
        }
        above = row_start;
    }
    return n;
}
