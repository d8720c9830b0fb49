#pragma once
// The main screen in colours for low vision, off by default: a backend may
// present it in these instead of the program's palette. The picture the
// program draws (and a script's shot) stays in its own colours.
//
// White paper and black ink; the three oscillations and the resultant in
// dark colours that keep 3:1 against the paper and stay apart from each
// other and from the ink for those without red, green or blue cones.
#include <cstdint>

#include "platform/platform.h"

extern const uint8_t HIGH_CONTRAST_RGB[16][3];

// The colours to present f in: the frame's own, or the high-contrast ones
// on the main screen (the title keeps its own).
const uint8_t (*presented_palette(const PlatFrame& f, bool high))[3];
