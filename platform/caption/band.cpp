/*
 * Draws the caption band: wrapped caption lines with a status line below, each centred and
 * enlarged k times. band_wrap checks and breaks a caption, and band_render relies on it for the
 * lines it draws. band_message takes text as it comes and passes it through shown, which replaces
 * what cannot be decoded instead of refusing it. The output buffer must hold CAPTION_H times k
 * rows of pitch pixels.
 */
#include "platform/caption/band.h"

#include <algorithm>

#include "text/utf8.h"
#include "text/format.h"

namespace {

constexpr int CAPTION_TOP = 4;            // the first caption line's top row
constexpr int STATUS_TOP = 40;

// A character as its code point, U+20AC.
std::string code_point(char32_t c) {
    return format_text("U+%04X", unsigned(c));
}

void draw_line(const std::u32string& line, int top, uint32_t colour, uint32_t* out, int pitch, int k) {
    size_t n = std::min(line.size(), size_t(BAND_LINE_CHARS));
    int left = (CAPTION_W - int(n) * BAND_GLYPH_W) / 2;
    for (size_t i = 0; i < n; i++) {
        const BandGlyph* g = band_glyph(line[i]);
        // The substitute has to be in the font itself, as g is used unchecked from here on.
        if (!g) g = band_glyph(U'?');
        for (int y = 0; y < BAND_GLYPH_H; y++)
            for (int x = 0; x < BAND_GLYPH_W; x++) {
                if (!(g->rows[y] & (0x80 >> x))) continue;
                // pitch counts 32-bit pixels, not bytes; each font pixel becomes a square of k by
                // k.
                uint32_t* p = out + size_t((top + y) * k) * size_t(pitch) + size_t((left + int(i) * BAND_GLYPH_W + x) * k);
                for (int r = 0; r < k; r++) std::fill_n(p + size_t(r) * size_t(pitch), k, colour);
            }
    }
}

// Text as it stands: a byte that starts no character is shown as '?'; a
// line too long keeps its end, after an ellipsis.
std::u32string shown(std::string_view s) {
    std::u32string out;
    for (size_t at = 0; at < s.size();) {
        char32_t cp;
        // Stepping one byte on keeps the loop moving past bad input.
        if (!utf8_next(s, at, cp)) {
            at++;
            cp = U'?';
        }
        out += cp;
    }
    if (out.size() > size_t(BAND_LINE_CHARS)) out = U"\x2026" + out.substr(out.size() - size_t(BAND_LINE_CHARS - 1));
    return out;
}

void render_message(const std::string& first, const std::string& second, const std::string& last, uint32_t* out,
                    int pitch, int k, const BandColours& c) {
    for (int y = 0; y < CAPTION_H * k; y++) std::fill_n(out + size_t(y) * size_t(pitch), CAPTION_W * k, c.paper);
    draw_line(shown(first), CAPTION_TOP, c.ink, out, pitch, k);
    draw_line(shown(second), CAPTION_TOP + BAND_GLYPH_H, c.ink, out, pitch, k);
    draw_line(shown(last), STATUS_TOP, c.status, out, pitch, k);
}

}  // namespace

std::vector<std::u32string> band_wrap(std::string_view text, std::string& message) {
    std::u32string all;
    if (!utf8_decode(text, all)) {
        message = "a caption must be UTF-8 text";
        return {};
    }
    for (char32_t c : all)
        if (!band_glyph(c)) {
            message = "the caption band has no character " + code_point(c);
            return {};
        }
    std::vector<std::u32string> lines;
    size_t at = 0;
    while (at < all.size()) {
        while (at < all.size() && all[at] == U' ') at++;
        if (at == all.size()) break;
        // A full line may end just before a space. Otherwise rfind goes back to the last space
        // after at; a word longer than the line has none and is cut at the width.
        size_t end = std::min(all.size(), at + size_t(BAND_LINE_CHARS));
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
    // An empty or all-space caption gives no lines either, so failure is told by the message, not
    // by the empty result.
    message.clear();
    return lines;
}

std::string band_status(const BandState& s, Lang lang) {
    std::string n = std::to_string(s.pause), of = std::to_string(s.pauses);
    // The first state that holds wins: a lesson both ended and paused reads as ended.
    if (s.ended) return text_in(lang, TEXT_LESSON_ENDED);
    if (s.paused) return text_in(lang, TEXT_PAUSED, {n, of});
    if (s.refused) return text_in(lang, TEXT_REFUSED);
    return (s.pauses == 0 ? "" : text_in(lang, TEXT_PAUSES, {n, of})) + text_in(lang, TEXT_TAKE_OVER);
}

void band_render(const BandState& s, Lang lang, uint32_t* out, int pitch, int k, const BandColours& c) {
    for (int y = 0; y < CAPTION_H * k; y++) std::fill_n(out + size_t(y) * size_t(pitch), CAPTION_W * k, c.paper);
    std::string message;
    // A caption that band_wrap rejects yields no lines, leaving the paper and the status line.
    std::vector<std::u32string> lines = band_wrap(s.caption, message);
    for (size_t i = 0; i < lines.size(); i++)
        draw_line(lines[i], CAPTION_TOP + int(i) * BAND_GLYPH_H, c.ink, out, pitch, k);
    std::u32string status;
    utf8_decode(band_status(s, lang), status);
    draw_line(status, STATUS_TOP, c.status, out, pitch, k);
}

std::string band_message(TextId what, const std::string& error, std::vector<uint8_t>& pixels) {
    Lang lang = user_language();
    std::string first = text_in(lang, what), last = text_in(lang, TEXT_MESSAGE_CLOSES);
    std::vector<uint32_t> wide(size_t(CAPTION_W) * CAPTION_H);
    render_message(first, error, last, wide.data(), CAPTION_W, 1, {CAPTION_PAPER, CAPTION_INK, CAPTION_STATUS});
    // Narrows each pixel to its low byte, so the three CAPTION colours must fit in 0 to 255. The
    // returned text keeps the whole error, which the drawn line may have shortened.
    pixels.assign(wide.begin(), wide.end());
    return first + "\n" + error + "\n" + last;
}
