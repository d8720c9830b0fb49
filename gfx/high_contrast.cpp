#include "gfx/high_contrast.h"

// By palette index as the main screen sets it: 0 the paper, 1 the ink,
// 2 to 4 the oscillations, 5 the resultant, 15 the outer frame. Indices 6
// to 14 are not drawn there and keep the library's defaults.
const uint8_t HIGH_CONTRAST_RGB[16][3] = {
    {255, 255, 255}, {0, 0, 0},       {238, 51, 119}, {27, 94, 32},    {0, 87, 231},   {158, 124, 10},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85}, {0, 0, 0},
};

const uint8_t (*presented_palette(const PlatFrame& f, bool high))[3] {
    return high && f.w == 640 && f.h == 480 ? HIGH_CONTRAST_RGB : f.rgb;
}
