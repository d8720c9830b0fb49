#include "input/mouse.h"

#include <cstring>

#include "input/poll.h"
#include "platform/platform.h"

MouseDriver ms;

namespace {

constexpr int MS_DRAWING = -2;    // hidden this deep, the program is inside an action's drawing

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The cursor follows the hand inside the ranges.
void follow() {
    int nx = clampi(ms.hand_x, ms.xmin, ms.xmax);
    int ny = clampi(ms.hand_y, ms.ymin, ms.ymax);
    if (nx != ms.x || ny != ms.y) {
        ms.x = nx;
        ms.y = ny;
        if (ms_visible()) ms.moved = true;
    }
}

// A range change may move the cursor inside it; the hand's pointer is put
// where the cursor is, so that it goes on from there.
void set_range(int& lo, int& hi, int a, int b, int limit) {
    if (a > b) { int t = a; a = b; b = t; }
    lo = clampi(a, 0, limit - 1);
    hi = clampi(b, 0, limit - 1);
    ms.hand_x = clampi(ms.x, ms.xmin, ms.xmax);
    ms.hand_y = clampi(ms.y, ms.ymin, ms.ymax);
    follow();
    if (plat) plat->warp(ms.x, ms.y);
}

void status(MouseRegs& r) {
    poll_input();
    int x = ms.x, y = ms.y;
    uint16_t buttons = ms.held;
    if (ms.shown > MS_DRAWING) {
        if (ms.qlen > 0) {
            const MouseChange& c = ms.queue[ms.qhead];
            ms.qhead = (ms.qhead + 1) % MS_QUEUE;
            ms.qlen--;
            uint16_t bit = uint16_t(1u << c.button);
            if (c.down) ms.buttons |= bit;
            else ms.buttons &= uint16_t(~bit);
            x = clampi(c.x, ms.xmin, ms.xmax);
            y = clampi(c.y, ms.ymin, ms.ymax);
            polls.quiet = -1;  // the program is answering it: the next two polls are not idle
        }
        buttons = ms.buttons;
    }
    r.bx = buttons;
    r.cx = uint16_t(x);
    r.dx = uint16_t(y);
}

}  // namespace

void ms_reset_all() { std::memset(&ms, 0, sizeof ms); }

void ms_mode_changed(int w, int h) {
    ms.w = w;
    ms.h = h;
    ms.xmin = ms.ymin = 0;
    ms.xmax = w - 1;
    ms.ymax = h - 1;
    ms.hand_x = clampi(ms.hand_x, 0, w - 1);
    ms.hand_y = clampi(ms.hand_y, 0, h - 1);
    follow();
    ms.moved = true;
    ms_not_read();  // their places were on the screen before
}

void ms_not_read() {
    ms.qlen = 0;
    ms.buttons = ms.held;
}

bool ms_visible() { return ms.present && ms.shown >= 0 && ms.w > 0; }

void mouse_service(MouseRegs& r) {
    switch (r.ax) {
    case 0:
        ms.present = plat && plat->pointer();
        ms.shown = 0;
        ms.buttons = ms.held = 0;
        ms.qlen = 0;
        if (ms.w == 0) ms_mode_changed(640, 200);  // text mode's virtual screen
        ms.hand_x = ms.w / 2;
        ms.hand_y = ms.h / 2;
        follow();
        r.ax = ms.present ? 0xFFFF : 0;
        r.bx = ms.present ? 3 : 0;
        break;
    case 1:
        if (ms.shown < 0 && ++ms.shown == 0) ms.moved = true;
        break;
    case 2:
        if (ms.shown-- == 0) ms.moved = true;
        break;
    case 3:
        status(r);
        break;
    case 7:
        set_range(ms.xmin, ms.xmax, int16_t(r.cx), int16_t(r.dx), ms.w);
        break;
    case 8:
        set_range(ms.ymin, ms.ymax, int16_t(r.cx), int16_t(r.dx), ms.h);
        break;
    default:
        break;
    }
}

void ev_pointer(int x, int y) {
    ms.hand_x = x;
    ms.hand_y = y;
    follow();
}

void ev_button(int button, bool down) {
    if (button < 0 || button > 2) return;
    uint16_t bit = uint16_t(1u << button);
    if (bool(ms.held & bit) == down) return;
    if (down) ms.held |= bit;
    else ms.held &= uint16_t(~bit);
    if (ms.qlen == MS_QUEUE) return;  // a flood of clicks: the oldest are kept
    ms.queue[(ms.qhead + ms.qlen) % MS_QUEUE] = MouseChange{uint8_t(button), down, int16_t(ms.x), int16_t(ms.y)};
    ms.qlen++;
}
