#include "control/demarrage.h"

#include <cstdio>
#include <cstdlib>

#include "F_SOURIS.h"
#include "control/boucle.h"
#include "control/globals.h"
#include "gfx/graphics.h"
#include "gfx/keyboard.h"
#include "gfx/poll.h"
#include "model/oscillations.h"
#include "platform/platform.h"
#include "screen/ecran.h"
#include "sound/sound.h"
#include "title/titre.h"

namespace {

// A failure of the graphics layer ends the program with a message and exit
// code 1: nothing can be shown without it.
[[noreturn]] void echec_graphique(const char* quoi) {
    std::fprintf(stderr, "sinostra: graphics failure: %s\n", quoi);
    std::exit(1);
}

void ouvre_mode(int mode) {
    int adaptateur = 9;
    initgraph(&adaptateur, &mode, "");
    if (adaptateur < 0) echec_graphique("cannot open the display");
}

// The title screen stays until the right button or a key.
void attente_titre() {
    for (;;) {
        Pos_b_souris();
        if (SOURIS.bd != 0) return;
        if (kbhit()) return;
    }
}

}  // namespace

void Demarrage() {
    polls.on_quit = Quitter;
    if (!Test_init_souris()) {
        std::puts("Pas de souris !");
        std::exit(1);
    }
    Cache_souris();
    if (registerbgidriver(EGAVGA_driver) < 0) echec_graphique("the display driver is unusable");
    if (registerbgifont(triplex_font) < 0) echec_graphique("the triplex font is unusable");
    if (registerbgifont(small_font) < 0) echec_graphique("the small font is unusable");
    ouvre_mode(1);
    Aff_pre_QUOREL();
    attente_titre();
    while (kbhit()) getch();
    closegraph();
    ouvre_mode(2);
    setactivepage(0);
    cleardevice();
    setvisualpage(0);
    for (int onde = 0; onde < 3; onde++) periode[onde] = 100;
    for (int onde = 0; onde < 3; onde++) phase[onde] = 0;
    for (int onde = 0; onde < 3; onde++) maxi[onde] = 30;
    C_pulsation();
    Aff_ecran();
    snd_screen(true);
    Limit_X_souris(0, 629);
    Limit_Y_souris(0, 463);
    Montre_souris();
    Boucle_commande();
}

void Quitter() {
    snd_screen(false);
    Cache_souris();
    closegraph();
    std::exit(plat->end());
}
