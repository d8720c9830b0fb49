#include "extras/commands.h"

#include "lissajous/figure.h"
#include "measure/measure.h"

const ExtraCommand EXTRA_COMMANDS[] = {
    // The sound and the data have no keys here: the page's own turn the sound
    // on in the user's gesture, as its audio must start, and save the data as
    // a download. The window gives them by their shortcut.
    {EXTRA_SOUND, nullptr, {}, 0, 0, nullptr, nullptr, {}, nullptr, nullptr, TEXT_LABEL_SOUND, "Alt+S"},
    {EXTRA_MEASURE,
     "measure",
     {"off", "on", "#", "mark", "unmark"},
     0,
     399,
     "COLUMN",
     "on|off|mark|unmark|COLUMN",
     {{"Alt+M", MEASURE_KEY_TOGGLE, false},
      {"Alt+R", MEASURE_KEY_MARK, false},
      {"Left", MEASURE_KEY_LEFT, true},
      {"Right", MEASURE_KEY_RIGHT, true},
      {"Shift+Left", MEASURE_KEY_LEFT10, true},
      {"Shift+Right", MEASURE_KEY_RIGHT10, true}},
     nullptr,
     nullptr,
     TEXT_LABEL_MEASURE,
     "Alt+M"},
    {EXTRA_FIGURE,
     "lissajous",
     {"off", "on", "1 2", "1 3", "2 3"},
     0,
     0,
     nullptr,
     "on|off|1 2|1 3|2 3",
     {{"Alt+L", FIGURE_KEY_TOGGLE, false}, {"Alt+Y", FIGURE_KEY_PAIR, false}},
     "figure",
     "figure",
     TEXT_LABEL_FIGURE,
     "Alt+L"},
    // The plot's data as a CSV file beside the saved pictures: the window's
    // keyboard layer writes it (platform/focus/focus.h).
    {EXTRA_DATA, nullptr, {}, 0, 0, nullptr, nullptr, {}, nullptr, nullptr, TEXT_LABEL_DATA, "Alt+D"},
};
const int EXTRA_COMMAND_COUNT = int(sizeof EXTRA_COMMANDS / sizeof EXTRA_COMMANDS[0]);

std::string extra_line(int id, int a, int b) {
    const ExtraCommand* x = extra_command(id);
    if (!x || !x->word || a < 0 || a >= EXTRA_ARGS_MAX || !x->args[a]) return "";
    std::string arg = std::string(x->args[a]) == "#" ? std::to_string(b) : x->args[a];
    return std::string(x->word) + " " + arg + "\n";
}

int extra_arg(int id, const char* word) {
    const ExtraCommand* x = extra_command(id);
    for (int a = 0; x && a < EXTRA_ARGS_MAX && x->args[a]; a++)
        if (std::string(x->args[a]) == word) return a;
    return -1;
}

const ExtraCommand* extra_command(int id) {
    for (const ExtraCommand& c : EXTRA_COMMANDS)
        if (c.id == id) return &c;
    return nullptr;
}
