#pragma once
// The additions' commands: what the user or a script asks of an addition,
// handed through a sink's command(id, a, b). Each is one row of one table,
// read by the script grammar and the recorder (its word), the window and the
// page (its keys) and the program (the addition that takes it,
// extras/extras.h). A new command is a new row. Its label and the key that
// gives it are what the window's keys band and the ring's entries say.

#include <string>

#include "text/language.h"

enum ExtraId { EXTRA_SOUND, EXTRA_MEASURE, EXTRA_FIGURE, EXTRA_DATA, EXTRA_IDS };

constexpr int EXTRA_ARGS_MAX = 6, EXTRA_KEYS_MAX = 6;

// A key of the window and the page: its name, as "Alt+M", "Shift+Left"
// ("Alt+" and "Shift+" before a letter, a digit or Left, Right, Up, Down),
// and the number the addition knows it by (its shortcut() makes it a
// command, or leaves it to the program as a key).
struct ExtraKey {
    const char* name;
    int key;
    bool repeats;                 // held down, it acts again (else its repeats are dropped)
};

struct ExtraCommand {
    int id;
    const char* word;             // a script's, or null: scripts do not give it and recordings leave it out
    // The words after it, each the value of a where it stands, up to a null;
    // "#" there stands for a whole number b from lo to hi, named number.
    const char* args[EXTRA_ARGS_MAX];
    int lo, hi;
    const char* number;
    const char* usage;            // what may follow the word, for a script's error
    ExtraKey keys[EXTRA_KEYS_MAX];  // up to a null name
    const char* picture_word = nullptr;  // a script's word that writes the layer as a PNG ("figure FILE [SCALE]"), or null
    const char* layer = nullptr;  // that layer's name
    TextId label = TEXTS;         // its name for the user, in the catalogues
    const char* shortcut = nullptr;  // the key the window gives it by (the first of keys, or a key of the
                                     // window's own for a row without keys), as keys are named
};

extern const ExtraCommand EXTRA_COMMANDS[];
extern const int EXTRA_COMMAND_COUNT;
// The row of id, or null.
const ExtraCommand* extra_command(int id);
// A command as a script's line, with its end of line, as the recorder writes
// it; empty for one that scripts do not give.
std::string extra_line(int id, int a, int b);
// The a that the word after id's script word stands for ("#" for a number), or -1.
int extra_arg(int id, const char* word);

// What a key of a row does now, as the a and b to hand to the sink's
// command; false when it is not the addition's now (the measure's arrows
// while it is off), for the backend to hand the key on to the program.
bool ev_shortcut(int id, int key, int& a, int& b);
