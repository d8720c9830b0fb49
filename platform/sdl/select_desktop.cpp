// The desktop program runs in a window, or from a script without one, or
// plays a script in the window; a script may be an installed lesson's name.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/intent.h"
#include "platform/focus/focus.h"
#include "platform/platform.h"
#include "platform/play/play.h"
#include "platform/script/script.h"
#include "platform/sdl/lessons.h"
#include "platform/sdl/os.h"
#include "platform/sdl/sdl_platform.h"
#include "text/language.h"

namespace {

// The state a --setup gives, reached as a user would reach it.
const Platform* set_up(const Platform* p, const PlatOptions& o, const PlatSink& in) {
    if (!o.setup || !p) return p;
    std::vector<std::string> bad;
    std::vector<Intent> intents = setup_parse(o.setup, bad, user_language());
    for (const std::string& b : bad) std::fprintf(stderr, "sinostra: --setup: %s\n", b.c_str());
    p = intent_layer(p, in);
    for (const Intent& i : intents) intent_push(i);
    return p;
}

// Back to an earlier pause: the program starts again in the same window,
// its sound stopped while its state is put back as loaded.
[[noreturn]] void play_again(int pause) {
    sdl_hold_sound();
    throw PlayAgain{pause};
}

}  // namespace

const Platform* plat_select(const PlatOptions& o, const PlatSink& in) {
    os_language();
    if (o.lessons) std::exit(lessons_print());
    const char* name = o.script ? o.script : o.play;
    if (!name) return set_up(focus_layer(sdl_platform(o, focus_sink(in))), o, in);
    std::string path = lesson_path(name);
    if (path.empty()) return nullptr;
    if (o.script) {
        const Platform* script = script_platform(path.c_str(), in);
        if (script && o.record) script_quit_on_signals();
        return set_up(script, o, in);
    }
    // The ring once the user has the controls: the window by keyboard under the play layer.
    PlaySinks s = play_sinks(in);
    const Platform* window = focus_layer(sdl_platform(o, focus_sink(*s.window)));
    const Platform* demo = script_platform(path.c_str(), *s.demo);
    if (!demo) return nullptr;
    if (o.pause > script_band().pauses) {
        std::fprintf(stderr, "sinostra: --pause %d: %s has %d pause%s\n", o.pause, name, script_band().pauses,
                     script_band().pauses == 1 ? "" : "s");
        return nullptr;
    }
    // A recording holds the session as it went: it does not start again.
    PlayShow show{sdl_title, o.record ? nullptr : play_again};
    return set_up(play_platform(window, demo, show, user_language(), o.pause), o, in);
}

std::string plat_pictures_folder() { return os_pictures_folder(); }
