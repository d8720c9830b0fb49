/*
 * Reads out the values the history kept for one plot column, as text in a band and as lines and
 * vectors in an overlay. Commands and keys change the on flag, the cursor and the marker in meas
 * but draw nothing. measure_update, run before a frame, moves the cursor with the pointer, sums up
 * the state in a MeasureSeen and, when that differs from the last one, redraws overlay, text and
 * band in that order. measure_layers hands out pointers into those buffers, so it comes after the
 * update.
 */
#include "measure/measure.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "extras/commands.h"
#include "extras/extras.h"
#include "gfx/fonts/fonts.h"
#include "gfx/graphics.h"
#include "input/mouse.h"
#include "model/globals.h"
#include "model/history.h"
#include "screen/geometry.h"
#include "text/language.h"
#include "text/utf8.h"
#include "theory/theory.h"
#include "text/format.h"

MeasureState meas;

namespace {

constexpr int SCREEN_W = 640, SCREEN_H = 480;
constexpr int PLOT_X = SUM_BAND.x0;         // screen x of column 0
// Columns and screen x are converted with PLOT_X alone, so the band must hold one x for each
// history column.
static_assert(SUM_BAND.x1 - SUM_BAND.x0 + 1 == HISTORY_COLUMNS);
// Indices into MEASURE_RGB. chain adds onde to INK_VECTOR and so takes 3, 4 and 5, which the other
// inks must stay clear of; 0 lets the picture through.
enum { INK_CURSOR = 1, INK_MARKER = 2, INK_VECTOR = 3, INK_RESULTANT = 6, INK_PAPER = 7, INK_TEXT = 8 };

// The vectors as the program computes them at a column's instant.
void vectors_at(const Column& c, int v[3][2]) {
    // Uses the parameters kept with the column, not pulsa and phase_rad, which follow later edits.
    // With period 100, phase 0, amplitude 30 and t = 25 the angle is a quarter turn, giving 0
    // across and 30 up.
    for (int onde = 0; onde < 3; onde++) {
        double w = 6.283185307179586;
        w = w / double(c.periode[onde]);
        double angle = w * c.t + (double(c.phase[onde]) * 3.141592653589793) / 180.0;
        v[onde][0] = history_pixels(c.y[onde]);
        v[onde][1] = int(std::sin(angle) * c.maxi[onde]);
    }
}

std::string say(TextId id, std::initializer_list<std::string> values = {}) { return text_in(meas.lang, id, values); }

// A time's unit: steps, one step.
std::string unit(double n) { return say(n == 1 || n == -1 ? TEXT_STEP : TEXT_STEPS); }

// A column's parameters, as the theory takes them.
Theory column_theory(const Column& c) {
    Oscillation o[3];
    for (int k = 0; k < 3; k++) o[k] = {c.maxi[k], c.periode[k], c.phase[k]};
    return theory_of(o);
}

bool same_parameters(const Column& a, const Column& b) {
    for (int k = 0; k < 3; k++)
        if (a.maxi[k] != b.maxi[k] || a.periode[k] != b.periode[k] || a.phase[k] != b.phase[k]) return false;
    return true;
}

std::string cursor_lines(const Column& c, int col) {
    std::string n = std::to_string(col);
    // A column not shown may still hold the numbers of an earlier sweep, which must not be
    // reported.
    if (!c.shown) return say(TEXT_MEAS_EMPTY, {n}) + "\n";
    int y[4];
    for (int k = 0; k < 4; k++) y[k] = history_pixels(c.y[k]);
    std::string s = say(TEXT_MEAS_COLUMN, {n, format_text("%.0f", c.t), unit(c.t)});
    std::string sum = say(TEXT_MEAS_SUM, {std::to_string(y[3])});
    if (!c.traces) return s + "   " + say(TEXT_MEAS_SWITCHED) + "\n" + sum + "\n";
    s += format_text("   y1 = %d px   y2 = %d px   y3 = %d px\n", y[0], y[1], y[2]);
    s += sum;
    // Each value is truncated towards zero as the program plots it: the
    // plotted sum is the exact sum's, not always the plotted values' sum.
    if (y[3] != y[0] + y[1] + y[2])
        s += " " + say(TEXT_MEAS_TRUNCATED, {theory_number(c.y[3], 2, meas.lang)});
    return s + "\n";
}

std::string marker_lines(const Column& c, const Column& m, int mark) {
    std::string n = std::to_string(mark);
    if (!m.shown) return say(TEXT_MARK_EMPTY, {n}) + "\n";
    if (!c.shown) return say(TEXT_MARK_NO_CURSOR, {n, format_text("%.0f", m.t), unit(m.t)}) + "\n";
    // Steps and not t, because t goes back to -1 after 999999 while the step count keeps rising.
    // In an unbroken run, column 300 of the first sweep (step 301) and column 10 of the next (step
    // 411) are 110 apart. dt is negative when the marker's column is the newer.
    long dt = c.step - m.step;
    std::string s = say(TEXT_MARK_DT, {n, std::to_string(dt), unit(double(dt))});
    // One period drawn at both: the phase that time makes.
    Theory th = column_theory(c);
    // The theory comes from the cursor's column, and equal parameters make it hold for the
    // marker's too. The cast to double keeps the fraction: 25 steps of a period of 100 give 0.25
    // T.
    if (same_parameters(c, m) && th.nparts == 1) {
        int period = th.parts[0].period;
        s += format_text(" = %s T   \xCE\x94\xCF\x86 = 360\xC2\xB7\xCE\x94t/T = %s\xC2\xB0",
                         theory_number(double(dt) / period, 2, meas.lang).c_str(),
                         theory_number(theory_phase_shift(dt, period), 1, meas.lang).c_str());
    }
    s += "\n";
    int d[4];
    // Subtracts the plotted offsets, not the exact values: 1.9 against 1.1 gives 0, as on the
    // screen.
    for (int k = 0; k < 4; k++) d[k] = history_pixels(c.y[k]) - history_pixels(m.y[k]);
    if (c.traces && m.traces)
        s += format_text("\xCE\x94y1 = %d px   \xCE\x94y2 = %d px   \xCE\x94y3 = %d px   ", d[0], d[1], d[2]);
    return s + say(TEXT_MARK_DSUM, {std::to_string(d[3])}) + "\n";
}

std::string readout_text() {
    const Column& c = history.col[meas.col];
    std::string s = cursor_lines(c, meas.col);
    if (meas.mark >= 0) s += marker_lines(c, history.col[meas.mark], meas.mark);
    if (c.shown) s += theory_text(column_theory(c), meas.lang) + "\n";
    return s;
}

// The few letters of the readout beyond ASCII, in the 8x8 font's manner.
struct Extra {
    unsigned cp;
    const char* rows[8];
};
constexpr Extra EXTRAS[] = {
    {0xE9, {"....X...", "...X....", "..XXX...", ".X...X..", ".XXXXX..", ".X......", "..XXX...", "........"}},  // é
    {0xE0, {"..X.....", "...X....", ".XXXX...", ".....X..", ".XXXXX..", "X....X..", ".XXXXX..", "........"}},  // à
    {0xB7, {"........", "........", "........", "...XX...", "...XX...", "........", "........", "........"}},  // ·
    {0xE8, {"..X.....", "...X....", "..XXX...", ".X...X..", ".XXXXX..", ".X......", "..XXX...", "........"}},  // è
    {0x394, {"...X....", "..X.X...", "..X.X...", ".X...X..", ".X...X..", "X.....X.", "XXXXXXX.", "........"}},  // Δ
    {0x3C6, {"...X....", "...X....", ".XXXXX..", "X..X..X.", "X..X..X.", ".XXXXX..", "...X....", "...X...."}},  // φ
    {0xB0, {"..XX....", ".X..X...", "..XX....", "........", "........", "........", "........", "........"}},   // °
    {0x2190, {"........", "..X.....", ".X......", "XXXXXXX.", ".X......", "..X.....", "........", "........"}},  // ←
    {0x2192, {"........", "....X...", ".....X..", "XXXXXXX.", ".....X..", "....X...", "........", "........"}},  // →
};

void glyph(int x, int y, unsigned cp) {
    // A character found in neither table leaves these rows zero and shows as a blank cell.
    uint8_t bits[8] = {};
    if (cp >= FONT_FIRST && cp < FONT_FIRST + FONT_COUNT) {
        std::memcpy(bits, font8x8[cp - FONT_FIRST], 8);
    } else {
        for (const Extra& e : EXTRAS)
            if (e.cp == cp)
                for (int r = 0; r < 8; r++)
                    for (int b = 0; b < 8; b++)
                        if (e.rows[r][b] == 'X') bits[r] = uint8_t(bits[r] | (0x80 >> b));
    }
    // Clips on the right only: x starts at 4, and the last line covers rows 48 to 55 of the band's
    // 58.
    for (int r = 0; r < 8; r++)
        for (int b = 0; b < 8 && x + b < PLAT_BAND_W; b++)
            if (bits[r] & (0x80 >> b)) meas.band[size_t(y + r) * PLAT_BAND_W + size_t(x + b)] = INK_TEXT;
}

void band_line(int line, const std::string& s) {
    int x = 4, y = 3 + BAND_PITCH * line;
    std::u32string text;
    utf8_decode(s, text);
    for (char32_t cp : text) {
        glyph(x, y, unsigned(cp));
        x += 8;
    }
}

// A readout line too long for the band goes on at its last space that fits.
void wrapped(std::vector<std::string>& lines, std::string s) {
    constexpr size_t WIDTH = (PLAT_BAND_W - 8) / 8;
    for (;;) {
        size_t at = 0, n = 0, cut = std::string::npos;
        char32_t cp;
        // Reads up to WIDTH + 1 characters, so that a space right after a full line still serves
        // as a cut. n counts characters, so an accented letter takes one cell, while cut is a byte
        // offset; a space is one byte, hence at - 1.
        while (n <= WIDTH && at < s.size() && utf8_next(s, at, cp)) {
            if (cp == ' ') cut = at - 1;
            n++;
        }
        if (at >= s.size() && n <= WIDTH) break;
        // With no space to cut at, the rest goes out as one line and glyph drops what passes the
        // right edge.
        if (cut == std::string::npos || cut == 0) break;
        lines.push_back(s.substr(0, cut));
        s.erase(0, s.find_first_not_of(' ', cut));
    }
    lines.push_back(s);
}

void draw_band() {
    meas.band.assign(size_t(PLAT_BAND_W) * BAND_H, INK_PAPER);
    std::vector<std::string> lines;
    // The text must end in a newline, as readout_text's does: with none found, nl + 1 would wrap
    // to 0 and the loop would start over.
    for (size_t at = 0; at < meas.text.size();) {
        size_t nl = meas.text.find('\n', at);
        wrapped(lines, meas.text.substr(at, nl - at));
        at = nl + 1;
    }
    // Lines beyond the fifth are left out of the band but stay in meas.text; the sixth place is
    // for the keys.
    for (int i = 0; i < int(lines.size()) && i < BAND_LINES - 1; i++) band_line(i, lines[size_t(i)]);
    band_line(BAND_LINES - 1, say(TEXT_MEAS_KEYS));
}

void ink(int x, int y, int colour) {
    if (x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H) meas.over[size_t(y) * SCREEN_W + size_t(x)] = uint8_t(colour);
}

// Takes inclusive corners and stores a clipped origin and size: x from -5 to 10 becomes x 0, width
// 11. The four places in boxes are just enough for two column lines and two chains, so nboxes must
// return to 0 before each new overlay.
void add_box(int x0, int y0, int x1, int y1) {
    meas.boxes[meas.nboxes++] = {std::max(x0, 0), std::max(y0, 0), std::min(x1, SCREEN_W - 1) - std::max(x0, 0) + 1,
                                 std::min(y1, SCREEN_H - 1) - std::max(y0, 0) + 1};
}

// A vertical dashed line over the plot bands: on pixels of `on` in every
// `every`, so that the traces show through it.
void column_line(int col, int colour, int on, int every) {
    int x = PLOT_X + col;
    int top = meas.seen.zoom == 0 ? TRACE_BANDS[0].y0 : SUM_BAND.y0;
    for (int y = top; y <= SUM_BAND.y1; y++) {
        bool band = region_has_y(SUM_BAND, y);
        for (const Region& r : TRACE_BANDS) band = band || region_has_y(r, y);
        if (band && (y - top) % every < on) ink(x, y, colour);
    }
    add_box(x, top, x, SUM_BAND.y1);
}

// A dotted segment: every other pixel, unlike the program's solid vectors.
void dotted(int x0, int y0, int x1, int y1, int colour) {
    // Bresenham's line, with dy kept negative so that one error term serves both axes. Ends that
    // coincide give a single pixel.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (int n = 0;; n++) {
        if (n % 2 == 0) ink(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

// The chain of the three vectors and the resultant back to the origin, as
// the program draws its own (the enlarged one scaled by 7/5).
void chain(int ox, int oy, bool enlarged, const int v[3][2]) {
    int x = ox, y = oy, x0 = ox, y0 = oy, x1 = ox, y1 = oy;
    for (int onde = 0; onde < 3; onde++) {
        // Negated because screen rows grow downwards, and scaled with the same truncation as
        // echelle in model/phaseur.cpp (3 becomes 21 / 5 = 4), so that the ends meet the program's
        // own vectors.
        int dx = enlarged ? (7 * v[onde][0]) / 5 : v[onde][0], dy = enlarged ? (7 * -v[onde][1]) / 5 : -v[onde][1];
        dotted(x, y, x + dx, y + dy, INK_VECTOR + onde);
        x += dx;
        y += dy;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    dotted(x, y, ox, oy, INK_RESULTANT);
    add_box(x0, y0, x1, y1);
}

void mark_boxes() {
    for (int i = 0; i < meas.nboxes; i++) {
        const PlatRect& b = meas.boxes[i];
        damage_area(gfx.changed, b.x, b.y, b.x + b.w - 1, b.y + b.h - 1);
    }
    if (meas.nboxes) gfx.dirty = true;
}

void draw_overlay() {
    // Erases just the old boxes, not the whole 640x480, and marks them before nboxes is cleared,
    // since the picture must show again where the old ink was. Turning off needs this too, so it
    // comes before the return.
    for (int i = 0; i < meas.nboxes; i++) {
        const PlatRect& b = meas.boxes[i];
        for (int y = b.y; y < b.y + b.h; y++) std::memset(&meas.over[size_t(y) * SCREEN_W + size_t(b.x)], 0, size_t(b.w));
    }
    mark_boxes();
    meas.nboxes = 0;
    if (!meas.seen.on) return;
    column_line(meas.col, INK_CURSOR, 3, 4);
    // On the cursor's own column the marker, drawn last, takes rows 0 and 2 of every four, the
    // cursor keeps row 1, and row 3 shows the picture.
    if (meas.mark >= 0) column_line(meas.mark, INK_MARKER, 1, 2);
    const Column& c = history.col[meas.col];
    if (c.shown) {
        int v[3][2];
        vectors_at(c, v);
        // Both origins are those of PETIT and GRAND in model/phaseur.cpp and have to move with
        // them.
        chain(530, 382, false, v);
        if (meas.seen.zoom == 1) chain(215, 159, true, v);
    }
    mark_boxes();
}

MeasureSeen now_seen() {
    // Off and a screen of another size give the same empty value, so the overlay is erased once
    // and then left alone.
    if (!meas.on || gfx.w != SCREEN_W || gfx.h != SCREEN_H) return MeasureSeen{};
    const Column& c = history.col[meas.col];
    MeasureSeen s{true, meas.col, meas.mark, zoom, c.step, 0, c.shown, false, c.traces, false};
    if (meas.mark >= 0) {
        s.mark_step = history.col[meas.mark].step;
        s.mark_shown = history.col[meas.mark].shown;
        s.mark_traces = history.col[meas.mark].traces;
    }
    return s;
}

// Over the plot bands of the view shown, the pointer's column.
int column_under(int x, int y) {
    if (!region_has_x(SUM_BAND, x)) return -1;
    // In the three-trace view the strips answer together, with the rows between them.
    bool traces = zoom == 0 && y >= TRACE_BANDS[0].y0 && y <= TRACE_BANDS[2].y1;
    return traces || region_has_y(SUM_BAND, y) ? x - PLOT_X : -1;
}

int newest_column() {
    int best = -1;
    // The sweep wraps, so the newest column is the one with the highest step, not the one furthest
    // right. With nothing shown the answer is 0.
    for (int i = 0; i < HISTORY_COLUMNS; i++)
        if (history.col[i].shown && (best < 0 || history.col[i].step > history.col[best].step)) best = i;
    return std::max(best, 0);
}

}  // namespace

void measure_reset() { meas = MeasureState{}; }

void measure_update() {
    // After a turn-off seen.on is still true for one pass, which erases the overlay and empties
    // the text.
    if (!meas.on && !meas.seen.on) return;
    // A still pointer must not pull back a cursor placed by a key or a command.
    if (meas.on && (ms.x != meas.px || ms.y != meas.py)) {
        meas.px = ms.x;
        meas.py = ms.y;
        int col = column_under(ms.x, ms.y);
        if (col >= 0) meas.col = col;
    }
    MeasureSeen s = now_seen();
    if (s == meas.seen) return;
    // Stored before drawing, because column_line and draw_overlay read meas.seen.
    meas.seen = s;
    if (meas.over.empty()) meas.over.assign(size_t(SCREEN_W) * SCREEN_H, 0);
    draw_overlay();
    meas.text = s.on ? readout_text() : "";
    if (s.on) draw_band();
    meas.changes++;
}

int measure_layers(PlatLayer* out, int room) {
    // Tests what was last drawn, not meas.on, so a measure turned on since the last update gives
    // no layers until its buffers are made.
    if (!meas.seen.on || room < 2) return 0;
    out[0] = {"overlay", PLAT_OVER, SCREEN_W, SCREEN_H, meas.over.data(), MEASURE_RGB, MEASURE_COLOURS, nullptr,
              meas.changes};
    out[1] = {"readout", PLAT_BELOW, PLAT_BAND_W, BAND_H, meas.band.data(), MEASURE_RGB, MEASURE_COLOURS,
              meas.text.c_str(), meas.changes};
    return 2;
}

std::string measure_readout() { return meas.on ? readout_text() : ""; }

void ev_measure(int op, int column) {
    // Read only while off, so the language holds for as long as the measure stays on.
    if (!meas.on) meas.lang = user_language();
    switch (op) {
    case MEASURE_ON:
        if (meas.on) break;
        meas.on = true;
        meas.col = newest_column();
        meas.px = meas.py = INT_MIN;  // the cursor goes where the pointer is, if it is over the plots
        break;
    case MEASURE_OFF:
        meas.on = false;
        meas.mark = -1;
        break;
    case MEASURE_AT:
        if (!meas.on) {
            meas.on = true;
            // Records the pointer where it is, so that the next update sees no move and leaves the
            // requested column alone.
            meas.px = ms.x;
            meas.py = ms.y;
        }
        meas.col = std::clamp(column, 0, HISTORY_COLUMNS - 1);
        break;
    case MEASURE_MARK:
        if (meas.on) meas.mark = meas.col;
        break;
    case MEASURE_UNMARK: meas.mark = -1; break;
    default: break;
    }
}

bool ev_measure_key(int key, int& op, int& column) {
    column = 0;
    if (key == MEASURE_KEY_TOGGLE) {
        // The title screen has no plots: a measure turned on there by its key
        // would be seen only later, on the main screen, unasked for (and its
        // marker with it). The key is still the measure's, and does nothing.
        bool plots = gfx.w == SCREEN_W && gfx.h == SCREEN_H;
        op = meas.on || !plots ? MEASURE_OFF : MEASURE_ON;
        return true;
    }
    if (!meas.on) return false;
    // op is written even when the key turns out not to be the measure's; it counts only if the
    // result is true.
    op = MEASURE_AT;
    switch (key) {
    case MEASURE_KEY_LEFT: column = std::max(meas.col - 1, 0); break;
    case MEASURE_KEY_RIGHT: column = std::min(meas.col + 1, HISTORY_COLUMNS - 1); break;
    case MEASURE_KEY_LEFT10: column = std::max(meas.col - 10, 0); break;
    case MEASURE_KEY_RIGHT10: column = std::min(meas.col + 10, HISTORY_COLUMNS - 1); break;
    // On the marker's own column the key removes it; elsewhere it brings the marker to the cursor.
    case MEASURE_KEY_MARK: op = meas.mark == meas.col ? MEASURE_UNMARK : MEASURE_MARK; break;
    default: return false;
    }
    return true;
}

namespace {
bool measure_changed() {
    long before = meas.changes;
    measure_update();
    return meas.changes != before;
}
void measure_command(int, int op, int column) { ev_measure(op, column); }
bool measure_shortcut(int, int key, int& op, int& column) { return ev_measure_key(key, op, column); }
bool measure_on() { return meas.on; }
void measure_setup(std::string& s) {
    if (!meas.on) return;
    s += "&measure=on";
    if (meas.mark >= 0) s += "&mark=" + std::to_string(meas.mark);
    s += "&cursor=" + std::to_string(meas.col);
}
}  // namespace

// A const at namespace scope is private to its file in C++; extern lets others reach it by name.
extern const Addition MEASURE_ADDITION = {measure_reset,   nullptr,          measure_changed, measure_layers,
                                          measure_command, measure_shortcut, EXTRA_MEASURE,   measure_on,
                                          measure_setup};
