/*
 * Matches a left press against the sliders and panel lines of the three-trace view and starts the
 * editor for the oscillation hit. With zoom on, it does nothing.
 */
#include "control/regions.h"

#include "editors/editeurs.h"
#include "model/globals.h"
#include "screen/geometry.h"

void Regions_parametres() {
    // The first slider's x range stands for all three, so they must share one column; the y ranges
    // then pick the oscillation.
    if (zoom == 0 && region_has_x(PERIOD_SLIDERS[0], SOURIS.x) && SOURIS.bg != 0) {
        for (int onde = 0; onde < 3; onde++)
            if (region_has_y(PERIOD_SLIDERS[onde], SOURIS.y)) Aff_Ent_periode(onde, 0);
    }
    if (zoom == 0 && region_has_x(AMPLITUDE_SLIDERS[0], SOURIS.x) && SOURIS.bg != 0) {
        for (int onde = 0; onde < 3; onde++)
            if (region_has_y(AMPLITUDE_SLIDERS[onde], SOURIS.y)) Aff_Ent_maxi(onde, 0);
    }
    if (zoom == 0 && region_has_x(PANEL_REGIONS[0].hit, SOURIS.x) && SOURIS.bg != 0) {
        // Panel lines are stored three to a kind: the phase of the third oscillation is at
        // PANEL_PHASE * 3 + 2.
        for (int onde = 0; onde < 3; onde++)
            if (region_has_y(PANEL_REGIONS[PANEL_PHASE * 3 + onde].hit, SOURIS.y)) Aff_Ent_phase(onde, 1);
        for (int onde = 0; onde < 3; onde++)
            if (region_has_y(PANEL_REGIONS[PANEL_AMPLITUDE * 3 + onde].hit, SOURIS.y)) Ent_clavier_maxi(onde);
        for (int onde = 0; onde < 3; onde++)
            if (region_has_y(PANEL_REGIONS[PANEL_PERIOD * 3 + onde].hit, SOURIS.y)) Ent_clavier_peri(onde);
    }
}
