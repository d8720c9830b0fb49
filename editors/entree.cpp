// Typed numbers: up to three digits in the panel's value column, Enter to end
// sooner; anything else shows as a dot and is not taken.
#include <cstdlib>
#include <cstring>

#include "editors/editeurs.h"
#include "editors/saisie.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "model/globals.h"

void Saisie_chiffres(int y) {
    bar(462, y, 480, y + 10);
    std::strcpy(chaine, "...");
    int x = 0;
    outtextxy(462, y, chaine);
    do {
        chaine[x] = char(getch());
        if (chaine[x] == 13) chaine[x] = 0;
        else if (chaine[x] < '0' || chaine[x] > '9') chaine[x] = '.';
        else x++;
        bar(462, y, 480, y + 10);
        outtextxy(462, y, chaine);
    } while (chaine[x] != 0);
}

void Ent_chiffre(int y, int mi, int ma, int* v) {
    setcolor(1);
    settextstyle(2, 0, 4);
    do {
        Saisie_chiffres(y);
        *v = std::atoi(chaine);
    } while (*v < mi || *v > ma);
}
