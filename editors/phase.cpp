/*
 * Shows a trace's phase on the panel, after taking a typed one if asked, and repeats the entry
 * while it exceeds 359.
 */
#include <cstdlib>

#include "input/F_SOURIS.h"
#include "model/globals.h"
#include "editors/editeurs.h"
#include "editors/saisie.h"
#include "gfx/graphics.h"
#include "model/oscillations.h"
#include "text/format.h"

void Aff_Ent_phase(int onde, int ent) {
    int y = 85 + 81 * onde;
    Cache_souris();
    setcolor(1);
    settextstyle(2, 0, 4);
    setfillstyle(1, 0);
    bar(462, y, 480, y + 10);
    if (ent != 0) {
        setcolor(1);
        do {
            Saisie_chiffres(y);
            // Needs no lower bound: only digits are kept, and Enter alone gives 0.
            phase[onde] = std::atoi(chaine);
        } while (phase[onde] > 359);
        bar(462, y, 480, y + 10);
        t = -1.0;
    }
    format_to(chaine, sizeof chaine, "P%1d=%3d", onde + 1, phase[onde]);
    outtextxy(445, y, chaine);
    C_pulsation();
    Montre_souris();
}
