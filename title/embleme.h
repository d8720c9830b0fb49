#pragma once
// The maker's emblem: bars above and below a row of six letters.

void Aff_QUOREL(int x, int y);    // (x, y): the left end of its bottom line
