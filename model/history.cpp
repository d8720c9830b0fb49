/*
 * Keeps the values behind each plot column, stamped with a running step number that blanking
 * leaves alone.
 */
#include "model/history.h"

#include "control/globals.h"

History history;

void history_reset() { history = History{}; }

void history_keep(int column, double at, const double y[4]) {
    Column& c = history.col[column];
    c.shown = true;
    c.step = ++history.steps;
    c.t = at;
    for (int k = 0; k < 4; k++) c.y[k] = y[k];
    for (int onde = 0; onde < 3; onde++) {
        c.maxi[onde] = maxi[onde];
        c.periode[onde] = periode[onde];
        c.phase[onde] = phase[onde];
    }
    // The last column has no neighbour to hide.
    if (column + 1 < HISTORY_COLUMNS) history.col[column + 1].shown = false;
    history.changes++;
}

void history_blank() {
    for (Column& c : history.col) c.shown = false;
    history.changes++;
}

// Truncates toward zero, as the trace does: -3.7 plots at -3.
int history_pixels(double y) { return int(y); }
