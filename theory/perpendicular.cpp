/*
 * Classifies the figure of two perpendicular oscillations and computes the numbers its description
 * needs, in one function without state.
 */
#include "theory/perpendicular.h"

#include <cmath>
#include <numeric>

Figure figure_of(int ai, int ti, int pi, int aj, int tj, int pj) {
    Figure f{};
    // The periods must not both be zero, as g divides them. Periods 20 and 30 give g = 10, the
    // ratio 2:3 and a figure period of 20 / 10 * 30 = 60 steps.
    int g = std::gcd(ti, tj);
    f.ti = ti / g;
    f.tj = tj / g;
    f.period = long(ti) / g * tj;
    // % keeps the sign of the difference, hence the second turn: phases 90 then 0 give -90, then
    // 270.
    f.dphase = ((pj - pi) % 360 + 360) % 360;
    f.half_width = std::fabs(std::sin(f.dphase * std::acos(-1.0) / 180));
    // The amplitudes are tested first, because a zero one flattens the figure whatever the
    // periods. Later, 270 degrees also makes a circle, since 270 % 180 is 90.
    if (ai == 0 && aj == 0) f.kind = FIGURE_POINT;
    else if (ai == 0 || aj == 0) f.kind = FIGURE_SEGMENT;
    else if (ti != tj) f.kind = f.ti <= FIGURE_RATIO_MAX && f.tj <= FIGURE_RATIO_MAX ? FIGURE_CLOSED : FIGURE_OPEN;
    else if (f.dphase % 180 == 0) f.kind = FIGURE_SEGMENT;
    else if (f.dphase % 180 == 90 && ai == aj) f.kind = FIGURE_CIRCLE;
    else f.kind = FIGURE_ELLIPSE;
    return f;
}
