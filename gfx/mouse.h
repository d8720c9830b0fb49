#pragma once
// The mouse service: what a PC mouse driver did for the program. It keeps the
// cursor position in pixels of the current mode, the ranges, the show/hide
// nesting and the queue of button transitions, fed by the backend's ev_*
// calls. It shows its cursor over the presented picture only (gfx/cursor.h).
#include <cstdint>

// The register block of one service call: the function number in ax, the
// arguments and results in bx, cx, dx.
struct MouseRegs {
    uint16_t ax, bx, cx, dx;
};

// Functions: 0 reset and status (ax = 0xFFFF and bx = 3 buttons when a pointer
// is there, ax = 0 if not), 1 show, 2 hide, 3 position and buttons (bx button
// word: bit 0 left, bit 1 right, bit 2 middle; cx x; dx y), 7 x range (cx..dx),
// 8 y range (cx..dx). Other numbers do nothing.
void mouse_service(MouseRegs& r);

constexpr int MS_QUEUE = 64;      // button transitions waiting to be read

struct MouseDriver {
    bool present;                 // reset found a pointer
    int w, h;                     // current mode's screen
    int xmin, xmax, ymin, ymax;   // ranges, inclusive
    int hand_x, hand_y;           // where the hand's pointer is, unclamped
    int x, y;                     // the cursor, always inside the ranges
    int shown;                    // 0 visible, below 0 hidden (one step a hide)
    uint16_t buttons;             // the button word as last read
    uint16_t held;                // the buttons as the backend last said
    uint8_t queue[MS_QUEUE];      // pending transitions: button | down << 2
    int qhead, qlen;
    bool moved;                   // the cursor's picture changed since it was presented
};
extern MouseDriver ms;

void ms_reset_all();              // program-load state
void ms_mode_changed(int w, int h);  // a mode was opened: ranges to the whole screen
bool ms_visible();
