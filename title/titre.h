#pragma once
// The title screen.

void Aff_pre_QUOREL();            // drawn on the hidden page, then shown whole
