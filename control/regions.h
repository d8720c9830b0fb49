#pragma once
// The parameter regions of the three-trace view: a left press on a slider or
// on a panel line starts its editor.

void Regions_parametres();
