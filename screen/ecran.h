#pragma once
// The main screen and the switch between its two views.

void Aff_ecran();                 // the whole main screen
void Changement_ecran();          // toggles the upper area's view
