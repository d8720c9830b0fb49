// The desktop program runs in a window, or from a script without one, or
// plays a script in the window; a script may be an installed lesson's name.
#include <cstdlib>
#include <string>

#include "text/language.h"
#include "platform/platform.h"
#include "platform/play/play.h"
#include "platform/script/script.h"
#include "platform/sdl/lessons.h"
#include "platform/sdl/os.h"
#include "platform/sdl/sdl_platform.h"

const Platform* plat_select(const PlatOptions& o, const PlatSink& in) {
    os_language();
    if (o.lessons) std::exit(lessons_print());
    const char* name = o.script ? o.script : o.play;
    if (!name) return sdl_platform(o, in);
    std::string path = lesson_path(name);
    if (path.empty()) return nullptr;
    if (o.script) {
        const Platform* script = script_platform(path.c_str(), in);
        if (script && o.record) script_quit_on_signals();
        return script;
    }
    PlaySinks s = play_sinks(in);
    const Platform* window = sdl_platform(o, *s.window);
    const Platform* demo = script_platform(path.c_str(), *s.demo);
    return demo ? play_platform(window, demo, sdl_title, user_language()) : nullptr;
}

std::string plat_pictures_folder() { return os_pictures_folder(); }
