#pragma once
// The main screen and the switch between the two views of its upper area.

void Aff_ecran();                 // the whole main screen, once
void Aff_reperes_para();          // axes, panel labels and values, over what is there
void trace_rep(int x, int y, int lg, int h, int potar);  // one pair of axes with arrow heads
void Changement_ecran();          // toggles zoom: three traces or the enlarged phasor diagram
