/*
 * Reads the command line into a PlatOptions and holds the number and quoting helpers that go with
 * it. read_options walks the arguments once, left to right, checking each value as it comes, then
 * checks the combinations when all are known. Errors go to stderr with the usage text and give
 * exit code 2. File names and the setup string are kept as pointers into argv, so argv must
 * outlive the options.
 */
#include "control/options.h"
#include "text/format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* USAGE =
    "usage: sinostra [--script FILE | --play FILE [--pause N]] [--record FILE [--force]] [--setup STRING]\n"
    "                [--speed N] [--scale N] [--fullscreen] [--son] [--lessons] [--check FILE...] [--help]\n"
    "                [--version]\n"
    "       sinostra [OPTION...] FILE  plays FILE, as --play FILE does\n"
    "  --script FILE  run without a window, mouse and keyboard from FILE\n"
    "  --play FILE    play FILE (or the lesson of that name) in the window at its pace;\n"
    "                 a key or a click takes over (a lesson's: Escape or the right button)\n"
    "  --pause N      with --play, start at the lesson's pause N\n"
    "  --record FILE  record the session into FILE, a script to run or play again\n"
    "  --force        let --record replace an existing FILE\n"
    "  --setup STRING start in that state, as a link gives it: A1=20&T2=37&P3=90&view=phasor\n"
    "                 (A1..P3, view=traces|phasor, sound=on|off, measure=on|off, cursor=N, mark=N)\n"
    "  --speed N      continuous run at N steps a second (1 to 100000; 0 as fast as it draws; 200)\n"
    "  --scale N      window of N times 640x480 pixels (1 to 10)\n"
    "  --fullscreen   start in full screen (Alt+Enter toggles it)\n"
    "  --son          start with the sound on (Alt+S toggles it)\n"
    "  --lessons      list the installed lessons, to play by name\n"
    "  --check FILE...  read lessons without playing them: each error with its line, each\n"
    "                 pause with its captions; exit code 2 if one has an error\n"
    "  --help         this text\n"
    "  --version      the program's version\n"
    "Keys, scripts and the rest: " SINOSTRA_MANUAL "\n";

int usage_error(const char* what, const char* arg) {
    format_out(stderr, "sinostra: %s '%s'\n%s", what, quoted(arg).c_str(), USAGE);
    return 2;
}

// Both bounds must fit an int, since the result is narrowed; out keeps its value on failure.
bool option_number(const char* s, int lo, int hi, int& out) {
    long v = 0;
    if (!whole_number(s, lo, hi, v)) return false;
    out = int(v);
    return true;
}

}  // namespace

bool whole_number(std::string_view s, long lo, long hi, long& out) {
    // A minus counts only where the range goes below zero; elsewhere it stays in s and fails the
    // digit test. A lone "-" leaves s empty and is refused.
    bool minus = !s.empty() && s[0] == '-' && lo < 0;
    if (minus) s.remove_prefix(1);
    if (s.empty()) return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // The sign is not applied yet, so v may pass hi as long as its negative could still reach
        // lo. In -300..50, "-200" gets through here and is accepted, while "200" gets through and
        // fails the final range test. In 1..10, "12" stops here at its second digit.
        if (v > hi && v > -lo) return false;  // also keeps v from overflowing
    }
    if (minus) v = -v;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string quoted(std::string_view s) {
    constexpr size_t MAX = 40;
    std::string q;
    for (size_t i = 0; i < s.size() && i < MAX; i++) {
        // Unsigned, so that a byte such as 0xE9 fails the printable test as 233 and prints as
        // \xe9, not as a sign-extended number.
        unsigned char c = (unsigned char)s[i];
        if (c >= 0x20 && c < 0x7F) {
            q += char(c);
        } else {
            q += format_text("\\x%02x", c);
        }
    }
    // The limit counts input bytes: 40 bytes that all need escapes give 160 characters before the
    // dots.
    if (s.size() > MAX) q += "...";
    return q;
}

// o starts from its defaults, but pace is written only by --speed: main passes in -1 and finds it
// unchanged when no speed was asked for. When an option is repeated, the last value holds.
int read_options(int argc, char** argv, PlatOptions& o, int& pace) {
    o = PlatOptions{};
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--help")) {
            std::fputs(USAGE, stdout);
            // Returns at once, so arguments after --help are not looked at; an error before it has
            // already ended the reading.
            return 0;
        }
        if (!std::strcmp(a, "--version")) {
            format_out(stdout, "sinostra %s\n", SINOSTRA_VERSION);
            return 0;
        }
        if (!std::strcmp(a, "--fullscreen")) {
            o.fullscreen = true;
        } else if (!std::strcmp(a, "--son")) {
            o.sound = true;
        } else if (!std::strcmp(a, "--lessons")) {
            o.lessons = true;
        } else if (!std::strcmp(a, "--check")) {
            if (i + 1 >= argc) return usage_error("missing file after", a);
            // Everything after --check is a file, even if it looks like an option. With argc 5 and
            // --check at index 2, check points at argv[3] and checks is 2. Leaving the loop still
            // goes through the tests on combinations below.
            o.check = argv + i + 1;
            o.checks = argc - i - 1;
            break;
        } else if (!std::strcmp(a, "--script")) {
            if (i + 1 >= argc) return usage_error("missing file after", a);
            o.script = argv[++i];
        } else if (!std::strcmp(a, "--play")) {
            if (i + 1 >= argc) return usage_error("missing file after", a);
            o.play = argv[++i];
        } else if (!std::strcmp(a, "--record")) {
            if (i + 1 >= argc) return usage_error("missing file after", a);
            o.record = argv[++i];
        } else if (!std::strcmp(a, "--setup")) {
            if (i + 1 >= argc) return usage_error("missing setup after", a);
            o.setup = argv[++i];
        } else if (!std::strcmp(a, "--force")) {
            o.force = true;
        } else if (!std::strcmp(a, "--speed")) {
            if (i + 1 >= argc) return usage_error("missing number after", a);
            const char* v = argv[++i];
            // 0 is let through because pace_wait takes it as a run without waiting.
            if (!option_number(v, 0, 100000, pace)) return usage_error("--speed takes a whole number from 0 to 100000, not", v);
        } else if (!std::strcmp(a, "--pause")) {
            if (i + 1 >= argc) return usage_error("missing number after", a);
            const char* v = argv[++i];
            // The range starts at 1 so that 0 can mean that no pause was given, as the test after
            // the loop takes it.
            if (!option_number(v, 1, 100000, o.pause)) return usage_error("--pause takes a whole number from 1 up, not", v);
        } else if (!std::strcmp(a, "--scale")) {
            if (i + 1 >= argc) return usage_error("missing number after", a);
            const char* v = argv[++i];
            if (!option_number(v, 1, 10, o.scale)) return usage_error("--scale takes a whole number from 1 to 10, not", v);
        } else if (a[0] != '-' && !o.play && !o.script) {
            // A file without an option, as Windows gives one dropped on the
            // program or opened with it: played, as with --play.
            o.play = a;
        } else {
            // A second bare file name also ends here, since o.play or o.script is then already
            // set.
            return usage_error("unknown option", a);
        }
    }
    // These tests wait for the end of the loop because the options may come in either order, as in
    // --pause 2 --play FILE.
    if (o.script && o.play) return usage_error("--script runs without a window; it cannot go with", "--play");
    if (o.pause && !o.play) return usage_error("a pause is a played lesson's: --play FILE goes with", "--pause");
    // Negative because 0 and 2 are exit codes here; main ends on anything from 0 up.
    return -1;
}
