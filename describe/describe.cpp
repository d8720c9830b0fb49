#include "describe/describe.h"

#include <cmath>

#include "extras/commands.h"
#include "extras/extras.h"
#include "gfx/graphics.h"
#include "model/globals.h"
#include "model/history.h"
#include "screen/geometry.h"
#include "text/language.h"
#include "theory/theory.h"

namespace {

// A typed entry waits on the panel line the click that began it hit: the
// mouse is not read while it waits, so SOURIS still holds that place.
int entry_line() {
    for (int line = 0; line < PANEL_LINES; line++)
        if (region_has(PANEL_REGIONS[line].hit, SOURIS.x, SOURIS.y)) return line;
    return -1;
}

// The column drawn last, and the one drawn the step before it (null where none stands).
const Column* last_column(long before) {
    const Column* last = nullptr;
    for (const Column& c : history.col)
        if (c.shown && (!last || c.step > last->step) && (before < 0 || c.step == before)) last = &c;
    return last;
}

void describe_plot(Description& d) {
    const Column* c = last_column(-1);
    d.plotted = c != nullptr;
    if (!c) return;
    for (int k = 0; k < 4; k++) d.y[k] = history_pixels(c->y[k]);
    for (int k = 0; k < 3; k++) d.angle[k] = int(std::floor(theory_angle(c->t, c->periode[k], c->phase[k]) + 0.5)) % 360;
    const Column* b = last_column(c->step - 1);
    d.trend = !b ? DESC_UNKNOWN : (c->y[3] > b->y[3]) - (c->y[3] < b->y[3]);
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
    const Region run = button_highlight(BUTTON_CONTINUE);
    d.running = d.screen == DESC_MAIN && getpixel(run.x0, run.y0) == 4;
    d.entry = d.screen == DESC_MAIN && key_wanted ? entry_line() : -1;
    d.sound = extra_on(EXTRA_SOUND) == 1;
    describe_plot(d);
    return d;
}

std::string describe_theory(const Description& d) {
    Oscillation o[3];
    for (int k = 0; k < 3; k++) o[k] = {d.maxi[k], d.periode[k], d.phase[k]};
    return theory_text(theory_of(o), user_language());
}
