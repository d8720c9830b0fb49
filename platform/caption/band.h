#pragma once
// The caption band: what a playing lesson says, shown outside the program's
// picture (below it in the window, beside the canvas in the page). Two lines
// of caption, then a line that says where the lesson stands, in the band's
// own 8 by 16 font on a 640-pixel width. No backend here: the window draws
// the band with band_render, the tests measure captions with band_wrap.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/fonts/band_font.h"
#include "text/language.h"

constexpr int CAPTION_W = 640;            // the picture's width
constexpr int CAPTION_H = 60;             // rows below the picture, at scale 1
constexpr int BAND_MARGIN = 8;            // either side
constexpr int BAND_LINE_CHARS = (CAPTION_W - 2 * BAND_MARGIN) / BAND_GLYPH_W;
constexpr int BAND_CAPTION_LINES = 2;

// The caption in the band's lines, broken at spaces; empty with why in
// message when it is not UTF-8, has a character the font lacks, or needs
// more than BAND_CAPTION_LINES lines.
std::vector<std::u32string> band_wrap(std::string_view text, std::string& message);

// Where a playing lesson stands.
struct BandState {
    std::string caption;                  // shown now, UTF-8 (empty: none yet)
    int pause;                            // pauses reached so far
    int pauses;                           // in the whole lesson
    bool paused;                          // it waits at pause number `pause`
    bool refused;                         // a key or a click did nothing: say which ones do
    bool ended;                           // the lesson is over and the user has the controls
};

// The band's last line, in that language.
std::string band_status(const BandState& s, Lang lang);

struct BandColours {
    uint32_t paper, ink, status;
};
// The band's colours as a layer's: its paper, its caption's ink, its status line's.
enum { CAPTION_PAPER, CAPTION_INK, CAPTION_STATUS, CAPTION_COLOURS };
constexpr uint8_t CAPTION_RGB[CAPTION_COLOURS][3] = {{32, 32, 40}, {255, 255, 255}, {255, 220, 120}};
// The band at scale k: CAPTION_W * k by CAPTION_H * k pixels from out, rows of pitch values.
void band_render(const BandState& s, Lang lang, uint32_t* out, int pitch, int k, const BandColours& c);
// A message of the window's own in the band's place (a save that failed), at
// scale 1 in the user's language, coloured by the layer's colour indices:
// what failed and why, each line cut to the band's width at its start (a file
// name's end and the reason are what matter), a character the font lacks
// shown as '?', and, in the status's colour, that a key or a click closes it.
// Its pixels go into pixels; its three lines are returned, as the layer's text.
std::string band_message(TextId what, const std::string& error, std::vector<uint8_t>& pixels);
