// The theory of the sum against configurations worked by hand: equal periods
// by Fresnel's construction, pairs that cancel and what they leave, beats for
// close periods only, the period of the sum for the others, in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "theory/theory.h"

namespace {

struct Case {
    Oscillation osc[3];
    TheoryKind kind;
    const char* en;
    const char* fr;
};

// The start-up values, three oscillations of period 100, amplitude 30, phase 0, with changes.
const Case CASES[] = {
    {{{30, 100, 0}, {30, 100, 0}, {30, 100, 0}}, THEORY_FRESNEL,
     "Equal periods of 100 steps (Fresnel): resultant A = 90 px, \xCF\x86 = 0\xC2\xB0",
     "P\xC3\xA9riode commune 100 pas (Fresnel) : r\xC3\xA9sultante A = 90 px, \xCF\x86 = 0\xC2\xB0"},
    {{{30, 100, 0}, {30, 100, 90}, {0, 100, 0}}, THEORY_FRESNEL,
     "Equal periods of 100 steps (Fresnel): resultant A = 42.43 px, \xCF\x86 = 45\xC2\xB0",
     "P\xC3\xA9riode commune 100 pas (Fresnel) : r\xC3\xA9sultante A = 42,43 px, \xCF\x86 = 45\xC2\xB0"},
    {{{20, 100, 0}, {30, 100, 270}, {0, 100, 0}}, THEORY_FRESNEL,
     "Equal periods of 100 steps (Fresnel): resultant A = 36.06 px, \xCF\x86 = 303.7\xC2\xB0", nullptr},
    // Cancelling: a pair in opposition, three at 120 degrees, and what a cancelling pair leaves.
    {{{30, 100, 0}, {30, 100, 180}, {0, 100, 0}}, THEORY_CANCELLED, "Oscillations 1 and 2 cancel (Fresnel): the sum is zero",
     "Les oscillations 1 et 2 se compensent (Fresnel) : la somme est nulle"},
    {{{30, 100, 0}, {30, 100, 120}, {30, 100, 240}}, THEORY_CANCELLED,
     "Oscillations 1, 2 and 3 cancel (Fresnel): the sum is zero", nullptr},
    {{{30, 100, 0}, {30, 100, 180}, {20, 50, 0}}, THEORY_SINGLE,
     "Oscillations 1 and 2 cancel; a single oscillation (number 3): T = 50 steps, A = 20 px, \xCF\x86 = 0\xC2\xB0",
     "Les oscillations 1 et 2 se compensent ; une seule oscillation (la 3) : T = 50 pas, A = 20 px, \xCF\x86 = 0\xC2\xB0"},
    {{{30, 100, 90}, {20, 20, 0}, {30, 100, 270}}, THEORY_SINGLE,
     "Oscillations 1 and 3 cancel; a single oscillation (number 2): T = 20 steps, A = 20 px, \xCF\x86 = 0\xC2\xB0", nullptr},
    {{{30, 100, 0}, {30, 100, 180}, {20, 22, 0}}, THEORY_SINGLE,
     "Oscillations 1 and 2 cancel; a single oscillation (number 3): T = 22 steps, A = 20 px, \xCF\x86 = 0\xC2\xB0", nullptr},
    // One oscillation is no construction; none is silence.
    {{{0, 100, 0}, {25, 80, 45}, {0, 100, 0}}, THEORY_SINGLE,
     "A single oscillation (number 2): T = 80 steps, A = 25 px, \xCF\x86 = 45\xC2\xB0",
     "Une seule oscillation (la 2) : T = 80 pas, A = 25 px, \xCF\x86 = 45\xC2\xB0"},
    {{{0, 100, 0}, {0, 20, 0}, {0, 7, 90}}, THEORY_SILENT, "No oscillation: the sum is zero",
     "Aucune oscillation : la somme est nulle"},
    // Close periods beat: the beats lesson's 20 and 22, 98 and 100, and 20 and 25, the widest that beat.
    {{{30, 20, 0}, {30, 22, 0}, {0, 100, 0}}, THEORY_BEATS,
     "Periods 20 and 22 steps: beats every 220 steps, amplitude from 0 to 60 px",
     "P\xC3\xA9riodes 20 et 22 pas : battements tous les 220 pas, amplitude de 0 \xC3\xA0 60 px"},
    {{{30, 100, 0}, {20, 98, 0}, {0, 100, 0}}, THEORY_BEATS,
     "Periods 98 and 100 steps: beats every 4900 steps, amplitude from 10 to 50 px", nullptr},
    {{{30, 20, 0}, {30, 25, 0}, {0, 100, 0}}, THEORY_BEATS,
     "Periods 20 and 25 steps: beats every 100 steps, amplitude from 0 to 60 px", nullptr},
    {{{30, 20, 0}, {30, 23, 0}, {0, 100, 0}}, THEORY_BEATS,
     "Periods 20 and 23 steps: beats every 153.33 steps, amplitude from 0 to 60 px",
     "P\xC3\xA9riodes 20 et 23 pas : battements tous les 153,33 pas, amplitude de 0 \xC3\xA0 60 px"},
    // A Fresnel pair against a third close one: the pair's resultant beats with it.
    {{{30, 100, 0}, {30, 100, 90}, {30, 110, 0}}, THEORY_BEATS,
     "Periods 100 and 110 steps: beats every 1100 steps, amplitude from 12.43 to 72.43 px", nullptr},
    // Periods that are not close: no beats, the sum's period. Harmonics (an octave, T T/2 T/3), the rest.
    {{{30, 100, 0}, {30, 50, 0}, {0, 100, 0}}, THEORY_PERIODIC,
     "Periods 50 and 100 steps: the sum's period is 100 steps (harmonics 2 and 1)",
     "P\xC3\xA9riodes 50 et 100 pas : la somme a pour p\xC3\xA9riode 100 pas (harmoniques 2 et 1)"},
    {{{30, 60, 0}, {15, 30, 0}, {10, 20, 0}}, THEORY_PERIODIC,
     "Periods 20, 30 and 60 steps: the sum's period is 60 steps (harmonics 3, 2 and 1)", nullptr},
    {{{30, 5, 0}, {30, 400, 0}, {0, 100, 0}}, THEORY_PERIODIC,
     "Periods 5 and 400 steps: the sum's period is 400 steps (harmonics 80 and 1)", nullptr},
    {{{30, 100, 0}, {30, 400, 0}, {0, 100, 0}}, THEORY_PERIODIC,
     "Periods 100 and 400 steps: the sum's period is 400 steps (harmonics 4 and 1)", nullptr},
    {{{30, 100, 0}, {30, 75, 0}, {0, 100, 0}}, THEORY_PERIODIC,
     "Periods 75 and 100 steps: the sum's period is 300 steps, their least common multiple",
     "P\xC3\xA9riodes 75 et 100 pas : la somme a pour p\xC3\xA9riode 300 pas, leur PPCM"},
    {{{30, 7, 0}, {30, 9, 0}, {30, 9, 0}}, THEORY_PERIODIC,
     "Periods 7 and 9 steps: the sum's period is 63 steps, their least common multiple", nullptr},
    {{{30, 30, 0}, {30, 40, 0}, {30, 50, 0}}, THEORY_PERIODIC,
     "Periods 30, 40 and 50 steps: the sum's period is 600 steps, their least common multiple; "
     "40 and 50 beat every 200 steps",
     nullptr},
    // Three periods, two of them close: their beats are said too; three close ones beat without one period.
    {{{30, 99, 0}, {30, 100, 0}, {20, 50, 0}}, THEORY_PERIODIC,
     "Periods 50, 99 and 100 steps: the sum's period is 9900 steps, their least common multiple; "
     "99 and 100 beat every 9900 steps",
     "P\xC3\xA9riodes 50, 99 et 100 pas : la somme a pour p\xC3\xA9riode 9900 pas, leur PPCM ; "
     "99 et 100 battent tous les 9900 pas"},
    {{{30, 98, 0}, {30, 99, 0}, {30, 100, 0}}, THEORY_PERIODIC,
     "Periods 98, 99 and 100 steps: the sum's period is 485100 steps, their least common multiple; "
     "close periods: beats",
     nullptr},
};

TEST(Theory, ATableOfConfigurations) {
    for (const Case& c : CASES) {
        Theory th = theory_of(c.osc);
        std::string what = c.en;
        EXPECT_EQ(th.kind, c.kind) << what;
        EXPECT_EQ(theory_text(th, LANG_EN), c.en);
        if (c.fr) {
            EXPECT_EQ(theory_text(th, LANG_FR), c.fr) << what;
        }
    }
}

// The rule: the beat period at least four times the longer period.
TEST(Theory, BeatsOnlyForClosePeriods) {
    struct Pair { int t1, t2; bool beat; };
    const Pair pairs[] = {{20, 22, true}, {22, 20, true}, {100, 125, true}, {100, 126, false}, {20, 25, true},
                          {20, 26, false}, {5, 6, true}, {5, 7, false}, {399, 400, true}, {50, 100, false}, {5, 400, false},
                          {100, 400, false}, {100, 100, false}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(theory_beat(p.t1, p.t2), p.beat) << p.t1 << " and " << p.t2;
        if (p.beat) {
            EXPECT_GE(theory_beat_period(p.t1, p.t2), BEAT_RATIO * std::max(p.t1, p.t2));
        }
    }
}

TEST(Theory, TheResultantAndThePeriodOfTheSum) {
    Oscillation o[3] = {{30, 60, 0}, {15, 30, 90}, {10, 20, 180}};
    Theory th = theory_of(o);
    ASSERT_EQ(th.nparts, 3);
    EXPECT_EQ(th.sum_period, 60);
    EXPECT_EQ(th.parts[0].period, 20);
    EXPECT_EQ(th.parts[0].members, 4);
    EXPECT_DOUBLE_EQ(th.parts[1].phase, 90);

    Oscillation biggest[3] = {{30, 397, 0}, {30, 398, 0}, {30, 400, 0}};
    EXPECT_EQ(theory_of(biggest).sum_period, 397L * 199 * 400);
}

TEST(Theory, ThePhaseThatATimeMakes) {
    EXPECT_DOUBLE_EQ(theory_phase_shift(25, 100), 90);
    EXPECT_DOUBLE_EQ(theory_phase_shift(220, 100), 792);
    EXPECT_DOUBLE_EQ(theory_phase_shift(-11, 22), -180);
}

TEST(Theory, NumbersAsTheReadoutWritesThem) {
    EXPECT_EQ(theory_number(42.426, 2, LANG_EN), "42.43");
    EXPECT_EQ(theory_number(42.426, 2, LANG_FR), "42,43");
    EXPECT_EQ(theory_number(60.0, 2, LANG_FR), "60");
    EXPECT_EQ(theory_number(31.5, 2, LANG_EN), "31.5");
    EXPECT_EQ(theory_number(-0.001, 2, LANG_EN), "0");
}

}  // namespace
