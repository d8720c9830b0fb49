/*
 * Builds the layers in two directions: sinks from the program's inward, since each layer below
 * needs its sink when it is made, then the platforms outward, each wrapped around the one beneath.
 * A null from a lower step ends the stacking, and code is written only on a failure.
 */
#include "platform/stack.h"

#include <cstdio>
#include <string>
#include <vector>

#include "input/intent.h"
#include "platform/record/record.h"
#include "text/format.h"

namespace {

// The window, with the ring around it if it has one.
const Platform* ringed(const Stack& s, const PlatSink& in) {
    if (!s.ring_sink) return s.window(in);
    return s.ring_layer(s.window(s.ring_sink(in)));
}

// A demonstration in the window, the user's input held back while it plays;
// the ring once the user has the controls, under the play layer.
const Platform* played(const Stack& s, const PlatSink& in, int& code) {
    PlaySinks sinks = play_sinks(in);
    const Platform* window = ringed(s, *sinks.window);
    const Platform* demo = s.script(*sinks.demo);
    // The window is made again straight over in, because the first one hands its input to the play
    // layer's sink.
    if (!demo && s.script_optional) return ringed(s, in);
    if (!demo) {
        code = 2;
        return nullptr;
    }
    int pause = s.pause, pauses = demo->script->cue->pauses;
    // With 3 pauses, --pause 3 is accepted; 5 is refused if the script has a name, and otherwise
    // becomes 0 below.
    if (pause > pauses && s.pause_name) {
        format_out(stderr, "sinostra: --pause %d: %s has %d pause%s\n", pause, s.pause_name, pauses,
                   pauses == 1 ? "" : "s");
        code = 2;
        return nullptr;
    }
    if (pause > pauses) pause = 0;
    return play_platform(window, demo, s.show, s.lang, pause);
}

const Platform* below_intents(const Stack& s, const PlatSink& in, int& code) {
    if (s.window && s.script) return played(s, in, code);
    if (s.script) {
        const Platform* p = s.script(in);
        if (!p) code = 2;
        return p;
    }
    return ringed(s, in);
}

}  // namespace

const Platform* stack_layers(const Stack& s, const PlatSink& in, int& code) {
    // The intent layer gets this sink too, so its input also passes the recorder's.
    const PlatSink& top = s.recorder ? rec_sink(in) : in;
    const Platform* p = below_intents(s, top, code);
    if (!p) return nullptr;
    if (s.intents || s.setup) {
        p = intent_layer(p, top);
        if (s.setup) {
            std::vector<std::string> bad;
            // Refused parts of the setup are reported, but do not stop the start.
            for (const Intent& i : setup_parse(s.setup, bad, s.lang)) intent_push(i);
            for (const std::string& b : bad) format_out(stderr, "%s%s\n", s.setup_said, b.c_str());
        }
    }
    // Zero counts as a pace asked for.
    if (s.speed >= 0) ev_speed(s.speed);
    if (s.recorder && !(p = s.recorder(p))) code = 1;
    return p;
}
