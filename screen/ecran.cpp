/*
 * Draws the main screen and switches its upper area between three traces and one larger axis.
 * Aff_ecran sets the palette that the later drawing relies on, then calls Aff_reperes_para, which
 * Changement_ecran reuses when it returns to the traces. The global zoom records which view is up;
 * Aff_ecran draws the zoom 0 view without setting it.
 */
#include "screen/ecran.h"

#include <cstring>

#include "input/F_SOURIS.h"
#include "model/globals.h"
#include "editors/editeurs.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "model/history.h"
#include "title/embleme.h"
#include "text/format.h"

void trace_rep(int x, int y, int lg, int h, int potar) {
    line(x - 5, y, x + lg + 5, y);
    line(x - 1, y - h - 4, x - 1, y + h + 4);
    line(x - 1, y - h - 4, x + 2, y - h + 1);
    line(x - 1, y - h - 4, x - 4, y - h + 1);
    line(x - 1, y + h + 4, x + 2, y + h - 1);
    line(x - 1, y + h + 4, x - 4, y + h - 1);
    line(x + lg + 5, y, x + lg + 2, y - 3);
    line(x + lg + 5, y, x + lg + 2, y + 3);
    // These marks have fixed columns that suit x = 15 and lg = 400; only y moves them.
    if (potar != 0) {
        line(14, y + 38, 14, y + 42);
        line(425, y - 31, 429, y - 31);
    }
}

void Aff_reperes_para() {
    settextstyle(2, 0, 4);
    setcolor(1);
    for (int x = 0; x < 3; x++) {
        // Gives rows 78, 159 and 240, which the trace_rep calls below repeat as literals.
        int y = 78 + 81 * x;
        format_to(chaine, sizeof chaine, "A%1d=", x + 1);
        outtextxy(445, y + 23, chaine);
        format_to(chaine, sizeof chaine, "T%1d=", x + 1);
        outtextxy(445, y + 34, chaine);
    }
    trace_rep(15, 78, 400, 32, 1);
    trace_rep(15, 159, 400, 32, 1);
    trace_rep(15, 240, 400, 32, 1);
    trace_rep(15, 382, 400, 92, 0);
    for (int x = 0; x < 3; x++) {
        Aff_Ent_periode(x, 1);
        Aff_Ent_maxi(x, 1);
        Aff_Ent_phase(x, 0);
    }
}

void Aff_ecran() {
    setactivepage(0);
    setvisualpage(0);
    cleardevice();
    // Colour 0 is the background, so the page turns light grey; colour 1 becomes black, for text
    // and axes.
    setpalette(0, 7);
    setpalette(15, 60);
    setpalette(1, 0);
    setpalette(2, 4);
    setpalette(3, 2);
    setpalette(4, 1);
    setpalette(5, 62);
    setcolor(1);
    settextstyle(1, 0, 4);
    std::strcpy(chaine, "SINOSTRA");
    outtextxy(320 - textwidth(chaine) / 2, 0, chaine);
    settextstyle(0, 0, 1);
    outtextxy(561, 241, "PAS<>PAS");
    outtextxy(561, 271, "CONTINUE");
    outtextxy(573, 211, "R-A-Z");
    outtextxy(565, 181, "QUITTER");
    outtextxy(485, 271, "t=");
    settextstyle(2, 0, 4);
    outtextxy(556, 135, "K.TERRAMBEAU");
    outtextxy(556, 145, "L.VORNIAC");
    settextstyle(2, 1, 4);
    outtextxy(625, 133, "1991");
    setcolor(4);
    // The four frames repeat BUTTON_REGIONS in screen/geometry.h, so both must move together.
    rectangle(555, 265, 629, 283);
    rectangle(555, 235, 629, 253);
    rectangle(555, 205, 629, 223);
    rectangle(555, 175, 629, 193);
    setcolor(15);
    rectangle(0, 0, 639, 479);
    setcolor(1);
    line(426, 382, 634, 382);
    line(530, 380, 530, 384);
    line(634, 382, 631, 379);
    line(634, 382, 631, 385);
    Aff_reperes_para();
    Aff_QUOREL(565, 130);
}

void Changement_ecran() {
    while (kbhit()) getch();
    Cache_souris();
    setfillstyle(1, 0);
    setcolor(1);
    // Stops one row above the resultant's axis tip, at 382 - 92 - 4 = 286, which therefore
    // survives the switch.
    bar(10, 32, 480, 285);
    history_blank_traces();
    if (zoom != 0) {
        zoom = 0;
        Aff_reperes_para();
    } else {
        zoom = 1;
        moveto(10, 159);
        linerel(410, 0);
        // Each linerel starts where the last ended: the head goes back through its tip at (420,
        // 159).
        linerel(-4, 4);
        linerel(4, -4);
        linerel(-4, -4);
        moveto(215, 155);
        linerel(0, 8);
    }
    Montre_souris();
}
