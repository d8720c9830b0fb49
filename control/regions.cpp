/*
 * Sends a left press on the three-trace view to the editor of the parameter under the cursor; with
 * zoom on, nothing here responds. It uses SOURIS as last read, so Pos_b_souris must come first.
 * The zones of successive oscillations start 81 rows apart.
 */
#include "control/regions.h"

#include "control/globals.h"
#include "editors/editeurs.h"

void Regions_parametres() {
    if (zoom == 0 && SOURIS.x > 20 && SOURIS.x < 416 && SOURIS.bg != 0) {
        if (SOURIS.y > 92 && SOURIS.y < 145) Aff_Ent_periode(0, 0);
        if (SOURIS.y > 173 && SOURIS.y < 226) Aff_Ent_periode(1, 0);
        if (SOURIS.y > 254 && SOURIS.y < 308) Aff_Ent_periode(2, 0);
    }
    if (zoom == 0 && SOURIS.x > 420 && SOURIS.x < 445 && SOURIS.bg != 0) {
        if (SOURIS.y > 47 && SOURIS.y < 79) Aff_Ent_maxi(0, 0);
        if (SOURIS.y > 128 && SOURIS.y < 160) Aff_Ent_maxi(1, 0);
        if (SOURIS.y > 209 && SOURIS.y < 241) Aff_Ent_maxi(2, 0);
    }
    if (zoom == 0 && SOURIS.x > 445 && SOURIS.x < 480 && SOURIS.bg != 0) {
        if (SOURIS.y > 85 && SOURIS.y < 95) Aff_Ent_phase(0, 1);
        if (SOURIS.y > 166 && SOURIS.y < 176) Aff_Ent_phase(1, 1);
        if (SOURIS.y > 247 && SOURIS.y < 257) Aff_Ent_phase(2, 1);
        // Bounds are exclusive, so row 112 belongs to neither the maxi nor the peri zone. A press
        // at x = 460, y = 186 lies between 181 and 193 and calls Ent_clavier_maxi(1).
        if (SOURIS.y > 100 && SOURIS.y < 112) Ent_clavier_maxi(0);
        if (SOURIS.y > 181 && SOURIS.y < 193) Ent_clavier_maxi(1);
        if (SOURIS.y > 262 && SOURIS.y < 274) Ent_clavier_maxi(2);
        if (SOURIS.y > 112 && SOURIS.y < 124) Ent_clavier_peri(0);
        if (SOURIS.y > 193 && SOURIS.y < 205) Ent_clavier_peri(1);
        if (SOURIS.y > 274 && SOURIS.y < 286) Ent_clavier_peri(2);
    }
}
