// The desktop program runs in a window, or from a script without one, or
// plays a script in the window.
#include "platform/platform.h"
#include "platform/play/play.h"
#include "platform/script/script.h"
#include "platform/sdl/os.h"
#include "platform/sdl/sdl_platform.h"

const Platform* plat_select(const PlatOptions& o) {
    if (o.script) return script_platform(o.script);
    const Platform* window = sdl_platform(o);
    if (!o.play) return window;
    const Platform* demo = script_platform(o.play);
    return demo ? play_platform(window, demo, sdl_title) : nullptr;
}

std::string plat_pictures_folder() { return os_pictures_folder(); }
