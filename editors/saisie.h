#pragma once
// One attempt of a typed entry at the value column of panel line y: the
// field cleared, three dots, then keys until Enter or the third digit.
// The text is left in chaine. Callers set the colour, font and fill.

void Saisie_chiffres(int y);
