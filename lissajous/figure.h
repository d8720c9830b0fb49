#pragma once
// The figure of two oscillations at right angles (Lissajous's): the point
// whose x is one plotted oscillation and whose y another, its trail since
// the last edit or reset, in a square panel beside the picture with what
// the figure is said under it (theory/perpendicular.h). A layer of its own,
// never drawn into the program's pixels; off, it costs one test a frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "text/language.h"

constexpr int FIGURE_W = 320, FIGURE_H = 480;  // the panel: the figure's square, then its lines
constexpr int FIGURE_SCALE = 4;                 // panel pixels a plotted pixel
constexpr int FIGURE_C = FIGURE_W / 2;          // the axes' crossing, x and y

// The figure's colours.
enum { FIG_PAPER, FIG_AXES, FIG_TRAIL, FIG_POINT, FIG_CURSOR, FIG_INK, FIG_COLOURS };
constexpr uint8_t FIGURE_RGB[FIG_COLOURS][3] = {
    {24, 24, 32}, {150, 150, 160}, {120, 220, 255}, {255, 220, 80}, {240, 100, 240}, {235, 235, 235},
};

// The command's values, in the order of its words: off, on, the pairs of
// oscillations on the axes.
enum { FIGURE_OFF, FIGURE_ON, FIGURE_PAIR_12, FIGURE_PAIR_13, FIGURE_PAIR_23 };
// Its keys: on and off, the next pair.
enum { FIGURE_KEY_TOGGLE, FIGURE_KEY_PAIR };

struct FigureState {
    bool on;
    bool shown;                   // in the frames: on, and the main screen up
    int pair = FIGURE_PAIR_12;
    Lang lang;                    // its lines' language, from the locale when it comes on
    std::vector<uint8_t> trail;   // FIGURE_W x FIGURE_W: 1 where the trail passed
    long last_step = -1;          // the newest column in the trail, -1 for none
    double last_t;                // its time
    int last_x, last_y;           // its point in the panel
    int params[9];                // the parameters the trail was drawn with
    long seen_history = -1, seen_measure = -1;  // their changes when it was last drawn; -1: draw
    std::vector<uint8_t> pix;     // the panel, FIGURE_W x FIGURE_H colours of FIGURE_RGB
    std::string text;             // its lines
    long changes;
};
extern FigureState fig;

void figure_reset();
void ev_figure(int op);
bool ev_figure_key(int key, int& op);
