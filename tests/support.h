#pragma once
// Test doubles and helpers: a backend that records what the program asks of
// it, and ways to run the whole program from a script.
#include <functional>
#include <string>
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
    std::function<void()> on_poll;             // run at each poll, before the program sees it                  // given at a poll that waits for a key
};
extern Recorder rec;

// Resets the program and installs the recording backend.
void use_recorder();

// Runs the whole program in-process from a script (for death tests: it
// never returns). At the script's end, before the program ends, prints
// the mouse driver's and the program's state on stderr as
// "END cursor X Y range XMIN XMAX YMIN YMAX visible V mode W H zoom Z t T xs XS maxi A B C periode A B C phase A B C".
void run_script_program(const std::string& script);

// Runs the built program with arguments; returns its exit code.
int run_binary(const std::string& args, std::string* out = nullptr, std::string* err = nullptr);

// Width and height of a PNG file, or -1, -1.
std::pair<int, int> png_size(const std::string& path);
// Pixel of an RGB PNG as 0xRRGGBB.
unsigned png_pixel(const std::string& path, int x, int y);

std::string temp_dir();           // a fresh folder for this test
