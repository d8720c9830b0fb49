#pragma once
// The script language, read by the script backend and written by the
// recorder: its one grammar.
// Script commands, one a line ('#' starts a comment):
//   mouse none            (first command only) no pointing device
//   speed N               (before any input) the continuous run's pace the
//                         script was made at, unless --speed gives one
//   move X Y              the hand's pointer to (X, Y), screen pixels
//   press B / release B   B is left, middle or right
//   key N...              key codes 0..255, given together
//   type TEXT             each character of TEXT as a key
//   wait N [Tms]          the next N polls see the input unchanged; T is
//                         how long they took when recorded
//   shot FILE [SCALE]     the visible screen as an RGB PNG, without the cursor,
//                         each pixel SCALE x SCALE (1 to 10)
//   figure FILE [SCALE]   the same of an addition's panel (the perpendicular
//                         figure's), as the word's row says (its layer: texts[a + 1])
//   sound SECONDS FILE    the next SECONDS of the sound as a WAV (silence while it is off)
//   measure on|off|mark|unmark|COLUMN   the measuring cursor (the additions'
//                         commands, each a row of extras/commands.h)
//   data FILE             the plot's data as CSV, with its companion file
//   readout FILE          the measure's readout as text (empty while it is off)
//   caption [fr|en] TEXT  played, the line the caption band shows from now on;
//                         captions side by side are one, in their languages
//   pause                 played, waits for the user's key or click
//   title [fr|en] TEXT    the lesson's name, for the list of lessons
// and the words of what a user means, carried out as a user would
// (input/intent.h): set NAME VALUE..., step [N], run N, reset,
// view traces|phasor, sound on|off.
// A script is at most 16 MiB, its lines at most 4096 bytes; an editor's
// UTF-8 mark at its start is passed over.
#include <cstdint>
#include <string>
#include <vector>

#include "input/intent.h"
#include "platform/platform.h"

constexpr long SCRIPT_WAIT_MAX = 1000000000;  // the largest N and T of a wait

enum ScriptOp { CMD_MOVE, CMD_PRESS, CMD_RELEASE, CMD_KEY, CMD_TYPE, CMD_WAIT, CMD_SHOT, CMD_SOUND, CMD_EXTRA,
                CMD_DATA, CMD_READOUT, CMD_CAPTION, CMD_PAUSE, CMD_INTENT, CMD_LAYER_SHOT };

struct ScriptCmd {
    ScriptOp op;
    int32_t a, b, c;              // coordinates, button, key code, count and milliseconds (-1: none),
                                  // (a caption's and a pause's c: its line)
                                  // samples, or an addition's a and b (c its id); the text of type, shot,
                                  // sound, data or readout, and their line; the shot's scale; the
                                  // first of a caption's languages and how many; the first of
                                  // an intent command's intents, how many, and its line
};

// A caption or a title in one language: 'f', 'e', or 0 for any.
struct ScriptSaid {
    char lang;
    std::string text;
};

// A script as read: its commands, and what comes before them.
struct ScriptText {
    std::vector<ScriptCmd> cmds;
    std::vector<std::string> texts;  // keys of type, files of shot, sound, data and readout
    int32_t speed = -1;           // the pace of a run the script was made at, or -1
    bool no_mouse = false;
    std::vector<ScriptSaid> captions;  // each caption command's languages, side by side
    std::vector<ScriptSaid> titles;
    std::vector<Intent> intents;  // those of the intent commands, in order
    bool captioning = false;      // the last line read was a caption
    int pauses = 0;               // pause commands
};

// Reads a script into out piece by piece, one line at a time, up to the
// first error: false then, with the line's number and the message.
struct ScriptReader {
    explicit ScriptReader(ScriptText& text) : out(text) {}
    ScriptText& out;
    std::string line;             // the line read so far
    int number = 1;
    size_t bytes = 0;
    bool first = true;            // no command yet
    std::string message;          // the first error, empty while all is good
    bool keep_going = false;      // a bad line is noted in errors and the reading goes on
    std::vector<std::pair<int, std::string>> errors;  // each bad line's number and message
};
bool script_feed(ScriptReader& r, const char* p, size_t n);
bool script_finish(ScriptReader& r);

// The lines the recorder writes, each with its end of line. Keys are one
// `type` where the reader gives them back as they stand, else one `key`.
std::string script_keys(const std::string& keys);
std::string script_move(int x, int y);
std::string script_button(int button, bool down);  // button 0 left, 1 right, 2 middle
std::string script_wait(long polls, long ms);
std::string script_speed(int steps);
