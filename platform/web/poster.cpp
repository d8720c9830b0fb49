// Writes the page's poster at build time: the program's own first picture,
// as the page's canvas would first show it. The program starts on a backend
// that keeps what it presents; when it first waits for the user (the title
// waits for a key or the right button), the picture it presented last is
// the one the page would show then. It is written as a line of "w h", a
// line of the 16 colours (R G B, 0 to 255) and a line of the pixels'
// palette indices, a hexadecimal digit each, row after row (poster_page.js
// packs them into the page):
//   poster OUT.txt
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/demarrage.h"
#include "control/reset.h"
#include "platform/platform.h"

namespace {

struct Kept {
    const char* out;
    int w, h;
    std::vector<uint8_t> pix;
    uint8_t rgb[16][3];
    bool have;
};
Kept kept;

std::string encoded() {
    std::string s = std::to_string(kept.w) + " " + std::to_string(kept.h) + "\n";
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) s += std::to_string(kept.rgb[i][c]) + (i == 15 && c == 2 ? "\n" : " ");
    for (uint8_t v : kept.pix) s += "0123456789abcdef"[v & 15];
    s += "\n";
    return s;
}

[[noreturn]] void write_and_end() {
    std::FILE* f = kept.have ? std::fopen(kept.out, "w") : nullptr;
    bool ok = f && std::fputs(encoded().c_str(), f) >= 0;
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "poster: cannot write %s\n", kept.out);
    std::exit(ok ? 0 : 1);
}

bool keeper_yes() { return true; }
bool keeper_open(int, int) { return true; }
void keeper_close() { kept.have = false; }
void keeper_present(const PlatFrame& f) {
    kept.w = f.w;
    kept.h = f.h;
    kept.pix.assign(f.pix, f.pix + size_t(f.w) * size_t(f.h));
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) kept.rgb[i][c] = f.rgb[i][c];
    kept.have = true;
}
// The program waits for the user: what it shows now is its first picture.
void keeper_poll(int flags) {
    if (flags & (PLAT_IDLE | PLAT_WANT_KEY)) write_and_end();
}
void keeper_warp(int, int) {}
uint64_t keeper_clock_us() { return 0; }
void keeper_sleep_until(uint64_t) { write_and_end(); }
bool keeper_sound(bool) { return false; }
int keeper_end() { return 1; }

constexpr Platform KEEPER = {keeper_yes, keeper_open, keeper_close, keeper_present, keeper_poll,
                             keeper_warp, keeper_clock_us, keeper_sleep_until, keeper_sound, keeper_end};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: poster OUT.txt\n");
        return 2;
    }
    kept.out = argv[1];
    reset_globals();  // as the program starts: loaded, the additions joined to its polling
    plat = &KEEPER;
    Demarrage();
    return 1;
}
