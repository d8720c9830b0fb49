/*
 * Turns a caption and the state of a played lesson into the pixels of a text band. band_render
 * fills the band with the paper colour, draws the lines that band_wrap makes of the caption, then
 * the one line that band_status words. Text goes from UTF-8 to code points, and each is looked up
 * in a bitmap font and drawn enlarged k times into the caller's buffer. Nothing is kept between
 * calls.
 */
#include "caption/band.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int CAPTION_TOP = 4;            // the first caption line's top row
// Caption lines start at row 4, BAND_GLYPH_H rows apart, so BAND_CAPTION_LINES of them must end by
// this row or the status is drawn over them.
constexpr int STATUS_TOP = 40;

// Appends to out without clearing it; on false, the code points before the bad sequence are
// already there. E2 86 90 gives 2, then 0x86, then 0x2190.
bool decode(std::string_view s, std::u32string& out) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // Zero stands for a byte that cannot begin a character; the second test catches a sequence
        // cut short by the end of the text before its bytes are read.
        if (n == 0 || i + size_t(n) > s.size()) return false;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1Fu : n == 3 ? c & 0x0Fu : c & 0x07u;
        for (int j = 1; j < n; j++) {
            unsigned char d = (unsigned char)s[i + size_t(j)];
            if ((d & 0xC0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3Fu);
        }
        out += cp;
        i += size_t(n);
    }
    return true;
}

// A binary search, so band_font must stay sorted by code point; null when the font lacks the
// character.
const BandGlyph* glyph(char32_t c) {
    const BandGlyph* end = band_font + BAND_GLYPHS;
    const BandGlyph* g = std::lower_bound(band_font, end, c, [](const BandGlyph& a, char32_t b) { return a.cp < b; });
    return g != end && g->cp == c ? g : nullptr;
}

// A character as its code point, U+20AC.
std::string code_point(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
    return name;
}

void draw_line(const std::u32string& line, int top, uint32_t colour, uint32_t* out, int pitch, int k) {
    size_t n = std::min(line.size(), size_t(BAND_LINE_CHARS));
    int left = (CAPTION_W - int(n) * BAND_GLYPH_W) / 2;
    for (size_t i = 0; i < n; i++) {
        const BandGlyph* g = glyph(line[i]);
        // band_wrap has refused captions with unknown characters, so this serves the status line;
        // the font must hold '?' itself.
        if (!g) g = glyph(U'?');
        for (int y = 0; y < BAND_GLYPH_H; y++)
            for (int x = 0; x < BAND_GLYPH_W; x++) {
                if (!(g->rows[y] & (0x80 >> x))) continue;
                // pitch counts pixels, not bytes, and the scale applies to the whole position, so
                // each font pixel becomes a k by k square.
                uint32_t* p = out + size_t((top + y) * k) * size_t(pitch) + size_t((left + int(i) * BAND_GLYPH_W + x) * k);
                for (int r = 0; r < k; r++) std::fill_n(p + size_t(r) * size_t(pitch), k, colour);
            }
    }
}

}  // namespace

// Returns no lines and sets message on failure. An empty or blank caption also gives no lines, but
// with message cleared, so the caller tells them apart by message.
std::vector<std::u32string> band_wrap(std::string_view text, std::string& message) {
    std::u32string all;
    if (!decode(text, all)) {
        message = "a caption must be UTF-8 text";
        return {};
    }
    for (char32_t c : all)
        if (!glyph(c)) {
            message = "the caption band has no character " + code_point(c);
            return {};
        }
    std::vector<std::u32string> lines;
    size_t at = 0;
    while (at < all.size()) {
        while (at < all.size() && all[at] == U' ') at++;
        if (at == all.size()) break;
        size_t end = std::min(all.size(), at + size_t(BAND_LINE_CHARS));
        // If the character just past a full line is a space, the line ends on a whole word and
        // stands. Otherwise it goes back to the last space after at; a word longer than the line
        // has none and is cut at the full width.
        if (end < all.size() && all[end] != U' ') {
            size_t space = all.rfind(U' ', end);
            if (space != std::u32string::npos && space > at) end = space;
        }
        std::u32string line = all.substr(at, end - at);
        while (!line.empty() && line.back() == U' ') line.pop_back();
        lines.push_back(line);
        at = end;
    }
    if (lines.size() > size_t(BAND_CAPTION_LINES)) {
        message = "a caption longer than the band's " + std::to_string(BAND_CAPTION_LINES) + " lines of " +
                  std::to_string(BAND_LINE_CHARS) + " characters";
        return {};
    }
    message.clear();
    return lines;
}

std::string band_status(const BandState& s, bool french) {
    std::string n = std::to_string(s.pause), of = std::to_string(s.pauses);
    if (s.ended) return french ? "Fin de la le\xC3\xA7on \xC2\xB7 vous avez la main" : "End of the lesson \xC2\xB7 you have the controls";
    // The order of the tests ranks the states: ended, paused, refused, then the plain reminder.
    // The literals are split after \x89 because the c of "chap" is a hex digit and would join the
    // escape.
    if (s.paused)
        return french ? "Pause " + n + " sur " + of + " \xC2\xB7 une touche : la suite \xC2\xB7 \xE2\x86\x90 \xE2\x86\x92 : autre pause \xC2\xB7 \xC3\x89" "chap : la main"
                      : "Pause " + n + " of " + of + " \xC2\xB7 a key goes on \xC2\xB7 \xE2\x86\x90 \xE2\x86\x92: other pause \xC2\xB7 Escape: take over";
    if (s.refused)
        return french ? "Sans effet pendant la le\xC3\xA7on : \xC3\x89" "chap ou le bouton droit pour prendre la main"
                      : "No effect during the lesson: Escape or the right button takes over";
    std::string where = s.pauses == 0 ? "" : french ? "Pauses : " + n + " sur " + of + " \xC2\xB7 " : "Pauses: " + n + " of " + of + " \xC2\xB7 ";
    return where + (french ? "\xC3\x89" "chap ou le bouton droit pour prendre la main" : "Escape or the right button to take over");
}

void band_render(const BandState& s, bool french, uint32_t* out, int pitch, int k, const BandColours& c) {
    for (int y = 0; y < CAPTION_H * k; y++) std::fill_n(out + size_t(y) * size_t(pitch), CAPTION_W * k, c.paper);
    std::string message;
    std::vector<std::u32string> lines = band_wrap(s.caption, message);
    for (size_t i = 0; i < lines.size(); i++)
        draw_line(lines[i], CAPTION_TOP + int(i) * BAND_GLYPH_H, c.ink, out, pitch, k);
    std::u32string status;
    decode(band_status(s, french), status);
    draw_line(status, STATUS_TOP, c.status, out, pitch, k);
}
