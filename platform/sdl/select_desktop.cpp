// The desktop program runs in a window, or from a script without one.
#include "platform/platform.h"
#include "platform/script/script.h"
#include "platform/sdl/sdl_platform.h"

const Platform* plat_select(const PlatOptions& o) {
    return o.script ? script_platform(o.script) : sdl_platform(o);
}
