/*
 * Scales a screen, with bands below and panels beside it, into a window's 32-bit pixels, and
 * converts positions between the two. picture_layout comes first, and again whenever the pixels,
 * window or mode change: it sets the scale, the origin and the table of row starts that the rest
 * read. The drawing functions clip to the window and return the part they wrote, so that the
 * caller can pass just that on. Columns scale by a whole number, but rows go through the table.
 */
#include "platform/sdl/picture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int LOGICAL_W = 640;
constexpr int LOGICAL_H = 480;

// Rounds down below zero too: -1 by 2 gives -1, where plain division gives 0.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The screen row whose middle band holds window row r of the picture.
int row_at(const Picture& p, int r) { return (2 * r + 1) * p.h / (2 * LOGICAL_H * p.scale); }

}  // namespace

void picture_layout(Picture& p, uint32_t* pixels, int pitch, int ww, int wh, int w, int h, int below, int beside) {
    p.pixels = pixels;
    p.pitch = pitch;
    p.ww = ww;
    p.wh = wh;
    p.w = w;
    p.h = std::max(h, 1);
    p.below = below;
    p.beside = beside;
    // Held at 1 in a window too small for it; ox may then be negative, cutting both sides, while
    // oy stays at 0 or more so that the top row shows.
    p.scale = std::max(1, std::min(ww / (LOGICAL_W + beside), wh / (LOGICAL_H + below)));
    p.ox = (ww - (LOGICAL_W + beside) * p.scale) / 2;
    p.oy = std::max(0, (wh - (LOGICAL_H + below) * p.scale) / 2);
    int rows = LOGICAL_H * p.scale;
    p.top.assign(size_t(p.h) + 1, rows);
    // Going upwards leaves each row its smallest r. With 350 rows at scale 1, window rows 1 and 2
    // both give screen row 1, so top[1] is 1 and top[2] is 3.
    for (int r = rows - 1; r >= 0; r--) p.top[size_t(row_at(p, r))] = r;
    p.wide.resize(size_t(LOGICAL_W) * size_t(p.scale));
}

PlatRect picture_draw(Picture& p, const PlatFrame& f, const PlatRect& r, const Colours32& c) {
    int k = p.scale;
    int x0 = p.ox + r.x * k, x1 = std::min(x0 + r.w * k, p.ww), cx0 = std::max(x0, 0);
    // r must lie within the screen: r.y + r.h may reach p.h, the table's end entry.
    int y0 = std::max(p.oy + p.top[size_t(r.y)], 0), y1 = std::min(p.oy + p.top[size_t(r.y + r.h)], p.wh);
    if (cx0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    // Unclipped, each row is converted straight into the window's first row
    // that shows it, widened there and copied to the others.
    bool clipped = x0 < 0 || x0 + r.w * k > p.ww;
    for (int y = r.y; y < r.y + r.h; y++) {
        int from = std::max(p.oy + p.top[size_t(y)], 0), to = std::min(p.oy + p.top[size_t(y) + 1], p.wh);
        if (from >= to) continue;
        uint32_t* first = clipped ? p.wide.data() : p.pixels + size_t(from) * size_t(p.pitch) + size_t(x0);
        frame_rect32(f, {r.x, y, r.w, 1}, c, first, r.w);
        // Widened from the right end, so that the row widens in place.
        if (k > 1)
            for (int i = r.w - 1; i >= 0; i--)
                for (int j = k - 1; j >= 0; j--) first[i * k + j] = first[i];
        const uint32_t* shown = clipped ? first + (cx0 - x0) : first;
        // Unclipped, row from already holds the result; clipped, it is still only in wide.
        for (int wy = clipped ? from : from + 1; wy < to; wy++)
            std::memcpy(p.pixels + size_t(wy) * size_t(p.pitch) + size_t(cx0), shown, size_t(x1 - cx0) * 4);
    }
    return {cx0, y0, x1 - cx0, y1 - y0};
}

PlatRect picture_below(Picture& p, const PlatLayer& band, int above, const uint32_t* colours) {
    int k = p.scale, top = p.oy + (LOGICAL_H + above) * k;
    int x0 = std::max(p.ox, 0), x1 = std::min(p.ox + band.w * k, p.ww);
    int y0 = std::max(top, 0), y1 = std::min(top + band.h * k, p.wh);
    if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    for (int wy = y0; wy < y1; wy++) {
        const uint8_t* src = band.pix + size_t((wy - top) / k) * size_t(band.w);
        uint32_t* row = p.pixels + size_t(wy) * size_t(p.pitch);
        // The remainder keeps the index inside the layer's colours.
        for (int wx = x0; wx < x1; wx++) row[wx] = colours[src[(wx - p.ox) / k] % band.colours];
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

PlatRect picture_beside(Picture& p, const PlatLayer& panel, int left, const uint32_t* colours) {
    int k = p.scale, x = p.ox + (LOGICAL_W + left) * k;
    int x0 = std::max(x, 0), x1 = std::min(x + panel.w * k, p.ww);
    // Panel rows beyond LOGICAL_H are not drawn.
    int y0 = std::max(p.oy, 0), y1 = std::min(p.oy + std::min(panel.h, LOGICAL_H) * k, p.wh);
    if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    for (int wy = y0; wy < y1; wy++) {
        const uint8_t* src = panel.pix + size_t((wy - p.oy) / k) * size_t(panel.w);
        uint32_t* row = p.pixels + size_t(wy) * size_t(p.pitch);
        for (int wx = x0; wx < x1; wx++) row[wx] = colours[src[(wx - x) / k] % panel.colours];
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

int picture_x(const Picture& p, int wx) { return std::clamp(floor_div(wx - p.ox, p.scale), 0, p.w - 1); }

int picture_y(const Picture& p, int wy) {
    return std::clamp(row_at(p, std::clamp(wy - p.oy, 0, LOGICAL_H * p.scale - 1)), 0, p.h - 1);
}

int picture_wx(const Picture& p, int x) { return p.ox + x * p.scale + p.scale / 2; }

// With 350 rows at scale 1, row 1 gives (1 + 3) / 2 = 2, which picture_y turns back into 1.
int picture_wy(const Picture& p, int y) { return p.oy + (p.top[size_t(y)] + p.top[size_t(y) + 1]) / 2; }
