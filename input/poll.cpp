#include "input/poll.h"

#include <cstdlib>

#include "gfx/cursor.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/platform.h"

PollState polls;
const Platform* plat;

namespace {

const PollHooks* hooks;

}  // namespace

void poll_hook(const PollHooks* h) { hooks = h; }

void poll_reset() { polls = PollState{}; }

namespace {

void mark_cursor(bool shown, int x, int y) {
    if (shown) damage_area(gfx.changed, x, y, x + CURSOR_W - 1, y + CURSOR_H - 1);
}

// Hands the backend the picture if it changed, with where it changed (the
// cursor's old and new boxes too); true if it did.
bool present_changes() {
    bool drew = (hooks && hooks->update()) || gfx.dirty || ms.moved;
    if (drew && gfx.w > 0) {
        bool shown = ms_visible();
        if (ms.moved) {
            mark_cursor(polls.cursor_shown, polls.cursor_x, polls.cursor_y);
            mark_cursor(shown, ms.x, ms.y);
        }
        PlatFrame f{gfx.w, gfx.h, gfx.page[gfx.visual], gfx.rgb, shown, ms.x, ms.y, gfx.changed.all, 0, polls.rects};
        f.nlayers = hooks ? hooks->layers(polls.layers) : 0;
        f.layers = polls.layers;
        if (!f.all) f.nrects = damage_rects(gfx.changed, gfx.w, gfx.h, polls.rects);
        plat->present(f);
        polls.cursor_shown = shown;
        polls.cursor_x = ms.x;
        polls.cursor_y = ms.y;
    }
    if (drew) damage_clear(gfx.changed);
    gfx.dirty = ms.moved = false;
    return drew;
}

}  // namespace

void poll_sleep_until(uint64_t us) {
    present_changes();
    if (hooks) hooks->poll();
    plat->sleep_until(us);
}

void poll_input(int want) {
    // A loop that draws polls more than once between drawings (the run reads
    // the mouse, then the keyboard), and a program that has just taken a key
    // or a click polls before it draws its answer: it is idle only after two
    // polls with nothing drawn and no input taken.
    polls.quiet = present_changes() ? 0 : polls.quiet < 2 ? polls.quiet + 1 : 2;
    if (hooks) hooks->poll();
    int flags = want;
    if (polls.quiet == 2 && ms.qlen == 0 && !kbd_waiting()) flags |= PLAT_IDLE;
    plat->poll(flags);
    if (want & PLAT_WANT_KEY) ms_not_read();
    if (polls.quit) {
        polls.quit = false;
        if (polls.on_quit) polls.on_quit();
        std::exit(0);
    }
}

void ev_quit() { polls.quit = true; }
