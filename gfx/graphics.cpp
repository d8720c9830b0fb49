#include "gfx/graphics.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "input/mouse.h"
#include "platform/platform.h"

Surface gfx;

namespace {

constexpr GfxMode VGA_MODES[] = {
    {640, 200, 4},                // 0: not used by the program, kept for the numbering
    {640, 350, 2},                // 1: title screen
    {640, 480, 1},                // 2: main screen
};

// Colour codes of the 16 palette entries after initgraph (the EGA defaults).
constexpr uint8_t DEFAULT_PAL[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

uint8_t six_to_eight(int v) { return uint8_t((v * 255 + 31) / 63); }

void update_rgb() {
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) gfx.rgb[i][c] = six_to_eight(gfx.dac[gfx.pal[i]][c]);
    gfx.dirty = gfx.changed.all = true;
}

// The colour register that shows EGA code c: two thirds from bits 2,1,0 (R,G,B),
// one third from bits 5,4,3.
void default_dac(int c, uint8_t out[3]) {
    for (int k = 0; k < 3; k++) {
        int hi = (c >> (2 - k)) & 1;
        int lo = (c >> (5 - k)) & 1;
        out[k] = uint8_t(hi * 42 + lo * 21);
    }
}

void defaults() {
    std::memcpy(gfx.pal, DEFAULT_PAL, sizeof gfx.pal);
    for (int c = 0; c < 64; c++) default_dac(c, gfx.dac[c]);
    gfx.color = 15;
    gfx.fill_color = 15;
    gfx.fill_pattern = 1;
    gfx.cpx = gfx.cpy = 0;
    gfx.text_font = 0;
    gfx.text_dir = 0;
    gfx.text_size = 1;
    gfx.hjust = 0;
    gfx.vjust = 2;
    gfx.active = gfx.visual = 0;
    update_rgb();
}

uint8_t* active_page() { return gfx.page[gfx.active]; }

bool on_shown_page() { return gfx.active == gfx.visual; }

// Every drawing operation goes through here once: the picture changes only
// if it draws on the page that is shown.
void touch() {
    if (on_shown_page()) gfx.dirty = true;
}

// Only pixels that take another colour change the picture: a line drawn
// again where it stands, an axis redrawn, blank cleared again, change nothing.
// Rows are compared eight pixels at a time.
void mark_row(const uint8_t* row, int y, int lo, int hi, int c) {
    const uint64_t same = 0x0101010101010101ull * uint8_t(c);
    uint64_t v = 0;
    while (hi - lo >= 7 && (std::memcpy(&v, row + lo, 8), v == same)) lo += 8;
    while (lo <= hi && row[lo] == c) lo++;
    while (hi - lo >= 7 && (std::memcpy(&v, row + hi - 7, 8), v == same)) hi -= 8;
    while (hi >= lo && row[hi] == c) hi--;
    if (lo <= hi) damage_area(gfx.changed, lo, y, hi, y);
}

bool inside(int x, int y) { return x >= 0 && y >= 0 && x < gfx.w && y < gfx.h; }

void plot(int x, int y, int c) {
    if (!inside(x, y)) return;
    uint8_t& p = active_page()[y * gfx.w + x];
    if (on_shown_page()) damage_pixel(gfx.changed, x, y, p != c);
    p = uint8_t(c);
    gfx.written++;
}

// Bresenham, always walked from the same end so that a line and the same
// line drawn backwards cover the same pixels (erasing by redrawing relies on it).
// Axes, cursors and erasing columns are straight: one run of pixels,
// clipped once instead of pixel by pixel.
void draw_run(int x1, int y1, int x2, int y2, int c) {
    if (y1 == y2 && (y1 < 0 || y1 >= gfx.h)) return;
    if (x1 == x2 && (x1 < 0 || x1 >= gfx.w)) return;
    int lo = std::max(y1 == y2 ? std::min(x1, x2) : std::min(y1, y2), 0);
    int hi = std::min(y1 == y2 ? std::max(x1, x2) : std::max(y1, y2), (y1 == y2 ? gfx.w : gfx.h) - 1);
    if (lo > hi) return;
    uint8_t* p = active_page();
    if (y1 == y2) {
        if (on_shown_page()) mark_row(p + y1 * gfx.w, y1, lo, hi, c);
        std::memset(p + y1 * gfx.w + lo, c, size_t(hi - lo + 1));
    } else {
        // A tile's rows at a time: one mark for each tile the run changes.
        bool shown = on_shown_page();
        for (int y = lo; y <= hi;) {
            int end = std::min(hi, y | (DAMAGE_TILE_H - 1));
            bool changed = false;
            for (; y <= end; y++) {
                uint8_t& q = p[y * gfx.w + x1];
                changed |= q != c;
                q = uint8_t(c);
            }
            if (shown) damage_pixel(gfx.changed, x1, end, changed);
        }
    }
    gfx.written += uint64_t(hi - lo + 1);
}

void draw_line(int x1, int y1, int x2, int y2, int c) {
    if (y1 == y2 || x1 == x2) {
        draw_run(x1, y1, x2, y2, c);
        return;
    }
    int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    int dy = y2 > y1 ? y2 - y1 : y1 - y2;
    if (dx >= dy ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    if (dx >= dy) {
        int err = dx / 2;
        for (int x = x1, y = y1;; x += sx) {
            plot(x, y, c);
            if (x == x2) break;
            err -= dy;
            if (err < 0) { y += sy; err += dx; }
        }
    } else {
        int err = dy / 2;
        for (int x = x1, y = y1;; y += sy) {
            plot(x, y, c);
            if (y == y2) break;
            err -= dx;
            if (err < 0) { x += sx; err += dy; }
        }
    }
}

}  // namespace

void gfx_reset() {
    std::memset(&gfx, 0, sizeof gfx);
    defaults();
    gfx.dirty = false;
    damage_clear(gfx.changed);
}

uint8_t* gfx_page(int page) { return gfx.page[page]; }

const GfxDriver EGAVGA_driver = {9, VGA_MODES, 3};

int registerbgidriver(const GfxDriver& d) {
    if (d.count <= 0 || !d.modes) return -4;
    gfx.driver = &d;
    return d.id;
}

int registerbgifont(const StrokeFont& f) {
    if (f.id < 1 || f.id > 2 || !f.glyph || !f.pt) return -13;
    gfx.font[f.id] = &f;
    return f.id;
}

void initgraph(int* driver, int* mode, const char*) {
    const GfxDriver* d = gfx.driver;
    if (!d || d->id != *driver) { *driver = GFX_NOT_REGISTERED; return; }
    if (*mode < 0 || *mode >= d->count) { *driver = GFX_BAD_MODE; return; }
    const GfxMode& m = d->modes[*mode];
    gfx.w = m.w;
    gfx.h = m.h;
    gfx.pages = m.pages > 2 ? 2 : m.pages;
    std::memset(gfx.page, 0, sizeof gfx.page);
    defaults();
    ms_mode_changed(m.w, m.h);
    if (!plat->open(m.w, m.h)) { gfx.w = gfx.h = 0; *driver = GFX_NO_DISPLAY; }
}

void closegraph() {
    if (gfx.w == 0) return;
    gfx.w = gfx.h = 0;
    plat->close();
}

void setactivepage(int page) {
    if (page >= 0 && page < gfx.pages) gfx.active = page;
}

void setvisualpage(int page) {
    if (page >= 0 && page < gfx.pages && page != gfx.visual) {
        gfx.visual = page;
        gfx.dirty = gfx.changed.all = true;
    }
}

void cleardevice() {
    std::memset(active_page(), 0, size_t(gfx.w) * size_t(gfx.h));
    if (on_shown_page()) gfx.changed.all = true;
    gfx.cpx = gfx.cpy = 0;
    touch();
}

void setpalette(int index, int code) {
    if (index < 0 || index > 15) return;
    gfx.pal[index] = uint8_t(code & 63);
    update_rgb();
}

void setrgbpalette(int reg, int r, int g, int b) {
    if (reg < 0 || reg > 63) return;
    gfx.dac[reg][0] = uint8_t(r & 63);
    gfx.dac[reg][1] = uint8_t(g & 63);
    gfx.dac[reg][2] = uint8_t(b & 63);
    update_rgb();
}

void setcolor(int color) { gfx.color = color & 15; }

void setfillstyle(int pattern, int color) {
    gfx.fill_pattern = pattern;
    gfx.fill_color = color & 15;
}

void bar(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right >= gfx.w) right = gfx.w - 1;
    if (bottom >= gfx.h) bottom = gfx.h - 1;
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; y++) {
        uint8_t* row = active_page() + y * gfx.w;
        if (on_shown_page()) mark_row(row, y, left, right, gfx.fill_color);
        std::memset(row + left, gfx.fill_color, size_t(right - left + 1));
    }
    gfx.written += uint64_t(right - left + 1) * uint64_t(bottom - top + 1);
    touch();
}

void rectangle(int left, int top, int right, int bottom) {
    draw_line(left, top, right, top, gfx.color);
    draw_line(right, top, right, bottom, gfx.color);
    draw_line(right, bottom, left, bottom, gfx.color);
    draw_line(left, bottom, left, top, gfx.color);
    touch();
}

void line(int x1, int y1, int x2, int y2) {
    draw_line(x1, y1, x2, y2, gfx.color);
    touch();
}

void putpixel(int x, int y, int color) {
    plot(x, y, color & 15);
    touch();
}

int getpixel(int x, int y) { return inside(x, y) ? active_page()[y * gfx.w + x] : 0; }

void moveto(int x, int y) {
    gfx.cpx = x;
    gfx.cpy = y;
}

void moverel(int dx, int dy) { moveto(gfx.cpx + dx, gfx.cpy + dy); }

void lineto(int x, int y) {
    line(gfx.cpx, gfx.cpy, x, y);
    moveto(x, y);
}

void linerel(int dx, int dy) { lineto(gfx.cpx + dx, gfx.cpy + dy); }

// 4-connected, iterative: each pixel is marked when it is queued, so the
// stack never holds more than the screen and no pixel is visited twice.
void floodfill(int x, int y, int border) {
    if (!inside(x, y)) return;
    uint8_t* p = active_page();
    const int w = gfx.w, n = gfx.w * gfx.h;
    if (p[y * w + x] == border) return;
    std::memset(gfx.seen, 0, size_t(n));
    int top = 0;
    gfx.stack[top++] = y * w + x;
    gfx.seen[y * w + x] = 1;
    while (top > 0) {
        int i = gfx.stack[--top];
        int px = i % w;
        if (on_shown_page()) damage_pixel(gfx.changed, px, i / w, p[i] != gfx.fill_color);
        p[i] = uint8_t(gfx.fill_color);
        gfx.written++;
        const int next[4] = {px > 0 ? i - 1 : -1, px < w - 1 ? i + 1 : -1, i - w, i + w};
        for (int j : next) {
            if (j < 0 || j >= n || gfx.seen[j] || p[j] == border) continue;
            gfx.seen[j] = 1;
            gfx.stack[top++] = j;
        }
    }
    touch();
}
