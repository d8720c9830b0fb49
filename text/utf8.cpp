#include "text/utf8.h"

bool utf8_next(std::string_view s, size_t& at, char32_t& cp) {
    if (at >= s.size()) return false;
    unsigned char lead = (unsigned char)s[at];
    if (lead < 0x80) {
        cp = lead;
        at++;
        return true;
    }
    // The length the lead byte announces, and the smallest code point that
    // needs it: anything below was written longer than it had to be.
    size_t n;
    char32_t c, least;
    if ((lead & 0xE0) == 0xC0) n = 2, c = lead & 0x1Fu, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) n = 3, c = lead & 0x0Fu, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) n = 4, c = lead & 0x07u, least = 0x10000;
    else return false;
    if (s.size() - at < n) return false;
    for (size_t i = 1; i < n; i++) {
        unsigned char d = (unsigned char)s[at + i];
        if ((d & 0xC0) != 0x80) return false;
        c = c << 6 | (d & 0x3Fu);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    cp = c;
    at += n;
    return true;
}

bool utf8_decode(std::string_view s, std::u32string& out) {
    for (size_t at = 0; at < s.size();) {
        char32_t cp;
        if (!utf8_next(s, at, cp)) return false;
        out += cp;
    }
    return true;
}
