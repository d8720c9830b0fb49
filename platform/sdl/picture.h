#pragma once
// The picture in the desktop window: the mode's screen at the largest integer
// scale of 640x480 that fits the window, centred on black, each screen row
// covering the window rows whose middle falls in it (the 350-row mode fills
// the same 4:3 picture). Drawn into the window's 32-bit pixels, only where
// the screen changed; no SDL here, so that tests and benchmarks can draw
// into plain memory.
#include <cstdint>
#include <vector>

#include "gfx/cursor.h"

struct Picture {
    uint32_t* pixels;             // the window's pixels, rows of pitch values
    int pitch;
    int ww, wh;                   // the window, in pixels
    int w, h;                     // the mode's screen
    int scale, ox, oy;            // the picture's scale and top left corner in the window
    int below;                    // rows kept free under the picture for its bands, at scale 1
    int beside;                   // columns kept free on its right for its panels, at scale 1
    std::vector<int> top;         // first window row (from oy) of each screen row, then the end
    std::vector<uint32_t> wide;   // one screen row at the window's scale
};

// below: rows to keep under the picture at its scale, beside: columns on its
// right; picture, rows and columns are centred together.
void picture_layout(Picture& p, uint32_t* pixels, int pitch, int ww, int wh, int w, int h, int below = 0,
                    int beside = 0);
// Converts screen rectangle r of f and scales it into the window; returns the
// window's part drawn, clipped to it (empty: w or h 0).
PlatRect picture_draw(Picture& p, const PlatFrame& f, const PlatRect& r, const Colours32& c);
// A band (a PLAT_BELOW layer) scaled under the picture, below the bands
// above it (rows at scale 1), in colours (the layer's as the window's
// pixels); returns the window's part drawn.
PlatRect picture_below(Picture& p, const PlatLayer& band, int above, const uint32_t* colours);
// A panel (a PLAT_BESIDE layer) scaled on the right of the picture, right of
// the panels before it (columns at scale 1), its top at the picture's;
// returns the window's part drawn.
PlatRect picture_beside(Picture& p, const PlatLayer& panel, int left, const uint32_t* colours);
// The screen pixel shown at a window pixel; outside the picture, its edge.
int picture_x(const Picture& p, int wx);
int picture_y(const Picture& p, int wy);
// The window pixel in the middle of those that show screen pixel (x, y).
int picture_wx(const Picture& p, int x);
int picture_wy(const Picture& p, int y);
