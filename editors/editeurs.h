#pragma once
// Setting the parameters: typed digits, the phase line, the amplitude and
// period sliders. Each edit restarts time at 0 (t = -1), leaving xs alone.

void Ent_chiffre(int y, int mi, int ma, int* v);  // typed until mi <= *v <= ma
void Aff_Ent_phase(int onde, int ent);    // ent 0 shows, 1 takes a typed phase
void Aff_Ent_maxi(int onde, int ent);     // ent 0 drags, 1 shows
void Ent_clavier_maxi(int onde);
void Aff_Ent_periode(int onde, int ent);  // ent 0 drags, 1 shows
void Ent_clavier_peri(int onde);
