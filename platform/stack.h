#pragma once
// The layers around a backend, stacked in this one place for the window and
// the page. From the outside in: the recorder (the session as a script), the
// intents (a setup given, the page's panel), then either a demonstration
// played (the window and the script backend side by side) or the window
// alone, the keyboard's ring around the window, or a script run alone. Each layer's sink is made
// before the layer below it, which hands its input to it.
#include "platform/platform.h"
#include "platform/play/play.h"

struct Stack {
    // The window or the page, its input handed to in; null: a script runs alone.
    const Platform* (*window)(const PlatSink& in);
    // The script backend with its script read, its input handed to in, or
    // null having said why; null: no script.
    const Platform* (*script)(const PlatSink& in);
    // A script that cannot be read is left out, the window going on alone
    // (the page); else nothing starts (exit code 2).
    bool script_optional;
    // A ring around the window: its sink in front of the window's, and its
    // layer around it; null without one.
    const PlatSink& (*ring_sink)(const PlatSink& in);
    const Platform* (*ring_layer)(const Platform* below);
    // A demonstration played: how the window shows it, its language, and
    // the pause it starts at. A pause it does not have is refused, said
    // naming the script as pause_name gives it, or without a name played
    // from the start.
    PlayShow show;
    Lang lang;
    int pause;
    const char* pause_name;
    // The intent layer, always or only with a setup given, its state reached
    // as a user would reach it; what of it is refused is said on stderr
    // after setup_said.
    bool intents;
    const char* setup;
    const char* setup_said;
    // The pace asked for, steps a second, which a recording writes first;
    // -1: the script's or the program's.
    int speed;
    // The recorder around the layers below (record.h), or null having said
    // why (exit code 1); null: no recording.
    const Platform* (*recorder)(const Platform* below);
};

// The stack over in, the program's sink: the layer on top, or null with
// the exit code to end with in code, having said why.
const Platform* stack_layers(const Stack& s, const PlatSink& in, int& code);
