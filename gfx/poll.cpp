#include "gfx/poll.h"

#include <cstdlib>

#include "gfx/graphics.h"
#include "gfx/keyboard.h"
#include "gfx/mouse.h"
#include "platform/platform.h"

PollState polls;
const Platform* plat;

void poll_reset() { polls = PollState{}; }

void gfx_poll(int want) {
    bool drew = gfx.dirty || ms.moved;
    if (drew && gfx.w > 0) {
        PlatFrame f{gfx.w, gfx.h, gfx.page[gfx.visual], gfx.rgb, ms_visible(), ms.x, ms.y};
        plat->present(f);
    }
    gfx.dirty = ms.moved = false;
    int flags = want;
    if (!drew && ms.qlen == 0 && !kbd_waiting()) flags |= PLAT_IDLE;
    plat->poll(flags);
    if (polls.quit) {
        polls.quit = false;
        if (polls.on_quit) polls.on_quit();
        std::exit(0);
    }
}

void ev_quit() { polls.quit = true; }
