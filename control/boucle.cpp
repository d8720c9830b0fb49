#include "control/boucle.h"

#include "F_SOURIS.h"
#include "control/globals.h"
#include "gfx/keyboard.h"
#include "screen/ecran.h"

void Boucle_commande() {
    for (;;) {
        Pos_b_souris();
        if (kbhit()) Changement_ecran();
    }
}
