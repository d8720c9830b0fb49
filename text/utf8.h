#pragma once
// The house's one UTF-8 decoder, for every text that comes from outside
// (scripts, captions, the window's typed text) and the program's own. Strict,
// as the standard asks: an overlong form ("\xC1\x81" for "A"), a surrogate
// (U+D800 to U+DFFF), a code point above U+10FFFF, a stray continuation byte
// and a sequence cut short are all refused, never read as some character.
#include <cstddef>
#include <string>
#include <string_view>

// The character that starts at s[at]: its code point in cp, at moved past
// it. False, with at and cp left as they were, if no character starts there.
bool utf8_next(std::string_view s, size_t& at, char32_t& cp);

// The whole of s as code points; false if any of it is not UTF-8.
bool utf8_decode(std::string_view s, std::u32string& out);
