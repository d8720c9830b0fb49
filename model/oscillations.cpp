/*
 * Turns periods and phases into the radians Trace_pt_signaux uses; call it after either changes.
 */
#include "model/oscillations.h"

#include "model/globals.h"

void C_pulsation() {
    for (int onde = 0; onde < 3; onde++) {
        pulsa[onde] = 6.283185307179586;
        pulsa[onde] = pulsa[onde] / double(periode[onde]);
        phase_rad[onde] = (double(phase[onde]) * 3.141592653589793) / 180.0;
    }
}
