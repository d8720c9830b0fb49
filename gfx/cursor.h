#pragma once
// The mouse cursor as the mouse service shows it, and the composition of a
// presented frame: palette applied, cursor drawn over it (never into the
// program's framebuffer).
#include "platform/platform.h"

constexpr int CURSOR_W = 11, CURSOR_H = 19;  // the arrow's box, from its hot spot

// f.w * f.h pixels, 3 bytes each (R, G, B); the cursor only if f.cursor and with_cursor.
void frame_rgb24(const PlatFrame& f, uint8_t* out, bool with_cursor);

// A backend's pixel values: the 16 colours, the cursor's black and white,
// each layer's colours.
struct Colours32 {
    uint32_t pal[16];
    uint32_t black, white;
    uint32_t layer[PLAT_LAYERS_MAX][PLAT_LAYER_COLOURS];
};
// The frame's colours as a backend's pixel values, by map.
Colours32 frame_colours(const PlatFrame& f, uint32_t (*map)(const uint8_t rgb[3]));
// The pixels of r, the layers over the picture and the cursor included, as 32-bit values; out is r's top
// left corner in rows of pitch values.
void frame_rect32(const PlatFrame& f, const PlatRect& r, const Colours32& c, uint32_t* out, int pitch);
