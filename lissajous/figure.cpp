/*
 * Plots one oscillation against another as a moving point with its trail, in a pixel buffer of its
 * own with lines of text under it. figure_update compares the change counters of the history and
 * the measure with those last drawn; when one differs it extends the trail from the history's
 * columns and repaints the panel, which figure_layers then hands out. Commands change only the
 * state in fig, which all of this shares. The trail is kept apart from the pixels, so a repaint
 * does not lose it, and rebuild must size it before anything draws into it.
 */
#include "lissajous/figure.h"

#include <algorithm>
#include <cstdlib>

#include "extras/commands.h"
#include "extras/extras.h"
#include "gfx/fonts/band_font.h"
#include "gfx/graphics.h"
#include "measure/measure.h"
#include "model/history.h"
#include "text/utf8.h"
#include "theory/perpendicular.h"
#include "text/format.h"

FigureState fig;

namespace {

constexpr int SCREEN_W = 640, SCREEN_H = 480;
constexpr int EDGE = 16;                      // the axes stop this far from the square's sides
constexpr int TEXT_TOP = FIGURE_W + 8;        // the first line under the square
constexpr int TEXT_LEFT = 8;
constexpr int PAIRS[3][2] = {{0, 1}, {0, 2}, {1, 2}};

// ev_figure lets through only pairs 12 to 23, which keeps the index in 0..2: FIGURE_PAIR_13 is 3,
// less 2 gives entry 1, oscillations 0 and 2.
const int* pair_of() { return PAIRS[fig.pair - FIGURE_PAIR_12]; }

// Clips to the panel, so marks and text may run over its edges.
void put(int x, int y, int colour) {
    if (x >= 0 && x < FIGURE_W && y >= 0 && y < FIGURE_H) fig.pix[size_t(y) * FIGURE_W + size_t(x)] = uint8_t(colour);
}

// A straight line of the trail, from one step's point to the next.
void trail_line(int x0, int y0, int x1, int y1) {
    // Bresenham's line with dy kept negative, both ends included: (0,0) to (2,1) sets (0,0),
    // (1,1), (2,1). Equal ends set one dot, which follow_history uses to start a trail.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int err = dx + dy;;) {
        if (x0 >= 0 && x0 < FIGURE_W && y0 >= 0 && y0 < FIGURE_W) fig.trail[size_t(y0) * FIGURE_W + size_t(x0)] = 1;
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

// Where a column's pair of values is in the panel.
int panel_x(const Column& c) { return FIGURE_C + FIGURE_SCALE * history_pixels(c.y[pair_of()[0]]); }
// Minus because panel rows grow downwards: a value plotted 30 pixels up lands on row 160 - 4 * 30
// = 40.
int panel_y(const Column& c) { return FIGURE_C - FIGURE_SCALE * history_pixels(c.y[pair_of()[1]]); }

// Amplitudes at 0..2, periods at 3..5, phases at 6..8; axes and lines_of index fig.params by this
// order.
void params_of(const Column& c, int p[9]) {
    for (int o = 0; o < 3; o++) {
        p[o] = c.maxi[o];
        p[3 + o] = c.periode[o];
        p[6 + o] = c.phase[o];
    }
}

// The columns drawn since the trail's newest, in the order they were: an
// edit (other parameters) or a reset (time gone back) starts the trail anew.
void follow_history() {
    // With no column shown the loop below has nothing to do, so the old trail must be cleared
    // here.
    bool blank = std::none_of(history.col, history.col + HISTORY_COLUMNS, [](const Column& c) { return c.shown; });
    if (blank) {
        std::fill(fig.trail.begin(), fig.trail.end(), 0);
        fig.last_step = -1;
    }
    std::vector<int> cols;
    for (int i = 0; i < HISTORY_COLUMNS; i++)
        if (history.col[i].shown && history.col[i].step > fig.last_step) cols.push_back(i);
    // Each point is joined to the one before it, so the columns must come in step order, not by
    // their place on the screen.
    std::sort(cols.begin(), cols.end(), [](int a, int b) { return history.col[a].step < history.col[b].step; });
    for (int i : cols) {
        const Column& c = history.col[size_t(i)];
        int p[9];
        params_of(c, p);
        // Tested for each column, so an edit in the middle of a batch wipes what came before it
        // and keeps what follows.
        bool anew = fig.last_step < 0 || !std::equal(p, p + 9, fig.params) || c.t < fig.last_t;
        if (anew) std::fill(fig.trail.begin(), fig.trail.end(), 0);
        std::copy(p, p + 9, fig.params);
        int x = panel_x(c), y = panel_y(c);
        // A new trail starts as a dot; a line from the old point would join two different figures.
        trail_line(anew ? x : fig.last_x, anew ? y : fig.last_y, x, y);
        fig.last_step = c.step;
        fig.last_t = c.t;
        fig.last_x = x;
        fig.last_y = y;
    }
}

// The trail anew from the columns on the screen (a new pair, the figure turned on).
void rebuild() {
    fig.trail.assign(size_t(FIGURE_W) * FIGURE_W, 0);
    // Every shown column counts as new again. Those of older parameters are replayed too, then
    // wiped by the test for a new trail.
    fig.last_step = -1;
    follow_history();
}

void text_at(int x, int y, const std::string& s, int colour) {
    std::u32string cps;
    // Text that does not decode draws nothing; a character without a glyph becomes a question
    // mark.
    if (!utf8_decode(s, cps)) return;
    for (char32_t cp : cps) {
        const BandGlyph* g = band_glyph(cp);
        if (!g) g = band_glyph(U'?');
        for (int r = 0; r < BAND_GLYPH_H; r++)
            for (int b = 0; b < BAND_GLYPH_W; b++)
                if (g->rows[r] & (0x80 >> b)) put(x + b, y + r, colour);
        x += BAND_GLYPH_W;
    }
}

void mark(int x, int y, int colour) {
    for (int d = -3; d <= 3; d++) {
        put(x + d, y, colour);
        put(x, y + d, colour);
    }
}

void axes(int ax, int ay) {
    for (int i = EDGE; i < FIGURE_W - EDGE; i++) {
        put(i, FIGURE_C, FIG_AXES);
        put(FIGURE_C, i, FIG_AXES);
    }
    // Each amplitude marked on its axis, at the scale of its trace.
    int a = FIGURE_SCALE * fig.params[ax], b = FIGURE_SCALE * fig.params[ay];
    for (int d = -3; d <= 3; d++) {
        put(FIGURE_C + a, FIGURE_C + d, FIG_AXES);
        put(FIGURE_C - a, FIGURE_C + d, FIG_AXES);
        put(FIGURE_C + d, FIGURE_C - b, FIG_AXES);
        put(FIGURE_C + d, FIGURE_C + b, FIG_AXES);
    }
    std::string n = std::to_string(ax + 1), m = std::to_string(ay + 1);
    text_at(FIGURE_C + a + 4, FIGURE_C + 2, "A" + n, FIG_AXES);
    text_at(FIGURE_C - 22, FIGURE_C - b - 18, "A" + m, FIG_AXES);
    text_at(FIGURE_W - EDGE - 16, FIGURE_C - 20, "y" + n, FIG_INK);
    text_at(FIGURE_C + 6, 0, "y" + m, FIG_INK);
}

std::string number(double v) {
    std::string s = format_fixed(v, 2);
    if (fig.lang == LANG_FR)
        for (char& c : s)
            if (c == '.') c = ',';
    return s;
}

// What the figure is, as its lines say it.
std::string lines_of(int ax, int ay) {
    // Holds the parameters of the newest column followed, so draw calls this only once last_step
    // is 0 or more.
    const int* p = fig.params;
    Figure f = figure_of(p[ax], p[3 + ax], p[6 + ax], p[ay], p[3 + ay], p[6 + ay]);
    std::string i = std::to_string(ax + 1), j = std::to_string(ay + 1), d = std::to_string(f.dphase);
    std::string s = text_in(fig.lang, TEXT_FIG_AXES, {i, j}) + "\n";
    switch (f.kind) {
    case FIGURE_POINT: return s + text_in(fig.lang, TEXT_FIG_POINT);
    case FIGURE_SEGMENT:
        // With one amplitude at 0 the point stays on an axis, so the phase difference and half
        // width are left out.
        if (p[ax] == 0 || p[ay] == 0) return s + text_in(fig.lang, TEXT_FIG_AXIS);
        return s + text_in(fig.lang, TEXT_FIG_SEGMENT, {i, j, d}) + "\n" +
               text_in(fig.lang, TEXT_FIG_READ, {i, number(f.half_width)});
    case FIGURE_CIRCLE: return s + text_in(fig.lang, TEXT_FIG_CIRCLE, {i, j, d});
    case FIGURE_ELLIPSE:
        return s + text_in(fig.lang, TEXT_FIG_ELLIPSE, {i, j, d}) + "\n" +
               text_in(fig.lang, TEXT_FIG_READ, {i, number(f.half_width)});
    case FIGURE_CLOSED:
        return s + text_in(fig.lang, TEXT_FIG_CLOSED, {i, j, std::to_string(f.ti), std::to_string(f.tj),
                                                       std::to_string(f.period)});
    case FIGURE_OPEN: return s + text_in(fig.lang, TEXT_FIG_OPEN, {i, j, std::to_string(f.ti), std::to_string(f.tj)});
    }
    return s;
}

// Later layers cover earlier ones: axes, trail, current point, then the measure's mark.
void draw() {
    fig.pix.assign(size_t(FIGURE_W) * FIGURE_H, FIG_PAPER);
    int ax = pair_of()[0], ay = pair_of()[1];
    axes(ax, ay);
    // The trail and the panel have the same row width, so one index serves both: (10, 5) is 5 *
    // 320 + 10 = 1610 in each.
    for (size_t i = 0; i < fig.trail.size(); i++)
        if (fig.trail[i]) fig.pix[i] = FIG_TRAIL;
    if (fig.last_step >= 0) mark(fig.last_x, fig.last_y, FIG_POINT);
    const Column& m = history.col[size_t(meas.col)];
    if (meas.on && m.shown) mark(panel_x(m), panel_y(m), FIG_CURSOR);
    fig.text = fig.last_step >= 0 ? lines_of(ax, ay) : text_in(fig.lang, TEXT_FIG_AXES, {std::to_string(ax + 1),
                                                                                          std::to_string(ay + 1)});
    int y = TEXT_TOP;
    // The last line has no newline, so its end is the text's size and the next start is past it.
    // For "ab\nc" the starts are 0 and 3, then 5 ends the loop.
    for (size_t at = 0; at <= fig.text.size(); y += BAND_GLYPH_H) {
        size_t nl = std::min(fig.text.find('\n', at), fig.text.size());
        text_at(TEXT_LEFT, y, fig.text.substr(at, nl - at), FIG_INK);
        at = nl + 1;
    }
    fig.changes++;
}

bool main_screen() { return gfx.w == SCREEN_W && gfx.h == SCREEN_H; }

bool figure_update() {
    bool was = fig.shown;
    fig.shown = fig.on && main_screen();
    // True once when the panel goes away, so that a frame without it is presented.
    if (!fig.shown) return was;
    // A panel that was not shown is drawn even if both counters stand still.
    if (was && history.changes == fig.seen_history && meas.changes == fig.seen_measure) return false;
    fig.seen_history = history.changes;
    fig.seen_measure = meas.changes;
    follow_history();
    draw();
    return true;
}

int figure_layers(PlatLayer* out, int room) {
    if (!fig.shown || room < 1) return 0;
    // The layer points into fig's own buffers, so it holds only until the next draw or reset.
    out[0] = {"figure", PLAT_BESIDE, FIGURE_W, FIGURE_H, fig.pix.data(), FIGURE_RGB, FIG_COLOURS, fig.text.c_str(),
              fig.changes};
    return 1;
}

void command(int, int op, int) { ev_figure(op); }
bool shortcut(int, int key, int& op, int&) { return ev_figure_key(key, op); }
bool on() { return fig.on; }

}  // namespace

void figure_reset() { fig = FigureState{}; }

void ev_figure(int op) {
    if (op < FIGURE_OFF || op > FIGURE_PAIR_23) return;
    if (op == FIGURE_OFF) {
        fig.on = false;
        return;
    }
    if (!fig.on) fig.lang = user_language();
    // Must be worked out before fig.on and fig.pair change below. FIGURE_ON while already on, or
    // the pair already shown, rebuilds nothing.
    bool again = !fig.on || (op != FIGURE_ON && op != fig.pair);
    fig.on = true;
    if (op != FIGURE_ON) fig.pair = op;
    if (again) {
        rebuild();
        // A new pair changes neither counter; without this figure_update would keep the old panel.
        fig.seen_history = -1;
    }
}

// Only chooses the op, without carrying it out. The pair key goes 12, 13, 23, then 12 again, and
// is refused while the figure is off.
bool ev_figure_key(int key, int& op) {
    if (key == FIGURE_KEY_TOGGLE) {
        op = fig.on ? FIGURE_OFF : FIGURE_ON;
        return true;
    }
    if (key != FIGURE_KEY_PAIR || !fig.on) return false;
    op = fig.pair == FIGURE_PAIR_23 ? FIGURE_PAIR_12 : fig.pair + 1;
    return true;
}

// A const at namespace scope is private to its file unless declared extern.
extern const Addition FIGURE_ADDITION = {figure_reset, nullptr,  figure_update, figure_layers,
                                         command,      shortcut, EXTRA_FIGURE,  on};
