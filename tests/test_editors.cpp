// Parameter editing: typed entries, slider drags, and what they leave on screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input/F_SOURIS.h"
#include "model/globals.h"
#include "editors/editeurs.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "model/oscillations.h"
#include "tests/support.h"

namespace {

// The pointer limits set here are the ones the drag tests expect to find again once an editor has
// returned.
void main_screen() {
    open_mode(2);
    set_defaults();
    Limit_X_souris(0, 629);
    Limit_Y_souris(0, 463);
}

// The keys are queued before the editor runs, so a list must hold all that its entry needs,
// including the Enter after a short number.
void keys(const std::vector<int>& k) {
    for (int c : k) ev_key(c);
}

// The same text drawn on a clean screen, as the read-out should look.
std::vector<uint8_t> fresh_text(int x, int y, const char* s, int x0, int y0, int x1, int y1) {
    // This wipes the whole screen, so a test has to save its own region before it calls here.
    setfillstyle(1, 0);
    bar(0, 0, 639, 479);
    settextstyle(2, 0, 4);
    setcolor(1);
    outtextxy(x, y, s);
    return region(x0, y0, x1, y1);
}

// A third digit ends the entry without Enter, and a value out of range is dropped and the field
// starts again. So 999 is refused, then 1, 3, Enter gives 13. Enter on an empty field counts as 0:
// taken in 0..30, refused in 5..400, where the entry goes on until 5 is typed. Keys that are not
// digits are used up without effect.
TEST(Entry, KeysAreTakenByTheFieldsRules) {
    struct Case { std::vector<int> k; int mi, ma, value; } cases[] = {
        {{13}, 0, 30, 0},
        {{'0', '0', '7'}, 0, 30, 7},
        {{'9', '9', '9', '1', '3', 13}, 0, 30, 13},
        {{'3', '1', 13, 13}, 0, 30, 0},
        {{'4', '0', '1', '4', '0', '0'}, 5, 400, 400},
        {{13, '4', 13, '5', 13}, 5, 400, 5},
        {{'1', 'a', '2', 13}, 0, 400, 12},
        {{'1', 200, 255, '-', ' ', 8, 27, '2', 13}, 0, 400, 12},
        {{0, 59, '1', 13}, 0, 400, 1},   // F1: both codes refused
        {{0, '7', 13}, 0, 400, 7},       // a second code that is a digit counts
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << testing::PrintToString(c.k) << " into " << c.mi << ".." << c.ma);
        main_screen();
        keys(c.k);
        setfillstyle(1, 0);
        // The start value lies outside each case's range, so a field that never stored its result
        // would be noticed.
        int v = -5;
        Ent_chiffre(101, c.mi, c.ma, &v);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(kbd.len, 0) << "every key was used";
    }
}

TEST(Entry, TheFieldShowsTheTypedTextAfterEnter) {
    main_screen();
    keys({'1', '2', 13});
    setfillstyle(1, 0);
    int v;
    Ent_chiffre(101, 0, 30, &v);
    auto shown = region(462, 101, 480, 111);
    EXPECT_EQ(shown, fresh_text(462, 101, "12", 462, 101, 480, 111));
}

// 359 needs no Enter, as its third digit ends the entry. An accepted phase is also stored in
// radians, 90 becoming about 1.5708, and sets the time back to -1.
TEST(Phase, TypedPhasesBelow360AreTaken) {
    struct Case { std::vector<int> k; int value; } cases[] = {
        {{'3', '5', '9'}, 359}, {{'3', '6', '0', 13}, 0}, {{13}, 0}, {{'9', '0', 13}, 90},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << testing::PrintToString(c.k));
        main_screen();
        keys(c.k);
        // Any time other than -1 will do here; it shows that the editor itself resets it.
        t = 57;
        Aff_Ent_phase(1, 1);
        EXPECT_EQ(phase[1], c.value);
        EXPECT_EQ(t, -1.0);
        EXPECT_DOUBLE_EQ(phase_rad[1], c.value * 3.141592653589793 / 180);
        EXPECT_TRUE(ms_visible());
    }
}

TEST(Phase, TheLineIsRedrawnWithoutStalePixels) {
    main_screen();
    phase[0] = 888;  // wide digits first
    Aff_Ent_phase(0, 0);
    keys({'7', 13});
    Aff_Ent_phase(0, 1);
    auto shown = region(445, 85, 480, 95);
    // The phase's read-out pads the number to three places, so the 7 stands where the last 8 was
    // and the other two must be blank.
    EXPECT_EQ(shown, fresh_text(445, 85, "P1=  7", 445, 85, 480, 95));
}

TEST(Phase, DisplayModeLeavesTimeAlone) {
    main_screen();
    t = 42;
    // The second argument does not mean the same in each editor: 0 just displays the phase, while
    // for the amplitude and the period 1 just displays and 0 starts a drag.
    Aff_Ent_phase(2, 0);
    Aff_Ent_maxi(2, 1);
    Aff_Ent_periode(2, 1);
    EXPECT_EQ(t, 42.0);
}

// A drag as the command loop starts it: the press already read at (x, y);
// then at each poll the hand moves to the next of moves, and after the last
// the button is released.
void drag(int x, int y, const std::vector<std::pair<int, int>>& moves, void (*editor)(int, int), int onde) {
    ev_pointer(x, y);
    ev_button(0, true);
    // The press is read before the editor starts, as the editor expects to find the button already
    // down.
    Pos_b_souris();
    size_t i = 0;
    // The hook holds a reference to the local i, so it must be removed before this function
    // returns. With no moves, the first poll already releases the button.
    rec.on_poll = [&i, moves]() {
        if (i < moves.size()) ev_pointer(moves[i].first, moves[i].second);
        else ev_button(0, false);
        i++;
    };
    editor(onde, 0);
    rec.on_poll = nullptr;
}

// The value is 78 minus the pointer's row: a press at 60 gives 18. The bar then fills rows 60 to
// 78, which is 19 pixels, and rows 48 to 59 above it, 12 pixels, stay blank. At 0 there is no bar,
// and both marks take colour 1.
TEST(Amplitude, DragsSetTheValueFromThePointersHeight) {
    struct Case { int press_y, value; } cases[] = {{60, 18}, {78, 0}, {48, 30}, {70, 8}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "press at y " << c.press_y);
        main_screen();
        t = 99;
        drag(430, c.press_y, {}, Aff_Ent_maxi, 0);
        EXPECT_EQ(maxi[0], c.value);
        EXPECT_EQ(t, -1.0);
        EXPECT_EQ(count(2, 427, 78 - c.value, 427, 78), c.value ? c.value + 1 : 0);
        EXPECT_EQ(count(0, 427, 48, 427, 77 - c.value), 30 - c.value);
        EXPECT_EQ(getpixel(425, 78), c.value ? 2 : 1) << "base mark";
        EXPECT_EQ(count(c.value ? 2 : 1, 425, 78 - c.value, 429, 78 - c.value), 5) << "level mark";
        // During the drag the pointer is confined to the slider; the main screen's limits must be
        // back afterwards.
        EXPECT_EQ(ms.xmin, 0);
        EXPECT_EQ(ms.xmax, 629);
        EXPECT_EQ(ms.ymax, 463);
        EXPECT_EQ(ms.x, 434) << "the cursor goes on from where the drag left it";
    }
}

// The columns 300 and 600 have no effect; the last height decides, 78 - 75 = 3. Rows 75 to 78 are
// coloured, and the 27 rows above must have been cleared of the earlier, higher bars.
TEST(Amplitude, TheDragFollowsThePointerHeldOnItsLine) {
    main_screen();
    drag(422, 70, {{300, 55}, {600, 10}, {434, 75}}, Aff_Ent_maxi, 0);
    EXPECT_EQ(maxi[0], 3);
    EXPECT_EQ(count(2, 427, 75, 427, 78), 4);
    EXPECT_EQ(count(0, 427, 48, 427, 74), 27) << "the higher bars of the drag are gone";
}

TEST(Amplitude, TheReadOutHasNoStalePixels) {
    main_screen();
    drag(430, 48, {}, Aff_Ent_maxi, 1);
    // The second slider's base is 81 rows below the first's, at 159, so a release at 152 gives 7.
    drag(430, 152, {}, Aff_Ent_maxi, 1);
    auto shown = region(462, 182, 480, 194);
    EXPECT_EQ(maxi[1], 7);
    EXPECT_EQ(shown, fresh_text(462, 182, "  7", 462, 182, 480, 194));
}

TEST(Amplitude, TypedAmplitudeShowsAnEmptySliderMeanwhile) {
    main_screen();
    Aff_Ent_maxi(2, 1);
    // Keys are typed one at a time as the field waits; the slider is looked at then.
    std::vector<int> typed = {'2', '5', 13};
    size_t next = 0;
    int bar_while_typing = -1, base_while_typing = -1;
    rec.on_poll = [&] {
        // The slider is measured once, at the first poll and before any key is given; -1 means not
        // yet measured.
        if (bar_while_typing < 0) {
            bar_while_typing = count(4, 425, 210, 429, 239);
            base_while_typing = count(1, 425, 240, 429, 240);
        }
        if (next < typed.size()) ev_key(typed[next++]);
    };
    t = 3;
    Ent_clavier_maxi(2);
    rec.on_poll = nullptr;
    EXPECT_EQ(bar_while_typing, 0);
    EXPECT_EQ(base_while_typing, 5) << "a black base mark";
    EXPECT_EQ(maxi[2], 25);
    EXPECT_EQ(t, -1.0);
    // The third slider's base is row 240, so 25 fills rows 215 to 240, both included.
    EXPECT_EQ(count(4, 427, 215, 427, 240), 26);
    EXPECT_TRUE(ms_visible());
}

// The value is the pointer's column minus 15: 115 gives 100. Columns 15 to 115 are then coloured,
// 101 in all, the position mark takes column 116, and 299 blank ones remain of the 401.
TEST(Period, DragsSetTheValueFromThePointersColumn) {
    // At 400 the blank stretch, drawn from the mark back to x 415, takes that
    // last column of the bar.
    struct Case { int press_x, value, coloured, blank; } cases[] = {
        {20, 5, 6, 394}, {415, 400, 400, 1}, {115, 100, 101, 299}, {21, 6, 7, 393},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "press at x " << c.press_x);
        main_screen();
        drag(c.press_x, 130, {}, Aff_Ent_periode, 0);
        EXPECT_EQ(periode[0], c.value);
        EXPECT_EQ(t, -1.0);
        EXPECT_EQ(count(2, 15, 118, 415, 118), c.coloured);
        EXPECT_EQ(count(0, 15, 118, 415, 118), c.blank);
        EXPECT_EQ(getpixel(15 + c.coloured - 1, 118), 2);
        EXPECT_EQ(count(1, c.value + 16, 116, c.value + 16, 120), 5) << "position mark";
        EXPECT_EQ(count(1, 416, 116, 416, 120), 5) << "right end mark";
        // The press was at row 130, but the drag holds the pointer on the slider's own row.
        EXPECT_EQ(ms.y, 124);
        EXPECT_DOUBLE_EQ(pulsa[0], 6.283185307179586 / c.value);
    }
}

TEST(Period, TypedPeriodsAreHeldTo5To400AndTheReadOutIsClean) {
    main_screen();
    Aff_Ent_periode(1, 1);
    // 401 is refused at its third digit, the Enter after it counts as 0 and is refused too, then 4
    // is below the minimum, and 90 is taken at last.
    keys({'4', '0', '1', 13, '4', 13, '9', '0', 13});
    Ent_clavier_peri(1);
    EXPECT_EQ(periode[1], 90);
    auto shown = region(462, 193, 480, 205);
    EXPECT_EQ(shown, fresh_text(463, 193, " 90", 462, 193, 480, 205));
}

}  // namespace
