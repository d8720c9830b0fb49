// The title screen: drawn on the hidden page 1 while the blank page 0 is
// shown, then shown whole.
#include "title/titre.h"

#include "gfx/graphics.h"
#include "model/globals.h"

namespace {

// The research group, the maker's full name and its address.
constexpr const char* GROUPE[3] = {"LABORATOIRE DE DIDACTIQUE", "DES SCIENCES PHYSIQUES", "EQUIPE ONDES ET VIBRATIONS"};
constexpr const char* NOM[2] = {"QUALITE, USAGES ET OUTILS DE RECHERCHE", "POUR L'ENSEIGNEMENT EN LYCEE"};
constexpr const char* ADRESSE[2] = {"Batiment C, allee des Oscillateurs", "99000 SAINT-PENDULE"};

// The figure's chart scale: 279 pixels for 76 units, in 16-bit integers
// with the product first and a truncating division.
int echelle_haut(int v) { return 280 - v * 279 / 76; }
// One tenth of the upper scale, measured up from base: 40 gives 40 * 279 / 760 = 14, so y = 236
// for a base of 250.
int echelle_bas(int base, int a) { return base - a * 279 / 760; }

// Covers the page with 35 rows of 64 letters, 10 pixels apart, as a background. The words run on
// from one row to the next and start again when the string is used up.
void fond_lettres() {
    const char spe[] =
        "BOTANIQUEMINERALOGIEANTHROPOLOGIEGEOMETRIEINFORMATIQUEELECTRONIQUEOPHTALMOLOGIEARITHMETIQUEBIOLOGIEPHYSIQUE"
        "ASTRONOMIEMEDECINEBIOTECHNOLOGIEEDUCATIONINDUSTRIEMATHEMATIQUEMECANIQUEPHARMACIETHERMODYNAMIQUEALGEBRECHIMIE"
        "ZOOLOGIEINGENIERIEVULCANOLOGIEASTROPHYSIQUEELECTRICITEENERGIEINDUSTRIEARCHEOLOGIEONCOLOGIEPEDAGOGIEOPTIQUE"
        "GENETIQUEELECTROTECHNIQUE";
    // sizeof counts the terminator, so the last letter is at sizeof - 2.
    const int xx1 = int(sizeof spe) - 2;
    settextjustify(0, 2);
    settextstyle(2, 0, 5);
    setcolor(3);
    int xx = 0;
    // chaine is used as a string of one letter: the terminator is set once and the loop changes
    // only the first character.
    chaine[1] = 0;
    for (int y = 0; y <= 34; y++)
        for (int x = 0; x <= 63; x++) {
            chaine[0] = spe[xx];
            outtextxy(10 * x, 10 * y - 3, chaine);
            xx = xx == xx1 ? 0 : xx + 1;
        }
}

void figure() {
    const int logo[19] = {66, 69, 63, 54, 60, 49, 61, 74, 68, 63, 59, 76, 71, 66, 63, 56, 73, 69, 59};
    const int arro[10] = {40, 20, 10, 5, 0, 0, 5, 10, 20, 40};
    setfillstyle(1, 2);
    for (int i = 0; i <= 18; i++) bar(11 * i + 10, echelle_haut(logo[i]), 11 * i + 13, 122);
    setcolor(1);
    setfillstyle(1, 1);
    // These four posts stand on the same 11-pixel grid as the 19 bars above, in columns 5, 6, 12
    // and 13 (11 * 5 + 10 = 65). The three groups below fill the other columns: 0 to 4, 14 to 18
    // and 7 to 11.
    bar(65, 163, 68, 217);
    bar(76, 163, 79, 217);
    bar(142, 163, 145, 217);
    bar(153, 163, 156, 217);
    for (int k = 0; k <= 4; k++) {
        const int groupes[3][2] = {{11 * k + 10, 250}, {11 * k + 164, 250}, {11 * k + 87, 280}};
        for (const auto& g : groupes) {
            int x0 = g[0], base = g[1];
            // arro holds pairs, the left and right heights of each bar's slanted foot. For base
            // 250 the first bar ends at 236 on the left and 243 on the right; the last pair
            // mirrors it, so each group has a rounded end.
            int yl = echelle_bas(base, arro[2 * k]);
            int yr = echelle_bas(base, arro[2 * k + 1]);
            moveto(x0, yl);
            lineto(x0, 163);
            lineto(x0 + 3, 163);
            lineto(x0 + 3, yr);
            lineto(x0, yl);
            // The fill spreads until it meets colour 1, so the outline must be closed and drawn in
            // that colour first, or it would spill over the page. It covers the background letters
            // inside, which are in colour 3. The start point is inside the outline, which is only
            // four pixels wide.
            floodfill(x0 + 2, 165, 1);
        }
    }
}

void textes() {
    const char* nom = "QUOREL";
    setcolor(1);
    settextjustify(0, 1);
    settextstyle(1, 0, 6);
    chaine[1] = 0;
    // Each letter is placed on its own, 34 pixels apart from x = 11 to 181, so the spacing does
    // not depend on the font's widths.
    for (int i = 0; i <= 5; i++) {
        chaine[0] = nom[i];
        outtextxy(34 * i + 11, 135, chaine);
    }
    settextstyle(1, 0, 1);
    settextjustify(1, 1);
    // outtext moves the current position only for left-justified text. Centred lines leave it in
    // place, so each moverel goes straight down: y = 60, 110, 160 here, then 293, 311, 329 and 342
    // around x = 320.
    moveto(430, 60);
    outtext(GROUPE[0]);
    moverel(0, 50);
    outtext(GROUPE[1]);
    moverel(0, 50);
    outtext(GROUPE[2]);
    settextstyle(2, 0, 6);
    moveto(320, 293);
    outtext(NOM[0]);
    moverel(0, 18);
    outtext(NOM[1]);
    moverel(0, 18);
    settextstyle(2, 0, 5);
    outtext(ADRESSE[0]);
    moverel(0, 13);
    outtext(ADRESSE[1]);
    // Puts back left and top justification, the graphics library's default, for whatever is drawn
    // next.
    settextjustify(0, 2);
}

}  // namespace

// The active page is chosen before cleardevice, which clears that page and not the one on view.
// The letters go first because the figure and the texts are drawn over them. The palette is set
// just before the pages are switched, so that the picture appears at once in its final colours;
// components go from 0 to 63, which makes colour 0 a white background and colour 1 black.
void Aff_pre_QUOREL() {
    setactivepage(1);
    setvisualpage(0);
    cleardevice();
    fond_lettres();
    figure();
    textes();
    setrgbpalette(0, 63, 63, 63);
    setrgbpalette(1, 0, 0, 0);
    setrgbpalette(2, 50, 50, 63);
    setrgbpalette(3, 55, 55, 63);
    setvisualpage(1);
}
