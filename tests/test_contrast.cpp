// The measure's marks over the picture are seen against the main screen's
// grey, its background, with the contrast WCAG asks of graphics (3:1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "measure/measure.h"

namespace {

double luminance(const uint8_t c[3]) {
    double l[3];
    for (int i = 0; i < 3; i++) {
        double v = c[i] / 255.0;
        l[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double contrast(const uint8_t a[3], const uint8_t b[3]) {
    double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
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
