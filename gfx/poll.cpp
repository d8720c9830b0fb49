#include "gfx/poll.h"

#include <cstdlib>

#include "gfx/graphics.h"
#include "gfx/keyboard.h"
#include "gfx/mouse.h"
#include "platform/platform.h"

PollState polls;
const Platform* plat;

void poll_reset() { polls = PollState{}; }

namespace {

// Hands the backend the picture if it changed; true if it did.
bool present_changes() {
    bool drew = gfx.dirty || ms.moved;
    if (drew && gfx.w > 0) {
        PlatFrame f{gfx.w, gfx.h, gfx.page[gfx.visual], gfx.rgb, ms_visible(), ms.x, ms.y};
        plat->present(f);
    }
    gfx.dirty = ms.moved = false;
    return drew;
}

}  // namespace

void gfx_sleep_until(uint64_t us) {
    present_changes();
    plat->sleep_until(us);
}

void gfx_poll(int want) {
    // A loop that draws polls more than once between drawings (the run reads
    // the mouse, then the keyboard), and a program that has just taken a key
    // or a click polls before it draws its answer: it is idle only after two
    // polls with nothing drawn and no input taken.
    polls.quiet = present_changes() ? 0 : polls.quiet < 2 ? polls.quiet + 1 : 2;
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
