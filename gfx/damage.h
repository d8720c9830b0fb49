#pragma once
// What changed on the screen since it was last shown, kept by tiles of
// DAMAGE_TILE_W x DAMAGE_TILE_H pixels (drawing marks the tiles whose pixels
// it changes) and handed to the backends as rectangles.
#include <cstdint>

#include "platform/platform.h"

constexpr int DAMAGE_TILE_W = 4;      // narrow: the plots change a column or two at a time
constexpr int DAMAGE_TILE_H = 8;
constexpr int DAMAGE_TW = 640 / DAMAGE_TILE_W;
constexpr int DAMAGE_TH = 480 / DAMAGE_TILE_H;
// At most every other tile of a row starts a run, and a run is one rectangle.
constexpr int DAMAGE_MAX_RECTS = (DAMAGE_TW + 1) / 2 * DAMAGE_TH;

struct Damage {
    bool all;                             // everything
    bool any;                             // some tile is marked
    uint8_t tile[DAMAGE_TH][DAMAGE_TW];   // 1 where something changed
};

void damage_clear(Damage& d);
// Pixels x0..x1, y0..y1 (inclusive), clipped to a 640x480 screen.
void damage_area(Damage& d, int x0, int y0, int x1, int y1);
// Marks pixel (x, y) if it changed; no branch, for the drawing loops.
inline void damage_pixel(Damage& d, int x, int y, bool changed = true) {
    d.tile[unsigned(y) / DAMAGE_TILE_H][unsigned(x) / DAMAGE_TILE_W] |= uint8_t(changed);
    d.any |= changed;
}
// Adds what a presented frame says changed.
void damage_frame(Damage& d, const PlatFrame& f);
// The marked tiles of a w x h screen as rectangles (runs of tiles in a row,
// joined with the runs of the rows below that span the same columns),
// clipped to the screen; out holds DAMAGE_MAX_RECTS. Returns how many.
int damage_rects(const Damage& d, int w, int h, PlatRect* out);
