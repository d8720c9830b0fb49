#pragma once
// What physics says of the program's oscillations, written once: the
// measure's readout, the data's companion text and the page's description
// all read it. The sum of oscillations y = A cos(2 pi t / T + phi) of one
// direction: those of one period add by Fresnel's construction into one (or
// cancel); two periods left beat where they are close, else the sum repeats
// with the least common multiple of the periods. Plain functions of plain
// values, so that other figures' theory can come beside them.
#include <string>

#include "text/language.h"

struct Oscillation {
    int amplitude;                // px
    int period;                   // steps
    int phase;                    // degrees
};

// The oscillations of one period, added by Fresnel's construction.
struct Component {
    int period;                   // steps
    double amplitude;             // px
    double phase;                 // degrees, 0 to under 360
    int members;                  // bit k: oscillation k + 1 is in it
};

enum TheoryKind {
    THEORY_SILENT,                // every amplitude is zero
    THEORY_CANCELLED,             // the vectors of each period cancel: the sum is zero
    THEORY_SINGLE,                // one oscillation is left
    THEORY_FRESNEL,               // one period: the resultant of two or three
    THEORY_BEATS,                 // two close periods
    THEORY_PERIODIC,              // two or three periods, not close: the sum's period
};

struct Theory {
    TheoryKind kind;
    Component parts[3];           // what is left of each period, by increasing period
    int nparts;
    int cancelled;                // bit k: oscillation k + 1 is cancelled by others of its period
    double beat_period;           // THEORY_BEATS: T1 T2 / (T2 - T1), steps
    long sum_period;              // the least common multiple of the parts' periods, steps
};

// Two periods beat where the beat period is at least this many times the
// longer one: periods within a quarter of each other (T2 <= 1.25 T1).
constexpr int BEAT_RATIO = 4;

Theory theory_of(const Oscillation osc[3]);
bool theory_beat(int t1, int t2);
double theory_beat_period(int t1, int t2);
// The phase, in degrees, that dt steps make in an oscillation of this period.
double theory_phase_shift(long dt, int period);
// The angle of an oscillation's vector at time t, degrees from 0 to under
// 360: its phase and the turn t steps make, 360 t / T.
double theory_angle(double t, int period, int phase);
// The theory as one line of the readout, in the language given.
std::string theory_text(const Theory& th, Lang lang);
// A decimal number as the readout writes it: at most so many places, no
// trailing zeros, a comma in French.
std::string theory_number(double v, int places, Lang lang);
