// The amplitude slider right of each trace strip (x 425..429, its base on the
// strip's axis) and its read-out on the panel.

#include "input/F_SOURIS.h"
#include "model/globals.h"
#include "editors/editeurs.h"
#include "editors/glisse.h"
#include "gfx/graphics.h"
#include "model/oscillations.h"
#include "text/format.h"

namespace {

// The tick is erased at the old maxi before a drag replaces it; in the other order the old tick
// would stay on screen.
void passe_maxi(int onde, int ent) {
    int Y = 78 + 81 * onde;
    Cache_souris();
    setcolor(0);
    line(425, Y - maxi[onde], 429, Y - maxi[onde]);
    // Glisse keeps the pointer between Y - 30 and Y, so this gives 0..30: for onde 1, Y is 159 and
    // a pointer at 139 gives 20.
    if (ent == 0) maxi[onde] = Y - SOURIS.y;
    if (maxi[onde] != 0) {
        setcolor(onde + 2);
        line(425, Y, 429, Y);
        line(427, Y, 427, Y - maxi[onde]);
        setcolor(0);
        // Blanks the stem above the new tip, left over when the amplitude shrinks.
        line(427, Y - maxi[onde], 427, Y - 30);
        setcolor(onde + 2);
        line(425, Y - maxi[onde], 429, Y - maxi[onde]);
    } else {
        setcolor(0);
        line(427, Y, 427, Y - 30);
        setcolor(1);
        line(425, Y, 429, Y);
    }
    setfillstyle(1, 0);
    bar(462, Y + 25, 480, Y + 35);
    settextstyle(2, 0, 4);
    format_to(chaine, sizeof chaine, "%3d", maxi[onde]);
    setcolor(1);
    outtextxy(462, Y + 23, chaine);
    Montre_souris();
    Pos_b_souris();
}

}  // namespace

void Aff_Ent_maxi(int onde, int ent) {
    int Y = 78 + 81 * onde;
    Glisse(onde, ent, 434, 434, Y - 30, Y, passe_maxi);
}

void Ent_clavier_maxi(int onde) {
    int Y = 78 + 81 * onde;
    Cache_souris();
    setfillstyle(1, 0);
    // The whole track is cleared first because Ent_chiffre overwrites maxi, and passe_maxi could
    // then no longer find the old tick.
    bar(425, Y - 30, 429, Y);
    setcolor(1);
    moveto(425, Y);
    linerel(4, 0);
    Ent_chiffre(Y + 23, 0, 30, &maxi[onde]);
    Aff_Ent_maxi(onde, 1);
    t = -1.0;
    C_pulsation();
    Montre_souris();
}
