/*
 * Replaces the last step's vector chains with this step's: dessine draws the new one, erases the
 * old in colour 0, restores the axis and draws the new one again over what the erasing cut.
 */
#include "model/phaseur.h"

#include "gfx/graphics.h"
#include "model/globals.h"

namespace {

struct Diagramme {
    int ox, oy;                   // origin
    bool agrandi;                 // components scaled by 7/5
};

constexpr Diagramme PETIT = {530, 382, false};
constexpr Diagramme GRAND = {215, 159, true};

int echelle(const Diagramme& d, int c) { return d.agrandi ? (7 * c) / 5 : c; }

// The chain of three vectors from the origin, then the resultant back to it.
void chaine_vecteurs(const Diagramme& d, const int v[3][2], bool garde) {
    moveto(d.ox, d.oy);
    for (int onde = 0; onde < 3; onde++) {
        setcolor(2 + onde);
        linerel(echelle(d, v[onde][0]), echelle(d, -v[onde][1]));
        if (garde) {
            vect_an[onde][0] = vect[onde][0];
            vect_an[onde][1] = vect[onde][1];
        }
    }
    setcolor(5);
    lineto(d.ox, d.oy);
}

void axe(const Diagramme& d) {
    setcolor(1);
    if (d.agrandi) {
        line(80, 159, 350, 159);
        moveto(215, 155);
        linerel(0, 8);
    } else {
        line(426, 382, 634, 382);
        line(530, 380, 530, 384);
    }
}

void dessine(const Diagramme& d, bool garde) {
    chaine_vecteurs(d, vect, false);
    setcolor(0);
    // Starts at the origin, where the chain's closing lineto left the pen.
    for (int onde = 0; onde < 3; onde++) linerel(echelle(d, vect_an[onde][0]), echelle(d, -vect_an[onde][1]));
    lineto(d.ox, d.oy);
    axe(d);
    chaine_vecteurs(d, vect, garde);
}

}  // namespace

void Trace_phaseurs() {
    // In the enlarged view the small diagram must not save vect_an, which the large one still
    // needs to erase with.
    dessine(PETIT, zoom == 0);
    if (zoom == 1) dessine(GRAND, true);
}
