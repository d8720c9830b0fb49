/*
 * Looks a character up by binary search, then checks that the entry found matches.
 */
#include <algorithm>

#include "gfx/fonts/band_font.h"

const BandGlyph* band_glyph(char32_t c) {
    const BandGlyph* end = band_font + BAND_GLYPHS;
    const BandGlyph* g = std::lower_bound(band_font, end, c, [](const BandGlyph& a, char32_t b) { return a.cp < b; });
    return g != end && g->cp == c ? g : nullptr;
}
