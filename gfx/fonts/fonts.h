#pragma once
// Font data built into the program: the 8 by 8 bitmap font (font 0) and the
// two stroked fonts (1 triplex, 2 small), all for ASCII 32..127.
#include <cstdint>

constexpr int FONT_FIRST = 32;    // first character held
constexpr int FONT_COUNT = 96;    // characters held, 32..127

// Stroked glyph: its left and right bounds and its strokes, in font units
// (x from the glyph's centre, y downwards, base line at +9, capitals from -12).
struct StrokeGlyph {
    int8_t left, right;           // advance = right - left
    uint16_t first;               // index of its first point in the font's table
    uint16_t count;               // points, pen-up markers included
};

constexpr int8_t PEN_UP = -128;   // a point {PEN_UP, PEN_UP} lifts the pen

struct StrokeFont {
    int id;                       // settextstyle font number
    const StrokeGlyph* glyph;     // FONT_COUNT glyphs
    const int8_t (*pt)[2];        // the strokes: x, y per point
};

extern const StrokeFont triplex_font;       // font 1
extern const StrokeFont small_font;         // font 2
extern const uint8_t font8x8[FONT_COUNT][8];  // rows top down, bit 7 is the left column
