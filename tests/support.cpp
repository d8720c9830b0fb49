#include "tests/support.h"

#include <png.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "control/demarrage.h"
#include "control/reset.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/poll.h"
#include "model/globals.h"
#include "model/oscillations.h"
#include "input/F_SOURIS.h"
#include "platform/script/script.h"
#include "platform/record/record.h"

Recorder rec;

std::string plat_pictures_folder() { return rec.pictures; }

namespace {

bool r_pointer() { return rec.pointer; }
bool r_open(int w, int h) { rec.opened.push_back({w, h}); return true; }
void r_close() { rec.closes++; }
// The frame and the count are updated before the hook, so on_present can already read both from
// rec.
void r_present(const PlatFrame& f) {
    rec.last = f;
    rec.presents++;
    if (rec.on_present) rec.on_present(f);
}
// The hook goes first, so it can supply a key itself; kbd_waiting() then ends the poll early.
// Otherwise a poll that wants a key gets key_when_wanted, and a negative value throws, so the test
// fails instead of waiting forever.
void r_poll(int flags) {
    rec.poll_flags.push_back(flags);
    if (rec.on_poll) rec.on_poll();
    if (!(flags & PLAT_WANT_KEY) || kbd_waiting()) return;
    if (rec.key_when_wanted < 0) throw std::runtime_error("the program waits for a key that will never come");
    rec.in->key(rec.key_when_wanted);
}
void r_warp(int x, int y) { rec.warps.push_back({x, y}); }
uint64_t r_clock() { return rec.clock; }
// Time jumps forward to the moment asked for and never back: with the clock at 800, sleeping until
// 500 leaves 800. The call is counted either way.
void r_sleep_until(uint64_t us) { rec.sleeps++; if (us > rec.clock) rec.clock = us; }
bool r_sound(bool on) {
    rec.sounds.push_back(on);
    return rec.audio;
}
int r_end() { return 0; }
constexpr Platform RECORDER = {r_pointer, r_open, r_close, r_present, r_poll, r_warp, r_clock, r_sleep_until, r_sound,
                               r_end};

// Must be set before plat points at WRAPPED or ENDING: the w_ functions use it without a null
// check.
const Platform* script_backend;

void report_end() {
    std::fprintf(stderr, "END cursor %d %d range %d %d %d %d visible %d mode %d %d zoom %d t %.0f xs %d", ms.x, ms.y,
                 ms.xmin, ms.xmax, ms.ymin, ms.ymax, ms_visible() ? 1 : 0, gfx.w, gfx.h, zoom, t, xs);
    std::fprintf(stderr, " maxi %d %d %d periode %d %d %d phase %d %d %d\n", maxi[0], maxi[1], maxi[2], periode[0],
                 periode[1], periode[2], phase[0], phase[1], phase[2]);
}

// The state is reported from inside the poll that sees the end, because run_script_program gets no
// control back afterwards.
void w_poll(int flags) {
    script_backend->poll(flags);
    if (polls.quit) report_end();
}

// Wraps the script backend so that its end can be observed.
bool w_pointer() { return script_backend->pointer(); }
bool w_open(int w, int h) { return script_backend->open(w, h); }
void w_close() { script_backend->close(); }
void w_present(const PlatFrame& f) { script_backend->present(f); }
void w_warp(int x, int y) { script_backend->warp(x, y); }
uint64_t w_clock() { return script_backend->clock_us(); }
void w_sleep_until(uint64_t us) { script_backend->sleep_until(us); }
bool w_sound(bool on) { return script_backend->sound(on); }
int w_end() { return script_backend->end(); }
constexpr Platform WRAPPED = {w_pointer, w_open, w_close, w_present, w_poll, w_warp, w_clock, w_sleep_until, w_sound,
                              w_end};

// The end of a script run by run_script_here, thrown out of the program.
struct ScriptEnded {};

// The flags are noted before forwarding, so the poll that throws is recorded too. The exception
// unwinds through the program to run_script_here.
void e_poll(int flags) {
    rec.poll_flags.push_back(flags);
    script_backend->poll(flags);
    if (polls.quit) throw ScriptEnded{};
}
constexpr Platform ENDING = {w_pointer, w_open, w_close, w_present, e_poll, w_warp, w_clock, w_sleep_until, w_sound,
                             w_end};

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

void use_recorder() {
    reset_globals();
    rec_reset();
    // A new Recorder also drops the hooks of an earlier test, whose captured variables may be
    // gone.
    rec = Recorder{};
    plat = &RECORDER;
}

void open_mode(int mode) {
    use_recorder();
    open_graphics(mode);
}

void open_graphics(int mode) {
    Test_init_souris();
    registerbgidriver(EGAVGA_driver);
    registerbgifont(triplex_font);
    registerbgifont(small_font);
    int d = 9;
    initgraph(&d, &mode, "");
}

void set_defaults() {
    for (int onde = 0; onde < 3; onde++) {
        periode[onde] = 100;
        phase[onde] = 0;
        maxi[onde] = 30;
    }
    C_pulsation();
}

int count(int color, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) n += getpixel(x, y) == color;
    return n;
}

// Pixel (x, y) is at (y - y0) * (x1 - x0 + 1) + x - x0: in region(10, 20, 19, 29), pixel (12, 21)
// is at 12.
std::vector<uint8_t> region(int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> r;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) r.push_back(uint8_t(getpixel(x, y)));
    return r;
}

void run_script_program(const std::string& script) {
    reset_globals();
    script_backend = script_from_text("test", script, program_input);
    if (!script_backend) std::exit(99);
    plat = &WRAPPED;
    Demarrage();
}

// A rejected script throws before plat changes. This function does not itself clear rec, so
// poll_flags grows from what was there.
void run_script_here(const std::string& script) {
    reset_globals();
    script_backend = script_from_text("test", script, program_input);
    if (!script_backend) throw std::runtime_error("a bad script");
    plat = &ENDING;
    try {
        Demarrage();
    } catch (const ScriptEnded&) {
        // Still true from the poll that threw; a later poll by the test would look like the end of
        // input.
        polls.quit = false;
    }
}

namespace {

#ifdef _WIN32
// cmd.exe gives the program's exit code as it is.
constexpr const char* NO_INPUT = "NUL";
int exit_code(int status) { return status; }
#else
constexpr const char* NO_INPUT = "/dev/null";
// A death by signal becomes 128 plus its number, as shells report it: signal 9 gives 137.
int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }
#endif

}  // namespace

// Each run has its own folder, so outputs never mix, and an empty standard input, so a read ends
// at once. The shell splits args, which lets a test name several files.
int run_binary(const std::string& args, std::string* out, std::string* err) {
    std::string dir = temp_dir();
    std::string cmd = std::string(SINOSTRA_BIN) + " " + args + " >" + dir + "/out 2>" + dir + "/err <" + NO_INPUT;
    int code = exit_code(std::system(cmd.c_str()));
    if (out) *out = slurp(dir + "/out");
    if (err) *err = slurp(dir + "/err");
    return code;
}

std::pair<int, int> png_size(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {-1, -1};
    // Only the header was read. Without png_image_finish_read the reader must be freed by hand;
    // the width and height stay in img.
    png_image_free(&img);
    return {int(img.width), int(img.height)};
}

PngPixels png_read(const std::string& path) {
    PngPixels p;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return p;
    // Set before PNG_IMAGE_SIZE, which depends on it: three bytes a pixel, so 640 x 480 needs
    // 921600. The row stride of 0 below packs rows without padding, as at() expects.
    img.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(img));
    png_image_finish_read(&img, nullptr, p.rgb.data(), 0, nullptr);
    p.w = int(img.width);
    p.h = int(img.height);
    return p;
}

// The point must lie inside the picture. In one 640 wide, (1, 2) starts at byte (2 * 640 + 1) * 3
// = 3843.
unsigned PngPixels::at(int x, int y) const {
    size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
    return unsigned(rgb[i]) << 16 | unsigned(rgb[i + 1]) << 8 | rgb[i + 2];
}

unsigned png_pixel(const std::string& path, int x, int y) {
    PngPixels p = png_read(path);
    // An unreadable file gives a value no pixel can have, since colours stop at 0xFFFFFF.
    return p.w ? p.at(x, y) : 0xFFFFFFFFu;
}

std::string temp_dir() {
    // A name nobody has taken: create_directory fails on one that exists.
    std::random_device seed;
    std::mt19937_64 gen(uint64_t(seed()) << 32 | seed());
    for (int i = 0; i < 100; i++) {
        auto d = std::filesystem::temp_directory_path() / ("sinostra-test-" + std::to_string(gen()));
        if (std::filesystem::create_directory(d)) return d.string();
    }
    throw std::runtime_error("no temporary folder");
}

void set_locale(const char* value) {
#ifdef _WIN32
    _putenv_s("LC_ALL", value);
#else
    setenv("LC_ALL", value, 1);
#endif
}

double frequency(const std::vector<int16_t>& s, size_t from, size_t to) {
    double first = -1, last = -1;
    int n = 0;
    for (size_t i = from + 1; i < to; i++)
        if (s[i - 1] < 0 && s[i] >= 0) {
            // A straight line between the two samples: -100 at 10 and 300 at 11 cross at 10 + 100
            // / 400 = 10.25. The divisor is at least 1, as the signs differ.
            double at = double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]);
            if (first < 0) first = at;
            last = at;
            n++;
        }
    // n crossings enclose n - 1 periods: 11 crossings spread over 1000 samples make a period of
    // 100.
    return n < 2 ? 0 : (n - 1) * PLAT_SOUND_RATE / (last - first);
}
