#pragma once
// Two oscillations at right angles, x = Ai cos(2 pi t / Ti + Pi) and
// y = Aj cos(2 pi t / Tj + Pj): the figure the point traces. Of one period,
// an ellipse, which flattens into a segment when the phase difference is 0
// or 180 degrees and rounds into a circle at 90 degrees with equal
// amplitudes; at y = 0 its half-width over Ai is |sin(Pj - Pi)|. Of periods
// in a ratio of small whole numbers, a closed figure whose period is their
// least common multiple; else it does not close over the time shown.

enum FigureKind {
    FIGURE_POINT,                 // both amplitudes are zero
    FIGURE_SEGMENT,               // one period, in phase or in opposition; or one amplitude zero
    FIGURE_CIRCLE,                // one period, in quadrature, equal amplitudes
    FIGURE_ELLIPSE,               // one period otherwise
    FIGURE_CLOSED,                // periods in a ratio of small whole numbers
    FIGURE_OPEN,                  // periods in no such ratio
};

constexpr int FIGURE_RATIO_MAX = 10;  // the whole numbers of a closed figure's ratio, at most

struct Figure {
    FigureKind kind;
    int dphase;                   // one period: Pj - Pi, 0 to 359 degrees
    double half_width;            // one period: |sin(Pj - Pi)|, the half-width at y = 0 over Ai
    int ti, tj;                   // periods in lowest terms, ti:tj
    long period;                  // closed: the figure's period, steps
};

// x is the first oscillation, y the second: amplitude (px), period (steps), phase (degrees).
Figure figure_of(int ai, int ti, int pi, int aj, int tj, int pj);
