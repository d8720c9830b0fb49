#include "control/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* USAGE =
    "usage: sinostra [--script FILE] [--speed N] [--scale N] [--fullscreen] [--help] [--version]\n"
    "  --script FILE  run without a window, mouse and keyboard from FILE (see README)\n"
    "  --speed N      continuous run at N steps a second (1 to 100000; 0 as fast as it draws; 200)\n"
    "  --scale N      window of N times 640x480 pixels (1 to 10)\n"
    "  --fullscreen   start in full screen (Alt+Enter toggles it)\n"
    "  --help         this text\n"
    "  --version      the program's version\n";

int usage_error(const char* what, const char* arg) {
    std::fprintf(stderr, "sinostra: %s '%s'\n%s", what, arg, USAGE);
    return 2;
}

bool whole_number(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

}  // namespace

int lire_options(int argc, char** argv, PlatOptions& o, int& pace) {
    o = PlatOptions{nullptr, 0, false};
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--help")) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (!std::strcmp(a, "--version")) {
            std::printf("sinostra %s\n", SINOSTRA_VERSION);
            return 0;
        }
        if (!std::strcmp(a, "--fullscreen")) {
            o.fullscreen = true;
        } else if (!std::strcmp(a, "--script")) {
            if (i + 1 >= argc) return usage_error("missing file after", a);
            o.script = argv[++i];
        } else if (!std::strcmp(a, "--speed")) {
            if (i + 1 >= argc) return usage_error("missing number after", a);
            const char* v = argv[++i];
            if (!whole_number(v, 0, 100000, pace)) return usage_error("--speed takes a whole number from 0 to 100000, not", v);
        } else if (!std::strcmp(a, "--scale")) {
            if (i + 1 >= argc) return usage_error("missing number after", a);
            const char* v = argv[++i];
            if (!whole_number(v, 1, 10, o.scale)) return usage_error("--scale takes a whole number from 1 to 10, not", v);
        } else {
            return usage_error("unknown option", a);
        }
    }
    return -1;
}
