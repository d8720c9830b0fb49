// The measure's marks over the picture are seen against the main screen's
// grey, its background, with the contrast WCAG asks of graphics (3:1); the
// high-contrast palette keeps that contrast, and its colours stay apart, for
// every kind of dichromat as well as for normal sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gfx/high_contrast.h"
#include "measure/measure.h"

namespace {

struct Linear { double c[3]; };

Linear linear(const uint8_t c[3]) {
    Linear l;
    for (int i = 0; i < 3; i++) {
        double v = c[i] / 255.0;
        l.c[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return l;
}

double luminance(const Linear& l) { return 0.2126 * l.c[0] + 0.7152 * l.c[1] + 0.0722 * l.c[2]; }

double contrast(const Linear& a, const Linear& b) {
    double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

double contrast(const uint8_t a[3], const uint8_t b[3]) { return contrast(linear(a), linear(b)); }

// Sight without one kind of cone, as Machado, Oliveira and Fernandes (2009)
// simulate it at full severity, on linear RGB.
struct Sight { const char* name; double m[3][3]; };
constexpr Sight SIGHTS[] = {
    {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia", {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

Linear seen(const Sight& s, const uint8_t c[3]) {
    Linear l = linear(c), out;
    for (int i = 0; i < 3; i++)
        out.c[i] = std::clamp(s.m[i][0] * l.c[0] + s.m[i][1] * l.c[1] + s.m[i][2] * l.c[2], 0.0, 1.0);
    return out;
}

// CIE L*a*b* (D65) and the distance between two colours in it (CIE 1976).
double lab_distance(const Linear& a, const Linear& b) {
    auto lab = [](const Linear& l, double out[3]) {
        double xyz[3] = {(0.4124 * l.c[0] + 0.3576 * l.c[1] + 0.1805 * l.c[2]) / 0.95047,
                         0.2126 * l.c[0] + 0.7152 * l.c[1] + 0.0722 * l.c[2],
                         (0.0193 * l.c[0] + 0.1192 * l.c[1] + 0.9505 * l.c[2]) / 1.08883};
        double f[3];
        for (int i = 0; i < 3; i++) f[i] = xyz[i] > 216.0 / 24389 ? std::cbrt(xyz[i]) : xyz[i] * 841.0 / 108 + 4.0 / 29;
        out[0] = 116 * f[1] - 16;
        out[1] = 500 * (f[0] - f[1]);
        out[2] = 200 * (f[1] - f[2]);
    };
    double p[3], q[3];
    lab(a, p);
    lab(b, q);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

}  // namespace

TEST(Contrast, TheMeasuresMarksStandOutFromTheScreensGrey) {
    const uint8_t grey[3] = {170, 170, 170};     // the program's light grey, behind the plots and the diagrams
    const char* names[] = {"", "cursor", "marker", "vector 1", "vector 2", "vector 3", "resultant"};
    for (int ink = 1; ink <= 6; ink++)
        EXPECT_GE(contrast(MEASURE_RGB[ink], grey), 3.0) << names[ink];
    // The band's text on its paper.
    EXPECT_GE(contrast(MEASURE_RGB[8], MEASURE_RGB[7]), 4.5);
}

// A distance under 20 is two colours a student may take for one another.
constexpr double APART = 20;

TEST(Contrast, TheHighContrastPaletteStandsOutAndStaysApartInEverySight) {
    const uint8_t (*hc)[3] = HIGH_CONTRAST_RGB;
    struct Ink { int index; const char* name; };
    constexpr Ink INKS[] = {{1, "ink"}, {2, "oscillation 1"}, {3, "oscillation 2"}, {4, "oscillation 3"},
                            {5, "resultant"}, {15, "frame"}};
    for (const Sight& s : SIGHTS) {
        for (const Ink& i : INKS)
            EXPECT_GE(contrast(seen(s, hc[i.index]), seen(s, hc[0])), 3.0) << i.name << ", " << s.name;
        // The four curves and the axes' ink, each against every other.
        for (int a = 0; a < 5; a++)
            for (int b = a + 1; b < 5; b++)
                EXPECT_GE(lab_distance(seen(s, hc[INKS[a].index]), seen(s, hc[INKS[b].index])), APART)
                    << INKS[a].name << " and " << INKS[b].name << ", " << s.name;
    }
    // The measure's marks are drawn over it as they are over the grey.
    for (int ink = 1; ink <= 6; ink++) EXPECT_GE(contrast(MEASURE_RGB[ink], hc[0]), 3.0) << "measure colour " << ink;
}

TEST(Contrast, OnlyTheMainScreenIsPresentedInHighContrast) {
    uint8_t own[16][3] = {};
    PlatFrame f{};
    f.rgb = own;
    struct Case { int w, h; bool high; bool mapped; };
    constexpr Case CASES[] = {{640, 480, true, true}, {640, 480, false, false}, {640, 350, true, false},
                              {640, 350, false, false}};
    for (const Case& c : CASES) {
        f.w = c.w;
        f.h = c.h;
        EXPECT_EQ(presented_palette(f, c.high), c.mapped ? HIGH_CONTRAST_RGB : own) << c.w << "x" << c.h << " " << c.high;
    }
}
