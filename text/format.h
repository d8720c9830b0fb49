// Numbers and texts put into a text, as printf's conversions put them, for
// the conversions this program writes: %d and %u (and %ld, %zu), %s, %f with
// a precision (%.2f, %6.0f), %x and %X, each with a width and the 0 flag,
// and %% for a percent sign. A real is written to the digit, rounded as printf rounds it
// (the nearest, half to even, of its exact binary value); the page's build
// then carries no printf.
#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

struct FormatArg {
    enum Kind { INTEGER, REAL, TEXT } kind;
    long long i = 0;
    double d = 0;
    const char* s = "";
    FormatArg(int v) : kind(INTEGER), i(v) {}
    FormatArg(unsigned v) : kind(INTEGER), i(v) {}
    FormatArg(long v) : kind(INTEGER), i(v) {}
    FormatArg(unsigned long v) : kind(INTEGER), i((long long)v) {}
    FormatArg(unsigned long long v) : kind(INTEGER), i((long long)v) {}
    FormatArg(double v) : kind(REAL), d(v) {}
    FormatArg(const char* v) : kind(TEXT), s(v) {}
    FormatArg(const std::string& v) : kind(TEXT), s(v.c_str()) {}
};

std::string format_list(const char* f, std::initializer_list<FormatArg> args);

template <typename... A>
std::string format_text(const char* f, const A&... a) {
    return format_list(f, {FormatArg(a)...});
}

// Into a buffer of n bytes, cut to fit and always ended, as snprintf does.
template <typename... A>
void format_to(char* out, size_t n, const char* f, const A&... a) {
    std::string s = format_list(f, {FormatArg(a)...});
    if (n == 0) return;
    size_t k = s.size() < n - 1 ? s.size() : n - 1;
    s.copy(out, k);
    out[k] = '\0';
}

// Written to a stream (stderr, stdout), as fprintf writes it.
template <typename... A>
void format_out(FILE* to, const char* f, const A&... a) {
    std::fputs(format_list(f, {FormatArg(a)...}).c_str(), to);
}

// A real with this many digits after the point, as "%.*f" writes it.
std::string format_fixed(double v, int places);
