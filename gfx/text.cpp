// Text on the surface: font 0 is the 8 by 8 bitmap font scaled by whole
// pixels, fonts 1 and 2 are stroked and scaled from their size-4 metrics.
#include <cmath>

#include "gfx/graphics.h"

namespace {

// Pixels a font unit at size 4, and the factor of each size 1..10 to it.
constexpr double TRIPLEX_SCALE4 = 0.75;
constexpr double SMALL_SCALE4 = 2.0 / 7.0;
constexpr double SIZE_FACTOR[11] = {1, 0.6, 0.67, 0.75, 1, 1.3, 1.67, 2, 2.5, 3, 4};

// Where the text's box lies in font units: its top, its base line and its bottom.
constexpr double CELL_TOP = -22.5;
constexpr double CELL_BASE = 9;

int clamp_size(int s) { return s < 1 ? 1 : s > 10 ? 10 : s; }

double stroke_scale() {
    double base = gfx.text_font == 1 ? TRIPLEX_SCALE4 : SMALL_SCALE4;
    return base * SIZE_FACTOR[clamp_size(gfx.text_size)];
}

const StrokeFont* stroke_font() {
    return (gfx.text_font == 1 || gfx.text_font == 2) ? gfx.font[gfx.text_font] : nullptr;
}

int glyph_index(char c) {
    int i = (unsigned char)c - FONT_FIRST;
    return i >= 0 && i < FONT_COUNT ? i : '?' - FONT_FIRST;
}

int round_px(double v) { return int(std::floor(v + 0.5)); }

// Advance of one character in pixels: whole pixels, so that textwidth and the
// drawing agree exactly.
int advance(const StrokeFont* f, char c) {
    if (!f) return 8 * clamp_size(gfx.text_size);
    const StrokeGlyph& g = f->glyph[glyph_index(c)];
    return int(std::floor((g.right - g.left) * stroke_scale()));
}

int text_height() {
    if (!stroke_font()) return 8 * clamp_size(gfx.text_size);
    return round_px((CELL_BASE - CELL_TOP) * stroke_scale());
}

// A point of the text in its own frame (u along the reading direction, v
// across it, downwards for horizontal text) put on the screen.
struct Frame {
    int x, y;                     // where u = 0, v = 0 lands
    bool up;                      // reading upwards (direction 1)
    void put(int u, int v, int& sx, int& sy) const {
        if (up) { sx = x + v; sy = y - u; }
        else { sx = x + u; sy = y + v; }
    }
};

void draw_bitmap_char(const Frame& fr, int u0, char c) {
    int s = clamp_size(gfx.text_size);
    const uint8_t* rows = font8x8[glyph_index(c)];
    for (int r = 0; r < 8; r++)
        for (int col = 0; col < 8; col++) {
            if (!(rows[r] & (0x80 >> col))) continue;
            for (int a = 0; a < s; a++)
                for (int b = 0; b < s; b++) {
                    int sx, sy;
                    fr.put(u0 + col * s + a, r * s + b, sx, sy);
                    putpixel(sx, sy, gfx.color);
                }
        }
}

void draw_stroke_char(const Frame& fr, int u0, const StrokeFont* f, char c) {
    const StrokeGlyph& g = f->glyph[glyph_index(c)];
    double s = stroke_scale();
    bool pen = false;
    int lx = 0, ly = 0;
    for (int k = 0; k < g.count; k++) {
        const int8_t* p = f->pt[g.first + k];
        if (p[0] == PEN_UP) { pen = false; continue; }
        int sx, sy;
        fr.put(u0 + round_px((p[0] - g.left) * s), round_px((p[1] - CELL_TOP) * s), sx, sy);
        if (pen) line(lx, ly, sx, sy);
        lx = sx;
        ly = sy;
        pen = true;
    }
}

// Draws s with its anchor at (x, y) under the current justification.
void draw_text(int x, int y, const char* s) {
    const StrokeFont* f = stroke_font();
    int width = textwidth(s);
    int height = text_height();
    int du = gfx.hjust == 1 ? width / 2 : gfx.hjust == 2 ? width : 0;
    int dv = gfx.vjust == 1 ? height / 2 : gfx.vjust == 0 ? height : 0;
    Frame fr{x, y, gfx.text_dir == 1};
    int sx, sy;
    fr.put(-du, -dv, sx, sy);
    fr = Frame{sx, sy, fr.up};
    for (int u = 0; *s; s++) {
        if (f) draw_stroke_char(fr, u, f, *s);
        else draw_bitmap_char(fr, u, *s);
        u += advance(f, *s);
    }
}

}  // namespace

void settextstyle(int font, int direction, int size) {
    gfx.text_font = (font >= 0 && font <= 2) ? font : 0;
    gfx.text_dir = direction == 1 ? 1 : 0;
    gfx.text_size = clamp_size(size);
}

void settextjustify(int horiz, int vert) {
    gfx.hjust = horiz;
    gfx.vjust = vert;
}

int textwidth(const char* s) {
    const StrokeFont* f = stroke_font();
    int w = 0;
    for (; *s; s++) w += advance(f, *s);
    return w;
}

int textheight(const char*) { return text_height(); }

void outtextxy(int x, int y, const char* s) { draw_text(x, y, s); }

void outtext(const char* s) {
    draw_text(gfx.cpx, gfx.cpy, s);
    if (gfx.hjust == 0 && gfx.text_dir == 0) gfx.cpx += textwidth(s);
}
