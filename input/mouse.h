#pragma once
// The mouse service: what a PC mouse driver did for the program. It keeps the
// cursor position in pixels of the current mode, the ranges, the show/hide
// nesting and the queue of button transitions, fed by the backend's input
// (program_input). It shows its cursor over the presented picture only (gfx/cursor.h).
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

// Button changes. A change the backend reports waits in a queue, with the
// place where the cursor was then, until the program reads the mouse:
// - a status read takes the oldest change and reports the buttons after it
//   with that place (clamped to the ranges as they are now), so that a quick
//   click between two reads is seen down, then up, where it was made; with
//   no change waiting it reports the buttons held and the cursor;
// - a read made while the cursor is hidden by more than one hide (in the
//   middle of an action's drawing, as the sliders' redraws are) reports the
//   buttons held and the cursor, and leaves the changes to the code that
//   waits for them;
// - a poll at which the program waits for a typed key does not read the
//   mouse, nor does the opening of a mode: the changes made before and not
//   read yet, and those made during it, are dropped (ms_not_read), and the
//   buttons read as held.
constexpr int MS_QUEUE = 64;      // button changes waiting to be read

struct MouseChange {
    uint8_t button;               // 0 left, 1 right, 2 middle
    bool down;
    int16_t x, y;                 // the cursor when it was made
};

struct MouseDriver {
    bool present;                 // reset found a pointer
    int w, h;                     // current mode's screen
    int xmin, xmax, ymin, ymax;   // ranges, inclusive
    int hand_x, hand_y;           // where the hand's pointer is, unclamped
    int x, y;                     // the cursor, always inside the ranges
    int shown;                    // 0 visible, below 0 hidden (one step a hide)
    uint16_t buttons;             // the button word with the changes read so far
    uint16_t held;                // the buttons as the backend last said
    MouseChange queue[MS_QUEUE];  // changes not read yet, oldest first
    int qhead, qlen;
    bool moved;                   // the cursor's picture changed since it was presented
};
extern MouseDriver ms;

void ms_reset_all();              // program-load state
void ms_mode_changed(int w, int h);  // a mode was opened: ranges to the whole screen
bool ms_visible();
void ms_not_read();               // the program did not read the mouse: waiting changes go
