#pragma once
// The program's global state, all of it, as it is at program load (zero)
// until start-up sets the defaults. The layers under and around the program
// keep their own, one struct each: the surface (gfx), the mouse service (ms),
// the keyboard buffer (kbd), polling (polls), the sound (snd), the plotted
// columns' values (history) and the measure (meas). reset_globals(), in
// control/reset.h, puts all of it back; the backends and the layers around
// them (the recorder, the play layer, the script backend) are set up anew
// when they are selected.
#include "input/F_SOURIS.h"

// Oscillations: index onde 0..2, drawn in colour onde + 2, shown as onde + 1.
extern int maxi[3];               // amplitude, pixels (0..30)
extern int periode[3];            // period, time steps (5..400)
extern int phase[3];              // phase at t = 0, degrees (0..359)
extern double pulsa[3];           // angular frequency, radians a step; C_pulsation only
extern double phase_rad[3];       // phase, radians; C_pulsation only

// Time and views.
extern double t;                  // simulated time, whole numbers -1..999999
extern int xs;                    // plot column the next step fills, 0..399 (screen x 15 + xs)
extern int zoom;                  // upper area: 0 three traces, 1 enlarged phasor diagram

// Plot memories.
extern int pix_mem[4][400];       // offsets plotted this sweep: rows 0..2 oscillations, 3 resultant
extern int vect[3][2];            // phasor components of this step: horizontal, upward
extern int vect_an[3][2];         // the components drawn at the previous step

// Shared buffers.
extern char chaine[100];          // every formatted text; the digit entry's edit buffer
extern SM SOURIS;                 // the mouse as Pos_b_souris last read it

// Settings from the command line.
constexpr int VITESSE_DEFAUT = 200;
extern int vitesse;               // pace of a continuous run, steps a second; 0 as fast as it draws
