/*
 * Works out what the sum of three oscillations does and puts it into a sentence. theory_of groups
 * the oscillations by period, adds each group as vectors, drops the groups that cancel and picks a
 * kind from what is left. theory_text then turns that Theory into French or English, through
 * helpers that each write one piece and rely on the parts being sorted by period. The functions
 * keep no state, so a Theory can be computed once and worded in either language.
 */
#include "theory/theory.h"
#include "text/format.h"

#include <bit>
#include <cmath>
#include <numeric>

namespace {

constexpr double PI = 3.141592653589793;
// Rounding in cos and sin keeps opposite vectors from cancelling exactly: 10 px at 0 and at 180
// degrees leave about 1e-15, not 0. Anything under 0.005 px would also read as 0 with the two
// decimals shown.
constexpr double NOTHING = 0.005;            // a resultant this small is none: its vectors cancel

std::string number(double v, int places, bool french) { return theory_number(v, places, french ? LANG_FR : LANG_EN); }

// "1 et 2", "1, 2 et 3": the oscillations of a set of bits.
std::string members(int bits, bool french) {
    std::string s;
    // The total is needed beforehand to know which number is the last and takes "and": bits 5 give
    // "1 and 3", bits 7 give "1, 2 and 3".
    int n = 0, total = std::popcount(unsigned(bits));
    for (int k = 0; k < 3; k++) {
        if (!(bits & (1 << k))) continue;
        if (n > 0) s += n == total - 1 ? (french ? " et " : " and ") : ", ";
        s += char('1' + k);
        n++;
    }
    return s;
}

// "20, 30 et 60": the parts' periods, or their harmonics' numbers of the sum's period.
std::string periods(const Theory& th, bool french, bool harmonics) {
    std::string s;
    for (int i = 0; i < th.nparts; i++) {
        if (i > 0) s += i == th.nparts - 1 ? (french ? " et " : " and ") : ", ";
        // sum_period is a multiple of each part's period, so the division is exact: periods 20, 30
        // and 60 with a sum of 60 give harmonics 3, 2 and 1.
        s += std::to_string(harmonics ? th.sum_period / th.parts[i].period : th.parts[i].period);
    }
    return s;
}

// A close pair among three periods, said after the sum's period.
std::string close_pairs(const Theory& th, bool french) {
    int found = 0, a = 0, b = 0;
    for (int i = 0; i < th.nparts; i++)
        for (int j = i + 1; j < th.nparts; j++)
            if (theory_beat(th.parts[i].period, th.parts[j].period)) {
                // a and b keep the last close pair found, which is the right one only when found
                // is 1; with more pairs the text names none. Periods 20, 24 and 50 have one pair,
                // 20 and 24, beating every 120 steps.
                found++;
                a = th.parts[i].period;
                b = th.parts[j].period;
            }
    if (found == 0) return "";
    if (found > 1) return french ? " ; p\xC3\xA9riodes voisines : des battements" : "; close periods: beats";
    std::string beat = number(theory_beat_period(a, b), 2, french);
    return format_text(french ? " ; %d et %d battent tous les %s pas" : "; %d and %d beat every %s steps", a, b,
                       beat.c_str());
}

// What the parts left say, in lower case: a caller puts what comes first.
std::string parts_text(const Theory& th, bool french) {
    const Component* p = th.parts;
    switch (th.kind) {
    case THEORY_SINGLE:
        return format_text(french ? "une seule oscillation (la %s) : T = %d pas, A = %s px, \xCF\x86 = %s\xC2\xB0"
                                  : "a single oscillation (number %s): T = %d steps, A = %s px, \xCF\x86 = %s\xC2\xB0",
                           members(p[0].members, french).c_str(), p[0].period,
                           number(p[0].amplitude, 2, french).c_str(), number(p[0].phase, 1, french).c_str());
    case THEORY_FRESNEL:
        return format_text(french ? "p\xC3\xA9riode commune %d pas (Fresnel) : r\xC3\xA9sultante A = %s px, \xCF\x86 = %s\xC2\xB0"
                                  : "equal periods of %d steps (Fresnel): resultant A = %s px, \xCF\x86 = %s\xC2\xB0",
                           p[0].period, number(p[0].amplitude, 2, french).c_str(),
                           number(p[0].phase, 1, french).c_str());
    case THEORY_BEATS:
        // The two vectors turn at different rates, so they line up at one moment and oppose each
        // other at another: amplitudes 30 and 20 swing between 10 and 50 px.
        return format_text(french ? "p\xC3\xA9riodes %d et %d pas : battements tous les %s pas, amplitude de %s \xC3\xA0 %s px"
                                  : "periods %d and %d steps: beats every %s steps, amplitude from %s to %s px",
                           p[0].period, p[1].period, number(th.beat_period, 2, french).c_str(),
                           number(std::fabs(p[1].amplitude - p[0].amplitude), 2, french).c_str(),
                           number(p[0].amplitude + p[1].amplitude, 2, french).c_str());
    case THEORY_PERIODIC: {
        // The parts are sorted, so the last has the longest period. If the sum repeats with it,
        // the others are its harmonics: 20, 30 and 60 give 60. Periods 20 and 30 also give 60,
        // which is neither of them, hence the other wording.
        bool harmonic = th.sum_period == p[th.nparts - 1].period;
        std::string list = periods(th, french, false);
        std::string s =
            harmonic ? format_text(french ? "p\xC3\xA9riodes %s pas : la somme a pour p\xC3\xA9riode %ld pas (harmoniques %s)"
                                          : "periods %s steps: the sum's period is %ld steps (harmonics %s)",
                                   list.c_str(), th.sum_period, periods(th, french, true).c_str())
                     : format_text(french ? "p\xC3\xA9riodes %s pas : la somme a pour p\xC3\xA9riode %ld pas, leur PPCM"
                                          : "periods %s steps: the sum's period is %ld steps, their least common multiple",
                                   list.c_str(), th.sum_period);
        return s + close_pairs(th, french);
    }
    default: return "";
    }
}

}  // namespace

bool theory_beat(int t1, int t2) {
    if (t1 > t2) std::swap(t1, t2);
    // Equal periods are refused, which also keeps a zero difference out of theory_beat_period. 40
    // and 50 just pass, 4 * 10 <= 40; 40 and 51 do not, 44 > 40.
    return t1 < t2 && BEAT_RATIO * (t2 - t1) <= t1;   // T1 T2 / (T2 - T1) >= BEAT_RATIO T2
}

// The order of the periods does not matter, but they must differ. The product is taken in double,
// so it cannot overflow an int: 20 and 24 give 480 / 4 = 120 steps.
double theory_beat_period(int t1, int t2) { return double(t1) * t2 / std::abs(t2 - t1); }

// The result is signed and not brought back to one turn: with period 20, 5 steps make 90 degrees,
// -5 make -90 and 30 make 540.
double theory_phase_shift(long dt, int period) { return 360.0 * double(dt) / period; }

double theory_angle(double t, int period, int phase) {
    double a = phase + 360.0 * t / period;
    // floor rounds downwards, so negative angles come back into the turn too: -90 becomes -90 +
    // 360 = 270.
    return a - 360.0 * std::floor(a / 360.0);
}

Theory theory_of(const Oscillation osc[3]) {
    Theory th{};
    bool any = false;
    // Each period's vectors added head to tail, by increasing period.
    double re[3] = {}, im[3] = {};
    for (int k = 0; k < 3; k++) {
        // A zero amplitude is left out before its period is looked at, so it adds no part and does
        // not lengthen the sum's period.
        if (osc[k].amplitude == 0) continue;
        any = true;
        int i = 0;
        while (i < th.nparts && th.parts[i].period < osc[k].period) i++;
        if (i == th.nparts || th.parts[i].period != osc[k].period) {
            // The new period goes in at i to keep the parts sorted. re and im move along with
            // parts, as the three arrays share one index until the cancelled parts are removed.
            for (int j = th.nparts; j > i; j--) {
                th.parts[j] = th.parts[j - 1];
                re[j] = re[j - 1];
                im[j] = im[j - 1];
            }
            th.parts[i] = Component{osc[k].period, 0, 0, 0};
            re[i] = im[i] = 0;
            th.nparts++;
        }
        double phi = osc[k].phase * PI / 180.0;
        re[i] += osc[k].amplitude * std::cos(phi);
        im[i] += osc[k].amplitude * std::sin(phi);
        th.parts[i].members |= 1 << k;
    }
    // th is zero-initialised and THEORY_SILENT is the first kind, so this return already says that
    // every amplitude is zero.
    if (!any) return th;
    // Those whose vectors cancel leave the sum.
    int left = 0;
    for (int i = 0; i < th.nparts; i++) {
        // c is a copy and left never passes i, so writing the kept parts back over the array loses
        // none still to be read. Entries from nparts on are leftovers and must not be used.
        Component c = th.parts[i];
        c.amplitude = std::hypot(re[i], im[i]);
        if (c.amplitude < NOTHING) {
            th.cancelled |= c.members;
            continue;
        }
        double deg = std::atan2(im[i], re[i]) * 180.0 / PI;
        if (deg < 0) deg += 360;
        // With one decimal, 359.95 and above could be written as 360, so it becomes 0.
        c.phase = deg >= 359.95 ? 0 : deg;
        th.parts[left++] = c;
    }
    th.nparts = left;
    th.sum_period = 1;
    // Starting from 1, the neutral value for lcm, 20, 24 and 50 give 20, 120, then 600. If
    // everything cancelled it stays 1.
    for (int i = 0; i < th.nparts; i++) th.sum_period = std::lcm(th.sum_period, long(th.parts[i].period));
    if (th.nparts == 0) th.kind = THEORY_CANCELLED;
    else if (th.nparts == 1) th.kind = std::popcount(unsigned(th.parts[0].members)) == 1 ? THEORY_SINGLE : THEORY_FRESNEL;
    else if (th.nparts == 2 && theory_beat(th.parts[0].period, th.parts[1].period)) {
        th.kind = THEORY_BEATS;
        th.beat_period = theory_beat_period(th.parts[0].period, th.parts[1].period);
    } else th.kind = THEORY_PERIODIC;
    return th;
}

std::string theory_number(double v, int places, Lang lang) {
    bool french = lang == LANG_FR;
    std::string s = format_fixed(v, places);
    // Zeros are stripped only after a decimal point, otherwise 120 would become 12. "2.50" becomes
    // "2.5" and "3.00" becomes "3"; the point also stops the loop.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative value rounded to "-0.00" has lost its decimals by now and would keep a
    // meaningless sign.
    if (s == "-0") s = "0";
    if (french)
        for (char& c : s)
            if (c == '.') c = ',';
    return s;
}

std::string theory_text(const Theory& th, Lang lang) {
    bool french = lang == LANG_FR;
    if (th.kind == THEORY_SILENT) return french ? "Aucune oscillation : la somme est nulle" : "No oscillation: the sum is zero";
    std::string who = members(th.cancelled, french);
    if (th.kind == THEORY_CANCELLED)
        return format_text(french ? "Les oscillations %s se compensent (Fresnel) : la somme est nulle"
                                  : "Oscillations %s cancel (Fresnel): the sum is zero",
                           who.c_str());
    std::string s = parts_text(th, french);
    if (th.cancelled)
        return format_text(french ? "Les oscillations %s se compensent ; " : "Oscillations %s cancel; ", who.c_str()) + s;
    // This works only on an ASCII lower-case letter, so each text from parts_text must start with
    // one, in both languages. After a cancellation the parts come second and keep their small
    // letter.
    s[0] = char(s[0] - 'a' + 'A');
    return s;
}
