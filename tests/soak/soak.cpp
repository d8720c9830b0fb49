// Random-input soak: long seeded streams of pointer moves, button presses and
// keys (and the measure's and the lessons' commands) fed to the whole program through the script backend, with the
// program's invariants checked at every poll, and the desktop's copy of the
// window, drawn only where frames said the screen changed, compared with the
// whole screen drawn afresh. A failure prints its seed and
// saves the shortest input that still fails as a script anyone can replay.
//
// soak [EVENTS [SEED]]: EVENTS input events in all (default 1000000), in
// chunks of 100000, each chunk its own program run.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "control/demarrage.h"
#include "control/reset.h"
#include "gfx/graphics.h"
#include "input/mouse.h"
#include "input/poll.h"
#include "model/globals.h"
#include "platform/script/script.h"
#include "platform/sdl/picture.h"

namespace {

constexpr size_t CHUNK = 100000;

// Where the program reacts: buttons, sliders, panel lines (and the title's
// whole screen). QUITTER is left out: it would end a run at once.
struct Spot { int x, y, jitter; };
constexpr Spot SPOTS[] = {
    {590, 214, 12}, {590, 244, 12}, {590, 274, 12}, {427, 60, 10}, {427, 140, 10}, {427, 225, 10},
    {200, 118, 190}, {200, 199, 190}, {200, 280, 190}, {462, 90, 18}, {462, 106, 18}, {462, 118, 18},
    {462, 171, 18}, {462, 187, 18}, {462, 199, 18}, {462, 252, 18}, {462, 268, 18}, {462, 280, 18},
    {445, 100, 4}, {555, 244, 2}, {629, 274, 2},
};

bool on_quitter(int x, int y) { return x >= 555 && x <= 629 && y >= 175 && y <= 193; }

struct Gen {
    std::mt19937_64 rng;
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return pick(0, 99) < percent; }
};

void add_move(Gen& g, std::vector<std::string>& out) {
    int x, y;
    do {
        if (g.chance(70)) {
            const Spot& s = SPOTS[g.pick(0, int(sizeof SPOTS / sizeof SPOTS[0]) - 1)];
            x = s.x + g.pick(-s.jitter, s.jitter);
            y = s.y + g.pick(-s.jitter, s.jitter);
        } else {
            x = g.pick(-20, 660);
            y = g.pick(-20, 500);
        }
    } while (on_quitter(x, y));
    out.push_back("move " + std::to_string(x) + " " + std::to_string(y));
}

void add_key(Gen& g, std::vector<std::string>& out) {
    int k = g.pick(0, 99);
    if (k < 45) out.push_back("key " + std::to_string(g.pick('0', '9')));
    else if (k < 60) out.push_back("key 13");
    else if (k < 70) { out.push_back("key 0"); out.push_back("key " + std::to_string(g.pick(59, 134))); }
    else if (k < 80) out.push_back("key " + std::to_string(g.pick(128, 255)));
    else out.push_back("key " + std::to_string(g.pick(1, 127)));
}

// The measure's commands strewn through a stream, from a generator of their
// own: the stream's input stays what the seed always gave, and the window's
// copy must follow the overlay too.
std::vector<std::string> with_measure(uint64_t seed, const std::vector<std::string>& in) {
    Gen g{std::mt19937_64(seed ^ 0x6d65737572654dULL)};
    const char* words[] = {"on", "off", "mark", "unmark"};
    std::vector<std::string> out;
    for (const std::string& line : in) {
        if (g.chance(2))
            out.push_back("measure " + (g.chance(50) ? std::to_string(g.pick(0, 399)) : std::string(words[g.pick(0, 3)])));
        out.push_back(line);
    }
    return out;
}

// The lessons' commands strewn the same way: a title, captions in both
// languages, pauses, which change nothing without a window whatever lies
// around them. A caption's pair never comes beside another: the stream's
// own lines lie between.
std::vector<std::string> with_lessons(uint64_t seed, const std::vector<std::string>& in) {
    Gen g{std::mt19937_64(seed ^ 0x6c6573736f6e73ULL)};
    std::vector<std::string> out = {"title fr Essai", "title en Soak"};
    for (const std::string& line : in) {
        if (g.chance(1)) {
            if (g.chance(50)) {
                out.push_back("pause");
            } else {
                std::string n = std::to_string(g.pick(1, 99));
                out.push_back("caption fr Légende " + n + " : la somme √ ≈ − ·");
                out.push_back("caption en Caption " + n);
            }
        }
        out.push_back(line);
    }
    return out;
}

// Returns the script's lines; events counts every line but the waits (and the measure's and the lessons').
std::vector<std::string> generate(uint64_t seed, size_t events) {
    Gen g{std::mt19937_64(seed)};
    std::vector<std::string> out;
    const char* buttons[] = {"left", "right", "middle"};
    size_t made = 0;
    while (made < events) {
        size_t before = out.size();
        int r = g.pick(0, 99);
        if (r < 35) add_move(g, out);
        else if (r < 60) out.push_back(std::string(g.chance(55) ? "press " : "release ") + buttons[g.pick(0, 9) < 7 ? 0 : g.pick(1, 2)]);
        else if (r < 80) add_key(g, out);
        else if (r < 83) for (int n = g.pick(2, 6); n > 0; n--) add_key(g, out);
        else {
            out.push_back("wait " + std::to_string(g.chance(90) ? g.pick(0, 5) : g.pick(20, 200)));
            continue;
        }
        made += out.size() - before;
    }
    return with_lessons(seed, with_measure(seed, out));
}

// Ends whatever the stream left going (a held button, a run, a typed entry)
// so that the program must be back at its command loop. The first wait lets
// the program read every button change still waiting (up to 64, one a pass of
// the command loop) before keys come that a view switch would discard.
const char* RESCUE =
    "release left\nrelease middle\nrelease right\nwait 300\n"
    "type 5\nkey 13\ntype 5\nkey 13\ntype 5\nkey 13\nwait 5\n"
    "press right\nwait 5\nrelease right\nwait 5\ntype 5\nkey 13\nwait 200\n";

// --- the checked run, in a child process ---

const Platform* inner;
long polls_seen;

// The window as the desktop would show it: letterboxed at scale 2, drawn
// where frames changed, every few frames as a backend that shows less often
// than it is given frames.
constexpr int WIN_W = 1400, WIN_H = 1000;
constexpr int SHOW_EVERY = 3, COMPARE_EVERY = 101;
struct Shown {
    std::vector<uint32_t> copy, fresh;
    Picture pic, fresh_pic;
    Damage damage;
    PlatFrame frame;
    bool whole;
    long presents;
};
Shown shown;

[[noreturn]] void violation(const char* what) {
    std::fprintf(stderr, "VIOLATION: %s (poll %ld)\n", what, polls_seen);
    std::fflush(stderr);
    _exit(3);
}

bool at_rest() {
    return ms_visible() && gfx.w == 640 && gfx.h == 480 && ms.xmin == 0 && ms.xmax == 629 && ms.ymin == 0 && ms.ymax == 463;
}

// The ranges of the drags: the amplitude pins x at 434, the period pins y on its line.
bool in_drag() {
    for (int o = 0; o < 3; o++) {
        int Y = 78 + 81 * o, P = 118 + 81 * o;
        if (ms.xmin == 434 && ms.xmax == 434 && ms.ymin == Y - 30 && ms.ymax == Y) return true;
        if (ms.xmin == 20 && ms.xmax == 415 && ms.ymin == P + 6 && ms.ymax == P + 6) return true;
    }
    return false;
}

void check() {
    polls_seen++;
    if (t != std::floor(t) || t < -1 || t > 999999) violation("t is not a whole number in -1..999999");
    if (xs < 0 || xs > 399) violation("xs is outside 0..399");
    if (zoom != 0 && zoom != 1) violation("zoom is neither 0 nor 1");
    if (ms.x < ms.xmin || ms.x > ms.xmax || ms.y < ms.ymin || ms.y > ms.ymax) violation("the cursor is outside its ranges");
    if (ms.w > 0 && (ms.xmin < 0 || ms.xmax >= ms.w || ms.ymin < 0 || ms.ymax >= ms.h)) violation("a range leaves the screen");
    if (ms.shown > 0) violation("more shows than hides");
    if (polls_seen % 997 == 0 && gfx.w > 0)
        for (int p = 0; p < 2; p++)
            for (size_t i = size_t(gfx.w) * size_t(gfx.h); i < sizeof gfx.page[p]; i += 61)
                if (gfx.page[p][i]) violation("something was drawn outside the screen");
    if (ms_visible() && gfx.h == 480 && !at_rest() && !in_drag()) violation("the cursor is shown with ranges of no drag");
    if (!at_rest()) return;
    for (int o = 0; o < 3; o++) {
        if (maxi[o] < 0 || maxi[o] > 30) violation("an amplitude is outside 0..30");
        if (periode[o] < 5 || periode[o] > 400) violation("a period is outside 5..400");
        if (phase[o] < 0 || phase[o] > 359) violation("a phase is outside 0..359");
        double p = 6.283185307179586;
        p = p / double(periode[o]);
        if (pulsa[o] != p || phase_rad[o] != (double(phase[o]) * 3.141592653589793) / 180.0)
            violation("pulsa or phase_rad is not what the parameters give");
    }
}

Colours32 colours(const PlatFrame& f) {
    return frame_colours(f, [](const uint8_t v[3]) { return uint32_t(v[0]) << 16 | uint32_t(v[1]) << 8 | v[2]; });
}

void show_copy() {
    Colours32 c = colours(shown.frame);
    if (shown.whole || shown.damage.all) {
        std::fill(shown.copy.begin(), shown.copy.end(), 0);
        picture_draw(shown.pic, shown.frame, {0, 0, shown.frame.w, shown.frame.h}, c);
    } else {
        std::vector<PlatRect> rects(DAMAGE_MAX_RECTS);
        int n = damage_rects(shown.damage, shown.frame.w, shown.frame.h, rects.data());
        for (int i = 0; i < n; i++) picture_draw(shown.pic, shown.frame, rects[size_t(i)], c);
    }
    damage_clear(shown.damage);
    shown.whole = false;
}

void compare_copy() {
    if (shown.presents == 0) return;
    show_copy();
    std::fill(shown.fresh.begin(), shown.fresh.end(), 0);
    picture_draw(shown.fresh_pic, shown.frame, {0, 0, shown.frame.w, shown.frame.h}, colours(shown.frame));
    if (shown.copy != shown.fresh) violation("the window drawn where frames changed differs from the whole screen drawn afresh");
}

void c_poll(int flags) {
    check();
    inner->poll(flags);
    if (polls.quit && !at_rest()) violation("the input ended and the program is not back at its command loop");
    if (polls.quit) compare_copy();
}
bool c_pointer() { return inner->pointer(); }
bool c_open(int w, int h) {
    compare_copy();
    shown.copy.assign(size_t(WIN_W) * WIN_H, 0);
    shown.fresh.assign(size_t(WIN_W) * WIN_H, 0);
    picture_layout(shown.pic, shown.copy.data(), WIN_W, WIN_W, WIN_H, w, h);
    picture_layout(shown.fresh_pic, shown.fresh.data(), WIN_W, WIN_W, WIN_H, w, h);
    shown.whole = true;
    shown.presents = 0;
    return inner->open(w, h);
}
void c_close() { inner->close(); }
void c_present(const PlatFrame& f) {
    inner->present(f);
    shown.frame = f;
    damage_frame(shown.damage, f);
    if (++shown.presents % SHOW_EVERY == 0) show_copy();
    if (shown.presents % COMPARE_EVERY == 0) compare_copy();
}
void c_warp(int x, int y) { inner->warp(x, y); }
uint64_t c_clock() { return inner->clock_us(); }
void c_sleep(uint64_t us) { inner->sleep_until(us); }
bool c_sound(bool on) { return inner->sound(on); }
int c_end() { return inner->end(); }
constexpr Platform CHECKED = {c_pointer, c_open, c_close, c_present, c_poll, c_warp, c_clock, c_sleep, c_sound, c_end};

std::string join(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s + RESCUE;
}

// Runs the program over lines; empty when all held, else what failed.
std::string run(const std::vector<std::string>& lines) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        dup2(pipefd[1], 2);
        reset_globals();
        inner = script_from_text("soak", join(lines), program_input);
        if (!inner) _exit(4);
        plat = &CHECKED;
        Demarrage();
    }
    close(pipefd[1]);
    std::string err;
    char buf[512];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) err.append(buf, size_t(n));
    close(pipefd[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (WIFEXITED(st) && WEXITSTATUS(st) == 0) return "";
    if (err.empty()) err = WIFSIGNALED(st) ? "killed by signal " + std::to_string(WTERMSIG(st)) : "exit " + std::to_string(WEXITSTATUS(st));
    return err;
}

// Delta debugging over lines: the smallest input found that still fails.
std::vector<std::string> shrink(std::vector<std::string> lines) {
    size_t parts = 2;
    int trials = 0;
    while (lines.size() > 1 && trials < 400) {
        size_t size = (lines.size() + parts - 1) / parts;
        bool cut = false;
        for (size_t start = 0; start < lines.size() && trials < 400; start += size) {
            std::vector<std::string> rest(lines.begin(), lines.begin() + long(start));
            rest.insert(rest.end(), lines.begin() + long(std::min(lines.size(), start + size)), lines.end());
            trials++;
            // A cut may leave two captions of one language side by side.
            int bad_line = 0;
            std::string message;
            if (!script_parse(join(rest), bad_line, message)) continue;
            if (!run(rest).empty()) {
                lines = rest;
                parts = std::max<size_t>(parts - 1, 2);
                cut = true;
                break;
            }
        }
        if (!cut) {
            if (size == 1) break;
            parts = std::min(parts * 2, lines.size());
        }
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    size_t events = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1991;
    size_t done = 0;
    for (uint64_t s = seed; done < events; s++) {
        size_t n = std::min(CHUNK, events - done);
        std::vector<std::string> lines = generate(s, n);
        std::string failure = run(lines);
        if (!failure.empty()) {
            std::fprintf(stderr, "soak: seed %llu failed: %s", (unsigned long long)s, failure.c_str());
            std::vector<std::string> small = shrink(lines);
            std::string path = "soak-failure-" + std::to_string(s) + ".txt";
            std::ofstream(path) << join(small);
            std::fprintf(stderr, "soak: shortest failing input (%zu lines before the rescue) saved as %s\n", small.size(),
                         path.c_str());
            return 1;
        }
        done += n;
    }
    std::printf("soak: %zu input events, seeds %llu.., all invariants held\n", done, (unsigned long long)seed);
    return 0;
}
