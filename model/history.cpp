#include "model/history.h"

#include "model/globals.h"

History history;

void history_reset() { history = History{}; }

void history_keep(int column, double at, const double y[4]) {
    Column& c = history.col[column];
    c.shown = true;
    c.traces = zoom == 0;
    // Its traces' segments reach back to the column before, whose point is drawn with them
    // (at a restart of time, joined flat: with this column's value).
    if (c.traces && column > 0 && at != 0) history.col[column - 1].traces = true;
    c.step = ++history.steps;
    c.t = at;
    for (int k = 0; k < 4; k++) c.y[k] = y[k];
    for (int onde = 0; onde < 3; onde++) {
        c.maxi[onde] = maxi[onde];
        c.periode[onde] = periode[onde];
        c.phase[onde] = phase[onde];
    }
    if (column + 1 < HISTORY_COLUMNS) history.col[column + 1].shown = false;
    history.changes++;
}

void history_blank() {
    for (Column& c : history.col) c.shown = false;
    history.changes++;
}

void history_blank_traces() {
    for (Column& c : history.col) c.traces = false;
    history.changes++;
}

// Truncates toward zero, as the trace does: -3.7 plots at -3.
int history_pixels(double y) { return int(y); }
