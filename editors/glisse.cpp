/*
 * Runs a slider's pass, again while the left button is down, with the pointer's limits set before
 * and restored after.
 */
#include "editors/glisse.h"

#include "input/F_SOURIS.h"
#include "model/globals.h"
#include "model/oscillations.h"

void Glisse(int onde, int ent, int xmin, int xmax, int ymin, int ymax, void (*passe)(int onde, int ent)) {
    if (ent != 0) Cache_souris();
    if (ent == 0) {
        Limit_X_souris(xmin, xmax);
        Limit_Y_souris(ymin, ymax);
    }
    // Tested after the pass, so display mode draws once even with the button up.
    do passe(onde, ent);
    while (SOURIS.bg != 0);
    if (ent == 0) {
        Limit_X_souris(0, 629);
        Limit_Y_souris(0, 463);
        t = -1.0;
    }
    C_pulsation();
    if (ent != 0) Montre_souris();
}
