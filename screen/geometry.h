#pragma once
// The main screen's regions, in pixels with both bounds included: the four
// buttons, the parameter panel's lines, the sliders and the plot bands. The
// command loop's tests that start the buttons' actions and the editors read
// them, and so do those who click where a user would (the intents, the
// keyboard's ring), the description, the measure and the page (its copy is
// written from this table by the build).

struct Region {
    int x0, y0, x1, y1;
};

constexpr bool region_has_x(const Region& r, int x) { return x >= r.x0 && x <= r.x1; }
constexpr bool region_has_y(const Region& r, int y) { return y >= r.y0 && y <= r.y1; }
constexpr bool region_has(const Region& r, int x, int y) { return region_has_x(r, x) && region_has_y(r, y); }
// Where a click on it lands.
constexpr int region_cx(const Region& r) { return (r.x0 + r.x1) / 2; }
constexpr int region_cy(const Region& r) { return (r.y0 + r.y1) / 2; }
constexpr Region region_grown(const Region& r, int by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

// A control: the frame it shows (or the ring goes round) and where a press
// on it acts.
struct Control {
    Region frame, hit;
};

// The buttons, in the order the command loop tests them. Their one-pixel
// frames do not respond, but QUITTER's does.
enum { BUTTON_PAS, BUTTON_CONTINUE, BUTTON_RAZ, BUTTON_QUITTER, BUTTON_COUNT };
constexpr Control BUTTON_REGIONS[BUTTON_COUNT] = {
    {{555, 235, 629, 253}, {556, 236, 628, 252}},  // PAS<>PAS
    {{555, 265, 629, 283}, {556, 266, 628, 282}},  // CONTINUE
    {{555, 205, 629, 223}, {556, 206, 628, 222}},  // R-A-Z
    {{555, 175, 629, 193}, {555, 175, 629, 193}},  // QUITTER
};
// Drawn round a button while its action goes on, and taken away after.
constexpr Region button_highlight(int b) { return region_grown(BUTTON_REGIONS[b].frame, 2); }

// The panel's lines, numbered kind * 3 + oscillation: a press on one starts
// its typed entry; its frame holds its label and value.
enum { PANEL_AMPLITUDE, PANEL_PERIOD, PANEL_PHASE };
constexpr int PANEL_LINES = 9;
constexpr Control PANEL_REGIONS[PANEL_LINES] = {
    {{445, 100, 480, 111}, {446, 101, 479, 111}},  // A1
    {{445, 181, 480, 192}, {446, 182, 479, 192}},  // A2
    {{445, 262, 480, 273}, {446, 263, 479, 273}},  // A3
    {{445, 112, 480, 123}, {446, 113, 479, 123}},  // T1
    {{445, 193, 480, 204}, {446, 194, 479, 204}},  // T2
    {{445, 274, 480, 285}, {446, 275, 479, 285}},  // T3
    {{445, 85, 480, 95}, {446, 86, 479, 94}},      // P1
    {{445, 166, 480, 176}, {446, 167, 479, 175}},  // P2
    {{445, 247, 480, 257}, {446, 248, 479, 256}},  // P3
};

// The sliders of each oscillation, where a press starts the drag: the
// period's band under its strip (the last one a row taller) and the
// amplitude's column beside it.
constexpr Region PERIOD_SLIDERS[3] = {{21, 93, 415, 144}, {21, 174, 415, 225}, {21, 255, 415, 307}};
constexpr Region AMPLITUDE_SLIDERS[3] = {{421, 48, 444, 78}, {421, 129, 444, 159}, {421, 210, 444, 240}};

// The plot bands, one screen column a plotted column: the three trace strips
// (with their cursor's rows) and the resultant's strip.
constexpr Region TRACE_BANDS[3] = {{15, 45, 414, 111}, {15, 126, 414, 192}, {15, 207, 414, 273}};
constexpr Region SUM_BAND = {15, 289, 414, 475};
