// The page's poster unpacked at the machine's speed while the page is read
// (poster.js runs it, a module small enough to compile at once): the text
// that poster_page.js packs into the picture's pixels, R G B A in memory.
// The text: by bands of `band` rows, each column of a band top down, a digit
// (hexadecimal) a pair of rows, the upper's colour times 4 plus the lower's;
// a letter from g repeats the digit before it, to 3 copies and more.
#include <emscripten.h>

#include <cstdint>

namespace {
constexpr int MAX_W = 640, MAX_H = 480, MAX_TEXT = 1 << 17;
uint8_t text[MAX_TEXT];
uint32_t pixels[MAX_W * MAX_H];
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE uint8_t* poster_text() { return text; }
EMSCRIPTEN_KEEPALIVE uint32_t* poster_pixels() { return pixels; }

// The n bytes of text into a w x h picture of the four colours given as
// 0xRRGGBB; false unless they fill the picture's bands exactly.
EMSCRIPTEN_KEEPALIVE int poster_unpack(int n, int w, int h, int band, int c0, int c1, int c2, int c3) {
    if (w <= 0 || h <= 0 || w > MAX_W || h > MAX_H || band <= 0 || band % 2 || n < 0 || n > MAX_TEXT) return 0;
    uint32_t colour[4];
    const int given[4] = {c0, c1, c2, c3};
    for (int i = 0; i < 4; i++)
        colour[i] = uint32_t(given[i] >> 16 & 0xFF) | uint32_t(given[i] >> 8 & 0xFF) << 8 |
                    uint32_t(given[i] & 0xFF) << 16 | 0xFF000000u;
    int x = 0, y = 0, top = 0, last = -1;
    for (int i = 0; i < n; i++) {
        int c = text[i], copies = 1;
        if (c >= '0' && c <= '9') last = c - '0';
        else if (c >= 'a' && c <= 'f') last = c - 'a' + 10;
        else if (c >= 'g' && c <= 'z' && last >= 0) copies = c - 'g' + 2;
        else return 0;
        for (; copies > 0; copies--) {
            if (top >= h) return 0;
            if (y < h) pixels[y * w + x] = colour[last >> 2];
            if (y + 1 < h) pixels[(y + 1) * w + x] = colour[last & 3];
            if ((y += 2) < top + band) continue;
            if (++x == w) {
                x = 0;
                top += band;
            }
            y = top;
        }
    }
    return top >= h && x == 0 && y == top;
}
}
