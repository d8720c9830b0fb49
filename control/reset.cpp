/*
 * Puts the model's globals back to zero or their defaults, then has each service reset its own
 * state. main calls it at start and before a lesson is replayed.
 */
#include "control/reset.h"

#include <cstring>

#include "extras/extras.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/poll.h"
#include "model/globals.h"
#include "model/history.h"

void reset_globals() {
    std::memset(maxi, 0, sizeof maxi);
    std::memset(periode, 0, sizeof periode);
    std::memset(phase, 0, sizeof phase);
    std::memset(pulsa, 0, sizeof pulsa);
    std::memset(phase_rad, 0, sizeof phase_rad);
    t = 0.0;
    xs = 0;
    zoom = 0;
    std::memset(pix_mem, 0, sizeof pix_mem);
    std::memset(vect, 0, sizeof vect);
    std::memset(vect_an, 0, sizeof vect_an);
    std::memset(chaine, 0, sizeof chaine);
    SOURIS = SM{};
    // This drops any speed asked for on the command line, so main sets it again after a restart.
    vitesse = VITESSE_DEFAUT;
    gfx_reset();
    ms_reset_all();
    kbd_reset();
    poll_reset();
    history_reset();
    extras_reset();
}
