#pragma once
// The oscillations' derived quantities.

void C_pulsation();               // pulsa and phase_rad from periode and phase
