/*
 * Takes the program from the mouse test through the title screen to the main screen, and ends it.
 * Demarrage opens graphics twice, in mode 1 for the title and mode 2 for the main screen, sets the
 * default oscillations, then hands over to the command loop. Quitter undoes this, whether called
 * from the loop or through the polling hook.
 */
#include "control/demarrage.h"

#include <cstdio>
#include <cstdlib>

#include "input/F_SOURIS.h"
#include "control/boucle.h"
#include "model/globals.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "input/poll.h"
#include "model/oscillations.h"
#include "platform/platform.h"
#include "screen/ecran.h"
#include "sound/sound.h"
#include "title/titre.h"
#include "text/format.h"

namespace {

// A failure of the graphics layer ends the program with a message and exit
// code 1: nothing can be shown without it.
[[noreturn]] void graphics_failure(const char* what) {
    format_out(stderr, "sinostra: graphics failure: %s\n", what);
    std::exit(1);
}

// initgraph reports failure by making driver negative, which is why it is passed by address.
void open_graphics(int mode) {
    int driver = 9;
    initgraph(&driver, &mode, "");
    if (driver < 0) graphics_failure("cannot open the display");
}

// The title screen stays until the right button or a key.
void wait_on_title() {
    for (;;) {
        Pos_b_souris();
        if (SOURIS.bd != 0) return;
        if (kbhit()) return;
    }
}

}  // namespace

void Demarrage() {
    // Set before the first poll, so a request to quit is honoured on the title screen too.
    polls.on_quit = Quitter;
    if (!Test_init_souris()) {
        std::puts("Pas de souris !");
        std::exit(1);
    }
    Cache_souris();
    if (registerbgidriver(EGAVGA_driver) < 0) graphics_failure("the display driver is unusable");
    if (registerbgifont(triplex_font) < 0) graphics_failure("the triplex font is unusable");
    if (registerbgifont(small_font) < 0) graphics_failure("the small font is unusable");
    open_graphics(1);
    Aff_pre_QUOREL();
    wait_on_title();
    while (kbhit()) getch();
    closegraph();
    open_graphics(2);
    setactivepage(0);
    cleardevice();
    setvisualpage(0);
    for (int onde = 0; onde < 3; onde++) periode[onde] = 100;
    for (int onde = 0; onde < 3; onde++) phase[onde] = 0;
    for (int onde = 0; onde < 3; onde++) maxi[onde] = 30;
    // C_pulsation comes after the parameters are set and before Aff_ecran draws with them.
    C_pulsation();
    Aff_ecran();
    snd_screen(true);
    // On a 640 by 480 screen these limits keep the pointer's position 10 columns from the right
    // edge and 16 rows from the bottom.
    Limit_X_souris(0, 629);
    Limit_Y_souris(0, 463);
    Montre_souris();
    Boucle_commande();
}

void Quitter() {
    snd_screen(false);
    Cache_souris();
    closegraph();
    // The backend's end gives the exit code, so it is called last, once graphics are closed.
    std::exit(plat->end());
}
