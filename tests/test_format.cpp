// The program's formats give the characters printf gives: the faithful
// program's own ("%6.0f", "%3d", "P%1d=%3d"), the additions' reals to a
// precision, rounded as printf rounds them, and the rest of the conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "text/format.h"

namespace {

std::string printf_real(const char* f, double v) {
    char s[400];
    std::snprintf(s, sizeof s, f, v);
    return s;
}

TEST(Format, RealsAsPrintfWritesThem) {
    const char* formats[] = {"%6.0f", "%.0f", "%.1f", "%.2f", "%.3f", "%f", "%8.2f", "%08.2f"};
    const double values[] = {
        0, -0.0, 1, -1, 5, 999999, -1.0, 123456.0, 1e6, 0.5, 1.5, 2.5, -0.5, -2.5,   // ties go to even
        0.125, 0.375, -0.125, 1.005, 2.675, 0.045, 1.0 / 3, 2.0 / 3, -2.0 / 3,       // binary values near a tie
        0.004, -0.004, 0.0049999, 9.995, 99.995, 999.9995, 0.95, 9.5, 99.5,          // carried into a new digit
        359.94999, 359.95, 1e-300, 5e-324, -5e-324, 1e15 + 0.5, 4503599627370497.0,  // the smallest and the edges
        1e22, 1.7976931348623157e308, -123.456, 3.141592653589793, 1e300,
    };
    for (const char* f : formats)
        for (double v : values) EXPECT_EQ(format_text(f, v), printf_real(f, v)) << f << " of " << v;
    EXPECT_EQ(format_text("%.2f", INFINITY), "inf");
    EXPECT_EQ(format_text("%.2f", -INFINITY), "-inf");
    EXPECT_EQ(format_text("%.0f", std::nan("")), "nan");
}

// The reals the program meets (steps, pixels, degrees, ratios), and any
// double at all, rounded to the additions' precisions.
TEST(Format, RandomRealsAsPrintfWritesThem) {
    std::mt19937_64 rng(20270102);
    std::uniform_real_distribution<double> near(-1000, 1000);
    for (int k = 0; k < 20000; k++) {
        double v = near(rng);
        if (k % 4 == 1) v = std::round(v * 1000) / 1000;   // three decimals, often just beside a tie
        if (k % 4 == 2) v = std::round(v * 8) / 8;           // exact ties in binary
        if (k % 4 == 3) {                                     // a double of any exponent
            uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) continue;
        }
        for (int places = 0; places <= 3; places++) {
            char f[8];
            std::snprintf(f, sizeof f, "%%.%df", places);
            ASSERT_EQ(format_fixed(v, places), printf_real(f, v)) << "%." << places << "f of " << v;
        }
    }
}

TEST(Format, IntegersTextsAndTheRest) {
    struct Case { std::string got; const char* printf_gives; } cases[] = {
        {format_text("%3d", 7), "  7"},
        {format_text("%3d", 359), "359"},
        {format_text("%3d", 1234), "1234"},                 // wider than its field: all of it
        {format_text("%3d", -5), " -5"},
        {format_text("P%1d=%3d", 2, 90), "P2= 90"},
        {format_text("A%1d=", 3), "A3="},
        {format_text("%d;%.0f;%s;%s", 12, 345.0, "-7", ""), "12;345;-7;"},
        {format_text("%ld pas", 3600L), "3600 pas"},
        {format_text("%d pause%s ; %zu erreur%s", 3, "s", size_t(1), ""), "3 pauses ; 1 erreur"},
        {format_text("%u", 4000000000u), "4000000000"},
        {format_text("%05d|%05d", 42, -42), "00042|-0042"},
        {format_text("U+%04X", 0x20ACu), "U+20AC"},
        {format_text("U+%04X", 0x1F600u), "U+1F600"},
        {format_text("\\x%02x", 0xE9), "\\xe9"},
        {format_text("\\x%02x", 7), "\\x07"},
        {format_text("100 %% = %s", std::string("un tout")), "100 % = un tout"},
        {format_text("no conversion"), "no conversion"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.printf_gives);
}

TEST(Format, IntoABufferCutAsSnprintfCuts) {
    char small[5] = "xxxx";
    format_to(small, sizeof small, "%6.0f", 999999.0);
    EXPECT_STREQ(small, "9999");
    char exact[7];
    format_to(exact, sizeof exact, "%6.0f", 42.0);
    EXPECT_STREQ(exact, "    42");
    char none[1] = {'x'};
    format_to(none, sizeof none, "%d", 5);
    EXPECT_EQ(none[0], '\0');
}

}  // namespace
