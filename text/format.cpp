/*
 * Turns a format string and its list of values into text without calling printf. format_list walks
 * the format once, taking the next value at each conversion, and padded then brings each piece to
 * its width. Reals go through format_fixed, which asks exact_digits for the full decimal expansion
 * of the binary value and rounds that string of digits, so no floating-point arithmetic can
 * disturb the last place.
 */
#include "text/format.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A number's exact decimal digits, in limbs of nine, the lowest first.
using Big = std::vector<uint32_t>;
constexpr uint32_t LIMB = 1000000000;

void multiply(Big& b, uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& l : b) {
        uint64_t v = uint64_t(l) * m + carry;
        l = uint32_t(v % LIMB);
        carry = v / LIMB;
    }
    while (carry) {
        b.push_back(uint32_t(carry % LIMB));
        carry /= LIMB;
    }
}

// Only the top limb goes without leading zeros; the lower ones are filled to nine digits, so {5,
// 1} reads 1000000005. The caller strips zero limbs from the top first.
std::string digits_of(const Big& b) {
    std::string s = std::to_string(b.empty() ? 0 : b.back());
    for (size_t k = b.size() - 1; k-- > 0;) {
        std::string l = std::to_string(b[k]);
        s += std::string(9 - l.size(), '0') + l;
    }
    return s;
}

// The digits of |v| exactly, and how many of them are after the point:
// v = m 2^e is m 5^-e / 10^-e when e is negative.
std::string exact_digits(double v, int& after) {
    int e = 0;
    double f = std::frexp(std::fabs(v), &e);
    uint64_t m = uint64_t(std::ldexp(f, 53));
    e -= 53;
    if (m == 0) e = 0;
    // A zero is kept apart because countr_zero would give 64, and shifting a 64-bit value by that
    // much is undefined.
    int zeros = m ? std::countr_zero(m) : 0;
    m >>= zeros;
    e += zeros;
    Big b{uint32_t(m % LIMB), uint32_t(m / LIMB % LIMB), uint32_t(m / LIMB / LIMB)};
    for (int k = 0; k < e; k++) multiply(b, 2);
    // For 2.5, m is 5 and e is -1 by now: one multiplication gives 25, with one digit after the
    // point.
    for (int k = 0; k < -e; k++) multiply(b, 5);
    while (b.size() > 1 && b.back() == 0) b.pop_back();
    after = e < 0 ? -e : 0;
    return digits_of(b);
}

std::string padded(std::string s, int width, bool zeros) {
    if (int(s.size()) >= width) return s;
    // Zeros go after a minus sign, spaces before it: -5 in width 4 is -005 or "  -5".
    size_t at = zeros && !s.empty() && s[0] == '-' ? 1 : 0;
    return s.insert(at, size_t(width) - s.size(), zeros ? '0' : ' ');
}

std::string hex(unsigned long long v, bool upper) {
    const char* d = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    do s.insert(s.begin(), d[v % 16]); while (v /= 16);
    return s;
}

}  // namespace

std::string format_fixed(double v, int places) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    int after = 0;
    std::string d = exact_digits(v, after);
    // Enough digits on both sides of the point: at least one before it, and
    // all that the precision keeps after it.
    if (after < places) d.append(size_t(places - after), '0'), after = places;
    // 0.125 comes as 125 with three digits after the point and becomes 0125, so keep is at least 1
    // and d[keep - 1] below exists.
    if (int(d.size()) <= after) d.insert(0, size_t(after - int(d.size()) + 1), '0');
    size_t keep = d.size() - size_t(after - places);
    // Rounded to the nearest, a tie to the even digit.
    bool up = false;
    if (keep < d.size()) {
        char first = d[keep];
        bool rest = d.find_first_not_of('0', keep + 1) != std::string::npos;
        // With no places, 2.5 stays 2 and 3.5 becomes 4.
        up = first > '5' || (first == '5' && (rest || (d[keep - 1] - '0') % 2 == 1));
    }
    d.resize(keep);
    for (size_t k = d.size(); up && k-- > 0;) {
        up = d[k] == '9';
        d[k] = up ? '0' : char(d[k] + 1);
    }
    // The carry ran through every digit kept: 9.5 with no places turns 9 into 0, then 10.
    if (up) d.insert(0, "1");
    if (places > 0) d.insert(d.size() - size_t(places), ".");
    return std::signbit(v) ? "-" + d : d;
}

std::string format_list(const char* f, std::initializer_list<FormatArg> args) {
    std::string out;
    const FormatArg* a = args.begin();
    for (const char* p = f; *p; p++) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (!*++p) break;
        bool zeros = *p == '0';
        int width = 0, places = 6;
        while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
        if (*p == '.')
            for (places = 0; *++p >= '0' && *p <= '9';) places = places * 10 + (*p - '0');
        if (*p == 'l' || *p == 'z') p++;
        if (*p == '%' || a == args.end()) {
            out += '%';
            continue;
        }
        const FormatArg& x = *a++;
        std::string s;
        // The letter alone picks the field read; a value of another kind leaves that field at its
        // default, 0 or an empty text.
        switch (*p) {
        case 'd':
        case 'u': s = std::to_string(x.i); break;
        case 'x': s = hex((unsigned long long)x.i, false); break;
        case 'X': s = hex((unsigned long long)x.i, true); break;
        case 'f': s = format_fixed(x.d, places); break;
        default: s = x.s; zeros = false; break;
        }
        out += padded(s, width, zeros);
    }
    return out;
}
