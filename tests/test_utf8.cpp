// The one UTF-8 decoder: what it reads, and every malformed form it refuses.
#include <gtest/gtest.h>

#include "text/utf8.h"

namespace {

TEST(Utf8, ReadsEachLengthAndItsBounds) {
    struct Case { const char* text; std::u32string cps; } cases[] = {
        {"", U""},
        {"A\x7F", U"A\x7F"},
        {"\xC2\x80\xDF\xBF", U"\x80\x7FF"},                  // two bytes, first and last
        {"\xE0\xA0\x80\xEF\xBF\xBF", U"\x800\xFFFF"},        // three
        {"\xED\x9F\xBF\xEE\x80\x80", U"\xD7FF\xE000"},        // either side of the surrogates
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", U"\x10000\x10FFFF"},  // four
        {"\xC3\xA9t\xC3\xA9 \xE2\x88\x9A \xCE\xA9", U"\xE9t\xE9 \x221A \x3A9"},
    };
    for (const Case& c : cases) {
        std::u32string out;
        EXPECT_TRUE(utf8_decode(c.text, out)) << c.text;
        EXPECT_EQ(out, c.cps) << c.text;
    }
}

TEST(Utf8, RefusesWhatIsNotUtf8) {
    const char* cases[] = {
        "\xC1\x81",              // "A" written in two bytes
        "\xC0\x80",              // NUL written in two bytes
        "\xE0\x80\xAF",          // "/" in three
        "\xE0\x9F\xBF",          // U+07FF in three
        "\xF0\x8F\xBF\xBF",      // U+FFFF in four
        "\xED\xA0\x80",          // the first surrogate
        "\xED\xBF\xBF",          // the last
        "\xF4\x90\x80\x80",      // U+110000
        "\xF7\xBF\xBF\xBF",      // far above
        "\xF8\x88\x80\x80\x80",  // a five-byte form
        "\xFF",
        "\x80",                  // a stray continuation byte
        "a\xBF",
        "\xC3",                  // cut short: at the end,
        "\xE2\x82",
        "\xF0\x9F\x98",
        "\xC3" "A",              // and before another character
        "\xE2\x82" "A",
    };
    for (const char* c : cases) {
        std::u32string out;
        EXPECT_FALSE(utf8_decode(c, out)) << testing::PrintToString(c);
    }
}

TEST(Utf8, NextStepsOverOneCharacterOrLeavesThePlace) {
    std::string_view s = "\xC3\xA9\xC1\x81x";
    size_t at = 0;
    char32_t cp = 0;
    ASSERT_TRUE(utf8_next(s, at, cp));
    EXPECT_EQ(at, 2u);
    EXPECT_EQ(cp, U'\xE9');
    EXPECT_FALSE(utf8_next(s, at, cp));
    EXPECT_EQ(at, 2u);
    EXPECT_EQ(cp, U'\xE9');
    at = 4;
    ASSERT_TRUE(utf8_next(s, at, cp));
    EXPECT_EQ(cp, U'x');
    EXPECT_FALSE(utf8_next(s, at, cp));  // the end
}

}  // namespace
