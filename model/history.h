#pragma once
// What drew each column of the plots: its time, the elongations and their
// sum as computed for it, and the parameters then in force. Kept as the
// columns are drawn, so that the measure and the data read the plot's own
// values (an edit leaves the columns drawn before it as they were).

constexpr int HISTORY_COLUMNS = 400;   // plot columns, screen x 15 + column

struct Column {
    bool shown;                   // its values stand on the screen (drawn, not blanked nor under the sweep's cursor)
    bool traces;                  // and its three traces too: drawn in their view, which a view switch blanks
    long step;                    // steps made since start-up when it was drawn: differences are time steps
    double t;                     // the time read-out of its step
    double y[4];                  // elongations y1, y2, y3 and their sum, pixels
    int maxi[3], periode[3], phase[3];
};

struct History {
    Column col[HISTORY_COLUMNS];
    long steps;                   // steps made since start-up
    long changes;                 // counts every change, for those that show the columns
};
extern History history;

void history_reset();
// Column xs was just drawn at time t with these values (y[3] the sum); the
// sweep's cursor now covers the column after it.
void history_keep(int column, double at, const double y[4]);
void history_blank();             // the plots were blanked
void history_blank_traces();      // the three traces' area was blanked (the sum stays)
// The plotted offset of a value, as the plot draws it.
int history_pixels(double y);
