#include "describe/describe.h"

#include "control/globals.h"
#include "gfx/graphics.h"
#include "sound/sound.h"
#include "text/language.h"
#include "theory/theory.h"

namespace {

// A typed entry waits on the panel line the click that began it hit: the
// mouse is not read while it waits, so SOURIS still holds that place.
int entry_line() {
    if (SOURIS.x < 446 || SOURIS.x > 479) return -1;
    struct Line { int top, bottom, kind; };
    constexpr Line LINES[] = {{86, 94, DESC_PHASE}, {101, 111, DESC_AMPLITUDE}, {113, 123, DESC_PERIOD}};
    for (int onde = 0; onde < 3; onde++)
        for (const Line& l : LINES)
            if (SOURIS.y >= l.top + 81 * onde && SOURIS.y <= l.bottom + 81 * onde) return l.kind * 3 + onde;
    return -1;
}

}  // namespace

Description describe(bool key_wanted) {
    Description d{};
    d.screen = gfx.h == 480 ? DESC_MAIN : gfx.h == 350 ? DESC_TITLE : DESC_NONE;
    d.zoom = zoom;
    d.t = int(t);
    for (int i = 0; i < 3; i++) {
        d.maxi[i] = maxi[i];
        d.periode[i] = periode[i];
        d.phase[i] = phase[i];
    }
    d.running = d.screen == DESC_MAIN && getpixel(553, 263) == 4;
    d.entry = d.screen == DESC_MAIN && key_wanted ? entry_line() : -1;
    d.sound = snd.wanted;
    return d;
}

std::string describe_theory(const Description& d) {
    Oscillation o[3];
    for (int k = 0; k < 3; k++) o[k] = {d.maxi[k], d.periode[k], d.phase[k]};
    return theory_text(theory_of(o), user_language());
}
