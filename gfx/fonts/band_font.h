#pragma once
// The 8 by 16 font of the bands and panels drawn outside the program's
// picture (a lesson's captions, the keys band, the perpendicular figure's
// lines): GNU Unifont's glyphs for the characters they write, generated into
// band_font.cpp by tools/gen_band_font.py; band_glyph finds one.
#include <cstdint>

constexpr int BAND_GLYPH_W = 8, BAND_GLYPH_H = 16;

struct BandGlyph {
    uint32_t cp;                          // its code point
    uint8_t rows[BAND_GLYPH_H];           // top down, bit 7 the left column
};
extern const BandGlyph band_font[];       // in increasing code points
extern const int BAND_GLYPHS;

const BandGlyph* band_glyph(char32_t c);  // null when the font lacks it
