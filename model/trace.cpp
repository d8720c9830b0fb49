#include "model/trace.h"

#include <cmath>

#include "gfx/graphics.h"
#include "model/globals.h"
#include "model/history.h"
#include "model/phaseur.h"
#include "text/format.h"

namespace {

// Column x of the three traces is wiped before it is drawn, with its axis
// pixel put back at once so that a segment crossing the axis covers it; at
// the first column the last sweep's cursor at x 415 goes too.
void efface_devant_traces(int x) {
    for (int onde = 0; onde < 3; onde++) {
        int y = 78 + 81 * onde;
        line(x, y - 30, x, y + 30);
        if (x == 15) {
            line(415, y - 30, 415, y + 30);
            putpixel(415, y, 1);
        }
        putpixel(x, y, 1);
    }
}

void efface_devant_resultante(int x) {
    line(x, 292, x, 472);
    if (x == 15) {
        line(415, 292, 415, 472);
        putpixel(415, 382, 1);
    }
}

}  // namespace

void Trace_pt_signaux() {
    double yv[4];
    t = t + 1;
    int x = 15 + xs;
    yv[3] = 0;
    setcolor(0);
    if (zoom == 0) efface_devant_traces(x);
    efface_devant_resultante(x);
    for (int onde = 0; onde < 3; onde++) {
        int y = 78 + 81 * onde;
        setcolor(2 + onde);
        double angle = pulsa[onde] * t + phase_rad[onde];
        yv[onde] = std::cos(angle) * maxi[onde];
        yv[3] = yv[3] + yv[onde];
        pix_mem[onde][xs] = int(yv[onde]);
        if (t == 0 && xs != 0) pix_mem[onde][xs - 1] = pix_mem[onde][xs];
        if (xs != 0 && zoom == 0) line(x, y - pix_mem[onde][xs], x - 1, y - pix_mem[onde][xs - 1]);
        vect[onde][0] = pix_mem[onde][xs];
        vect[onde][1] = int(std::sin(angle) * maxi[onde]);
        if (zoom == 0) {
            setcolor(1);
            line(x + 1, y - 30, x + 1, y + 30);
        }
    }
    setcolor(1);
    line(x + 1, 292, x + 1, 472);
    setcolor(5);
    pix_mem[3][xs] = int(yv[3]);
    if (t == 0 && xs != 0) pix_mem[3][xs - 1] = pix_mem[3][xs];
    if (xs != 0) line(x, 382 - pix_mem[3][xs], x - 1, 382 - pix_mem[3][xs - 1]);
    putpixel(x, 382, 1);
    history_keep(xs, t, yv);
    Trace_phaseurs();
    setfillstyle(1, 0);
    bar(501, 271, 548, 279);
    settextstyle(0, 0, 1);
    setcolor(1);
    format_to(chaine, sizeof chaine, "%6.0f", t);
    outtextxy(501, 271, chaine);
    if (t == 999999) t = -1;
    xs = xs + 1;
    if (xs == 400) xs = 0;
}
