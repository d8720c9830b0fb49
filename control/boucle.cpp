/*
 * Runs the main screen's commands by polling the mouse and keyboard through the shared SOURIS
 * state. Boucle_commande sends a left press to a single step, the continuous run, a parameter
 * editor, the reset or the exit. The commands here hide the cursor while they draw, frame their
 * button in colour 4 while they work, and put both back at the end. Continue paces its steps by
 * the platform clock.
 */
#include "control/boucle.h"

#include "input/F_SOURIS.h"
#include "control/demarrage.h"
#include "model/globals.h"
#include "control/regions.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "input/poll.h"
#include "model/history.h"
#include "model/trace.h"
#include "platform/platform.h"
#include "screen/ecran.h"
#include "screen/geometry.h"

namespace {

// Steps the run may fall behind before it stops catching up.
constexpr uint64_t LATE_MAX_US = 250000;

void cadre(int bouton, int couleur) {
    const Region r = button_highlight(bouton);
    setcolor(couleur);
    rectangle(r.x0, r.y0, r.x1, r.y1);
}

// Polls at least once, so SOURIS is fresh on return; the pass that sees the button up ends it.
void attente_relache_gauche() {
    do Pos_b_souris();
    while (SOURIS.bg != 0);
}

void Un_pas() {
    Cache_souris();
    cadre(BUTTON_PAS, 4);
    Trace_pt_signaux();
    attente_relache_gauche();
    cadre(BUTTON_PAS, 0);
    Montre_souris();
}

// The run keeps its own pace: step n is due n / vitesse seconds after the
// run (or its last pause) began. Late steps are made at once, up to a limit.
struct RunPace {
    uint64_t start;
    uint64_t steps;
};

void pace_restart(RunPace& c) {
    c.start = plat->clock_us();
    c.steps = 0;
}

// Counting from start keeps rounding from adding up: at 3 steps a second, steps fall due at
// 333333, 666666 and 1000000 us. A speed of 0 returns before the division and runs unpaced.
void pace_wait(RunPace& c) {
    if (vitesse <= 0) return;
    uint64_t due = c.start + c.steps * 1000000ull / uint64_t(vitesse);
    uint64_t now = plat->clock_us();
    // At 200 steps a second, 250000 us is 50 steps; beyond that the backlog is dropped and this
    // step is due at once.
    if (now > due + LATE_MAX_US) {
        pace_restart(c);
        due = c.start;
    }
    if (now < due) poll_sleep_until(due);
    c.steps++;
}

// Runs until the right button is pressed, then waits for its release. The first wait lets go of
// the click on the button, which the loop would otherwise take as a change of view.
void Continue() {
    Cache_souris();
    cadre(BUTTON_CONTINUE, 4);
    while (SOURIS.bg != 0) Pos_b_souris();
    RunPace c;
    pace_restart(c);
    do {
        Pos_b_souris();
        if (kbhit()) Changement_ecran();
        if (SOURIS.bg != 0) {
            attente_relache_gauche();
            Changement_ecran();
            // Time spent holding the button would otherwise count as lateness and be made up in a
            // burst of steps.
            pace_restart(c);
        }
        pace_wait(c);
        Trace_pt_signaux();
    } while (SOURIS.bd == 0);
    do Pos_b_souris();
    while (SOURIS.bd != 0);
    cadre(BUTTON_CONTINUE, 0);
    Montre_souris();
}

void Remise_a_zero() {
    Cache_souris();
    cadre(BUTTON_RAZ, 4);
    attente_relache_gauche();
    setfillstyle(1, 0);
    // cadre has left its own colour set, so the axes need theirs chosen again.
    setcolor(1);
    bar(501, 271, 548, 279);
    bar(15, 292, 415, 381);
    bar(15, 383, 415, 472);
    line(15, 382, 415, 382);
    bar(440, 292, 620, 381);
    bar(440, 383, 620, 472);
    line(426, 382, 634, 382);
    line(530, 380, 530, 384);
    if (zoom == 0) {
        for (int v = 0; v < 3; v++) {
            // The axes lie at y 78, 159 and 240; the bars clear 30 rows on either side of each.
            int y = 81 * v + 78;
            bar(15, y - 30, 415, y - 1);
            bar(15, y + 1, 415, y + 30);
            line(15, y, 415, y);
        }
    } else {
        bar(80, 32, 350, 158);
        bar(80, 160, 350, 285);
        line(80, 159, 350, 159);
        moveto(215, 155);
        linerel(0, 8);
    }
    cadre(BUTTON_RAZ, 0);
    history_blank();
    xs = 0;
    t = -1.0;
    Montre_souris();
}

}  // namespace

void ev_speed(int steps) { vitesse = steps; }

void Boucle_commande() {
    for (;;) {
        Pos_b_souris();
        // The step and run buttons share one column, tested once. Un_pas returns with the left
        // button up, so a held press makes one step only.
        if (region_has_x(BUTTON_REGIONS[BUTTON_PAS].hit, SOURIS.x) && SOURIS.bg != 0) {
            if (region_has_y(BUTTON_REGIONS[BUTTON_PAS].hit, SOURIS.y)) Un_pas();
            if (region_has_y(BUTTON_REGIONS[BUTTON_CONTINUE].hit, SOURIS.y)) Continue();
        }
        Regions_parametres();
        if (region_has(BUTTON_REGIONS[BUTTON_RAZ].hit, SOURIS.x, SOURIS.y) && SOURIS.bg != 0) Remise_a_zero();
        if (kbhit()) Changement_ecran();
        if (region_has(BUTTON_REGIONS[BUTTON_QUITTER].hit, SOURIS.x, SOURIS.y) && SOURIS.bg != 0) Quitter();
    }
}
