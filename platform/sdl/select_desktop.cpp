// The desktop program runs in a window, or from a script without one, or
// plays a script in the window; a script may be an installed lesson's name.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/focus/focus.h"
#include "platform/platform.h"
#include "platform/play/play.h"
#include "platform/record/record.h"
#include "platform/script/script.h"
#include "platform/sdl/lessons.h"
#include "platform/sdl/os.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/stack.h"
#include "text/language.h"

namespace {

struct Desktop {
    const PlatOptions* o;         // the command line's
    std::string script;           // the script's file
};
Desktop desk;

const Platform* window(const PlatSink& in) { return sdl_platform(*desk.o, in); }

// A session recorded from a script ends whole on a signal.
const Platform* script(const PlatSink& in) {
    const Platform* p = script_platform(desk.script.c_str(), in);
    if (p && desk.o->script && desk.o->record) script_quit_on_signals();
    return p;
}

const Platform* recorder(const Platform* below) { return rec_open(below, desk.o->record, desk.o->force); }

// Back to an earlier pause: the program starts again in the same window,
// its sound stopped while its state is put back as loaded.
[[noreturn]] void play_again(int pause) {
    sdl_hold_sound();
    throw PlayAgain{pause};
}

}  // namespace

const Platform* plat_select(const PlatOptions& o, const PlatSink& in, int& code) {
    os_language();
    if (o.lessons) std::exit(lessons_print());
    const char* name = o.script ? o.script : o.play;
    desk = Desktop{&o, name ? lesson_path(name) : ""};
    if (name && desk.script.empty()) {
        code = 2;
        return nullptr;
    }
    Stack s{};
    if (name) s.script = script;
    if (!o.script) s.window = window;
    s.ring_sink = focus_sink;
    s.ring_layer = focus_layer;
    // A recording holds the session as it went: it does not start again.
    s.show = PlayShow{sdl_title, o.record ? nullptr : play_again};
    s.lang = user_language();
    s.pause = o.pause;
    s.pause_name = name;
    s.setup = o.setup;
    s.setup_said = "sinostra: --setup: ";
    s.speed = o.speed;
    if (o.record) s.recorder = recorder;
    return stack_layers(s, in, code);
}

std::string plat_pictures_folder() { return os_pictures_folder(); }
