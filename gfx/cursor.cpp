/*
 * Turns a frame of palette indices into colours by two routes. frame_rgb24 writes the entire
 * picture as byte triples, without the layers. For 32-bit output, frame_colours first maps the
 * colours through the caller's function, then frame_rect32 uses that table to compose one
 * rectangle: picture, layers over it, cursor on top.
 */
#include "gfx/cursor.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t BLACK[3] = {0, 0, 0}, WHITE[3] = {255, 255, 255};

// The arrow: black edge ('#') round a white body ('o'), hot spot at its tip,
// so that it reads on the light grey of the main screen and on white alike.
constexpr const char* ARROW[] = {
    "#",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooo#####",
    "#oo#oo#",
    "#o# #oo#",
    "##  #oo#",
    "#    #oo#",
    "     #oo#",
    "      #oo#",
    "      #oo#",
    "       ##",
};

// frame_rect32 bounds its row index by CURSOR_H, so the table must have exactly that many rows.
static_assert(sizeof ARROW / sizeof ARROW[0] == CURSOR_H);

void put_cursor(const PlatFrame& f, uint8_t* out) {
    int rows = int(sizeof ARROW / sizeof ARROW[0]);
    for (int r = 0; r < rows; r++) {
        int y = f.cy + r;
        if (y < 0 || y >= f.h) continue;
        for (int c = 0; ARROW[r][c]; c++) {
            int x = f.cx + c;
            char k = ARROW[r][c];
            if (x < 0 || x >= f.w || k == ' ') continue;
            uint8_t v = k == '#' ? 0 : 255;
            std::memset(out + (size_t(y) * size_t(f.w) + size_t(x)) * 3, v, 3);
        }
    }
}

}  // namespace

void frame_rgb24(const PlatFrame& f, uint8_t* out, bool with_cursor) {
    // Two pixels at a time through a table of every pair of colours.
    uint8_t pair[256][6];
    for (int a = 0; a < 16; a++)
        for (int b = 0; b < 16; b++) {
            // The first pixel's colour picks the block of 16: the pair 2, 5 is entry 37, holding
            // colour 2's bytes, then colour 5's.
            std::memcpy(pair[a * 16 + b], f.rgb[a], 3);
            std::memcpy(pair[a * 16 + b] + 3, f.rgb[b], 3);
        }
    size_t n = size_t(f.w) * size_t(f.h);
    // Pairs may straddle two rows, which works because neither pix nor out has padding between
    // rows.
    for (size_t i = 0; i + 1 < n; i += 2) std::memcpy(out + i * 3, pair[(f.pix[i] & 15) * 16 + (f.pix[i + 1] & 15)], 6);
    // An odd pixel count leaves one pixel without a partner.
    if (n % 2) std::memcpy(out + (n - 1) * 3, f.rgb[f.pix[n - 1] & 15], 3);
    if (with_cursor && f.cursor) put_cursor(f, out);
}

Colours32 frame_colours(const PlatFrame& f, uint32_t (*map)(const uint8_t rgb[3])) {
    Colours32 c{};
    for (int i = 0; i < 16; i++) c.pal[i] = map(f.rgb[i]);
    c.black = map(BLACK);
    c.white = map(WHITE);
    for (int l = 0; l < f.nlayers; l++)
        for (int i = 0; i < f.layers[l].colours && i < PLAT_LAYER_COLOURS; i++) c.layer[l][i] = map(f.layers[l].rgb[i]);
    return c;
}

// Only the cursor is clipped here: r must lie inside the frame, and inside the width of each layer
// laid over it.
void frame_rect32(const PlatFrame& f, const PlatRect& r, const Colours32& c, uint32_t* out, int pitch) {
    for (int y = r.y; y < r.y + r.h; y++) {
        const uint8_t* src = f.pix + size_t(y) * size_t(f.w) + size_t(r.x);
        uint32_t* row = out + size_t(y - r.y) * size_t(pitch);
        for (int x = 0; x < r.w; x++) row[x] = c.pal[src[x] & 15];
        for (int l = 0; l < f.nlayers; l++) {
            const PlatLayer& over = f.layers[l];
            if (over.where != PLAT_OVER || y >= over.h) continue;
            const uint8_t* o = over.pix + size_t(y) * size_t(over.w) + size_t(r.x);
            // Layer pixel 0 lets the picture show through; the remainder keeps other values within
            // the layer's colours.
            for (int x = 0; x < r.w; x++)
                if (o[x]) row[x] = c.layer[l][o[x] % over.colours];
        }
        int ar = y - f.cy;
        if (!f.cursor || ar < 0 || ar >= CURSOR_H) continue;
        // Clips the arrow's box to r: with cx 98 and r from 100 to 149, x runs 100..108 and ac
        // starts at 2.
        int from = std::max(f.cx, r.x), to = std::min(f.cx + CURSOR_W, r.x + r.w);
        for (int x = from; x < to; x++) {
            int ac = x - f.cx;
            // Rows are of unequal length, so this stops before reading past the string's end.
            if (ac >= int(std::strlen(ARROW[ar]))) break;
            char k = ARROW[ar][ac];
            if (k != ' ') row[x - r.x] = k == '#' ? c.black : c.white;
        }
    }
}
