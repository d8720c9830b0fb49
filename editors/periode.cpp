// The period slider under each trace strip (track y P from x 15, one pixel a
// time step) and its read-out on the panel.

#include "input/F_SOURIS.h"
#include "model/globals.h"
#include "editors/editeurs.h"
#include "editors/glisse.h"
#include "gfx/graphics.h"
#include "model/oscillations.h"
#include "text/format.h"

namespace {

void passe_periode(int onde, int ent) {
    int P = 118 + 81 * onde;
    Cache_souris();
    setcolor(0);
    line(periode[onde] + 16, P - 2, periode[onde] + 16, P + 2);
    // Undoes the track's offset: the pointer's range 20..415 gives 5..400, the same bounds as the
    // typed entry. A pointer at 115 gives 100.
    if (ent == 0) periode[onde] = SOURIS.x - 15;
    setcolor(onde + 2);
    moveto(15, P);
    linerel(periode[onde] + 1, 0);
    setcolor(0);
    // Continues from where linerel stopped and blanks the rest of the track, which a shorter
    // period uncovers.
    lineto(415, P);
    setcolor(1);
    // The end mark is redrawn because erasing the tick of a period of 400 also wipes column 416.
    line(416, P - 2, 416, P + 2);
    line(periode[onde] + 16, P - 2, periode[onde] + 16, P + 2);
    setfillstyle(1, 0);
    bar(462, P - 3, 480, P + 3);
    setcolor(1);
    settextstyle(2, 0, 4);
    format_to(chaine, sizeof chaine, "%3d", periode[onde]);
    outtextxy(463, P - 6, chaine);
    Montre_souris();
    Pos_b_souris();
}

}  // namespace

void Aff_Ent_periode(int onde, int ent) {
    int P = 118 + 81 * onde;
    Glisse(onde, ent, 20, 415, P + 6, P + 6, passe_periode);
}

void Ent_clavier_peri(int onde) {
    int P = 118 + 81 * onde;
    Cache_souris();
    setfillstyle(1, 0);
    // Clears the old tick while its place is still known, since typing overwrites periode.
    bar(15, P - 2, 415, P + 2);
    Ent_chiffre(P - 6, 5, 400, &periode[onde]);
    Aff_Ent_periode(onde, 1);
    t = -1.0;
    C_pulsation();
    Montre_souris();
}
