#include "screen/ecran.h"

#include "gfx/keyboard.h"

void Aff_ecran() {}

void Changement_ecran() {
    while (kbhit()) getch();
}
