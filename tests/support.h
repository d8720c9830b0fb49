#pragma once
// Test doubles and helpers: a backend that records what the program asks of
// it, and ways to run the whole program from a script.
#include <functional>
#include <string>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

struct Recorder {
    std::vector<std::pair<int, int>> opened;   // modes opened
    std::vector<std::pair<int, int>> warps;    // where the hand's pointer was put
    std::vector<int> poll_flags;
    PlatFrame last{};
    int presents = 0;
    int closes = 0;
    bool pointer = true;
    int key_when_wanted = -1;
    uint64_t clock = 0;                        // moved on by sleep_until only
    int sleeps = 0;
    std::vector<bool> sounds;                  // what sound() was told
    bool audio = true;                         // sound() finds an audio device
    std::function<void()> on_poll;             // run at each poll, before the program sees it
    std::function<void(const PlatFrame&)> on_present;  // run at each present
    std::string pictures;                      // the folder a played script's pictures go to
    const PlatSink* in = &program_input;       // where its input goes
};
extern Recorder rec;

// Resets the program (and the recorder) and installs the recording backend.
void use_recorder();

// A fresh program on the recording backend with the driver and the fonts
// registered, the mouse reset, and graphics open in mode 1 or 2.
void open_mode(int mode);
// Graphics opened in mode 1 or 2 through plat, as it is, with the driver
// and the fonts registered.
void open_graphics(int mode);
// The oscillations as start-up leaves them: periods 100, phases 0, amplitudes 30.
void set_defaults();
// Pixels of a colour in a rectangle of the active page, corners included.
int count(int color, int x0, int y0, int x1, int y1);
// The pixels of a rectangle, row after row.
std::vector<uint8_t> region(int x0, int y0, int x1, int y1);

// Runs the whole program in-process from a script (for death tests: it
// never returns). At the script's end, before the program ends, prints
// the mouse driver's and the program's state on stderr as
// "END cursor X Y range XMIN XMAX YMIN YMAX visible V mode W H zoom Z t T xs XS maxi A B C periode A B C phase A B C".
void run_script_program(const std::string& script);

// Runs the whole program in-process from a script and returns when the
// script ends, with the screen and the state as the program left them.
// The flags of its polls are in rec.poll_flags.
void run_script_here(const std::string& script);

// The locale the program's language follows: LC_ALL set to value (empty: none).
void set_locale(const char* value);

// Runs the built program with arguments; returns its exit code.
int run_binary(const std::string& args, std::string* out = nullptr, std::string* err = nullptr);

// Width and height of a PNG file, or -1, -1.
std::pair<int, int> png_size(const std::string& path);
// Pixel of an RGB PNG as 0xRRGGBB.
unsigned png_pixel(const std::string& path, int x, int y);
// A whole PNG read once, for many pixels (0 x 0 if unreadable).
struct PngPixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    unsigned at(int x, int y) const;    // 0xRRGGBB
};
PngPixels png_read(const std::string& path);

std::string temp_dir();           // a fresh folder for this test

// The frequency of samples [from, to) at PLAT_SOUND_RATE, from the first to
// the last upward zero crossing, each placed between its two samples; 0
// with fewer than two.
double frequency(const std::vector<int16_t>& s, size_t from, size_t to);
