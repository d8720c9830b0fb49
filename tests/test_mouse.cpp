// The mouse service and F_SOURIS: ranges, pinning, buttons, show/hide nesting.
#include <gtest/gtest.h>

#include "input/F_SOURIS.h"
#include "model/globals.h"
#include "gfx/graphics.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "tests/support.h"

namespace {

void main_screen() { open_mode(2); }

TEST(Mouse, NoPointerMeansNoMouse) {
    use_recorder();
    rec.pointer = false;
    EXPECT_EQ(Test_init_souris(), 0);
}

TEST(Mouse, ButtonBitsEachGiveTheirOwnField) {
    struct Case { bool l, r, m; } cases[] = {
        {true, false, false}, {false, true, false}, {false, false, true}, {true, true, false}, {true, true, true}, {false, false, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.l << c.r << c.m);
        main_screen();
        ev_button(0, c.l);
        ev_button(1, c.r);
        ev_button(2, c.m);
        for (int i = 0; i < 3; i++) Pos_b_souris();  // one transition a read
        EXPECT_EQ(SOURIS.bg, c.l ? 1 : 0);
        EXPECT_EQ(SOURIS.bd, c.r ? 1 : 0);
        EXPECT_EQ(SOURIS.bc, c.m ? 1 : 0);
    }
}

TEST(Mouse, AQuickClickIsSeenDownThenUp) {
    main_screen();
    ev_button(0, true);
    ev_button(0, false);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bg, 1);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bg, 0);
}

TEST(Mouse, AChangeIsSeenWhereItWasMade) {
    main_screen();
    ev_pointer(300, 400);
    ev_button(0, true);
    ev_pointer(310, 410);
    ev_button(0, false);
    ev_pointer(590, 184);
    struct Read { int bg, x, y; } reads[] = {{1, 300, 400}, {0, 310, 410}, {0, 590, 184}};
    for (auto r : reads) {
        Pos_b_souris();
        EXPECT_EQ(SOURIS.bg, r.bg);
        EXPECT_EQ(SOURIS.x, r.x);
        EXPECT_EQ(SOURIS.y, r.y);
    }
    // Read after a range change: the place as the new ranges allow it.
    ev_button(1, true);
    Limit_X_souris(434, 434);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bd, 1);
    EXPECT_EQ(SOURIS.x, 434);
}

TEST(Mouse, ReadsInsideAnActionsDrawingLeaveTheChangesWaiting) {
    main_screen();
    ev_pointer(100, 100);
    ev_button(1, true);
    ev_button(1, false);
    ev_pointer(200, 210);
    Cache_souris();
    Cache_souris();              // an action, then a redraw inside it
    for (int i = 0; i < 6; i++) {
        Pos_b_souris();
        EXPECT_EQ(SOURIS.bd, 0); // as held now
        EXPECT_EQ(SOURIS.x, 200);
    }
    ev_button(0, true);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bg, 1);     // a redraw repeats while the left button is held
    ev_button(0, false);
    Montre_souris();             // back in the action, which waits for the right button
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bd, 1);
    EXPECT_EQ(SOURIS.x, 100);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bd, 0);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bg, 1);     // and then the left click, in its turn
}

TEST(Mouse, ChangesWhileTheProgramWaitsForAKeyAreDropped) {
    main_screen();
    ev_button(0, true);          // before the wait, not read yet
    ev_button(0, false);
    rec.on_poll = [] {
        if (!(rec.poll_flags.back() & PLAT_WANT_KEY)) return;
        ev_button(0, true);      // during it: one click, and a press still held after it
        ev_button(0, false);
        ev_button(1, true);
        ev_key('5');
    };
    EXPECT_EQ(getch(), '5');
    rec.on_poll = nullptr;
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bg, 0);
    EXPECT_EQ(SOURIS.bd, 1);     // held: the buttons as they are
    ev_button(1, false);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bd, 0);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.bg, 0);     // nothing left over
}

TEST(Mouse, PositionIsKeptInsideTheRanges) {
    main_screen();
    Limit_X_souris(0, 629);
    Limit_Y_souris(0, 463);
    struct Case { int hx, hy, x, y; } cases[] = {{700, 470, 629, 463}, {-5, -5, 0, 0}, {100, 200, 100, 200}, {639, 479, 629, 463}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "hand at " << c.hx << "," << c.hy);
        ev_pointer(c.hx, c.hy);
        Pos_b_souris();
        EXPECT_EQ(SOURIS.x, c.x);
        EXPECT_EQ(SOURIS.y, c.y);
    }
}

TEST(Mouse, APinnedCursorStaysPinnedAndGoesOnFromThereAfterwards) {
    main_screen();
    ev_pointer(300, 60);
    Limit_X_souris(434, 434);
    Limit_Y_souris(48, 78);
    ASSERT_FALSE(rec.warps.empty());
    EXPECT_EQ(rec.warps.back(), std::make_pair(434, 60));
    for (int hx : {0, 200, 600}) {
        ev_pointer(hx, 70);
        Pos_b_souris();
        EXPECT_EQ(SOURIS.x, 434);
        EXPECT_EQ(SOURIS.y, 70);
    }
    ev_pointer(600, 10);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.y, 48);
    Limit_X_souris(0, 629);
    Limit_Y_souris(0, 463);
    Pos_b_souris();
    EXPECT_EQ(SOURIS.x, 434);  // not where the hand was while pinned
    EXPECT_EQ(SOURIS.y, 48);
    EXPECT_EQ(rec.warps.back(), std::make_pair(434, 48));
}

TEST(Mouse, ShowAndHideNest) {
    main_screen();
    EXPECT_TRUE(ms_visible());   // after the reset
    Cache_souris();
    EXPECT_FALSE(ms_visible());
    Cache_souris();
    Montre_souris();
    EXPECT_FALSE(ms_visible());  // an inner pair leaves it hidden
    Montre_souris();
    EXPECT_TRUE(ms_visible());
    Montre_souris();             // a show too many does not bank a hide
    Cache_souris();
    EXPECT_FALSE(ms_visible());
}

TEST(Mouse, TheCursorTravelsWithThePresentedFrameOnly) {
    main_screen();
    Limit_X_souris(0, 629);
    ev_pointer(50, 60);
    Pos_b_souris();
    EXPECT_TRUE(rec.last.cursor);
    EXPECT_EQ(rec.last.cx, 50);
    EXPECT_EQ(rec.last.cy, 60);
    for (int i = 0; i < 640 * 480; i++) ASSERT_EQ(gfx_page(0)[i], 0);  // never in the framebuffer
    Cache_souris();
    Pos_b_souris();
    EXPECT_FALSE(rec.last.cursor);
}

TEST(Mouse, AnIdlePollMayWaitAndABusyOneMayNot) {
    main_screen();
    Pos_b_souris();              // presents the opened screen
    Pos_b_souris();
    Pos_b_souris();
    EXPECT_TRUE(rec.poll_flags.back() & PLAT_IDLE);
    setcolor(1);
    line(0, 0, 10, 10);
    Pos_b_souris();
    EXPECT_FALSE(rec.poll_flags.back() & PLAT_IDLE);
    Pos_b_souris();              // the second read of a drawing loop
    EXPECT_FALSE(rec.poll_flags.back() & PLAT_IDLE);
    Pos_b_souris();
    EXPECT_TRUE(rec.poll_flags.back() & PLAT_IDLE);
    ev_button(0, true);
    ev_button(0, false);
    Pos_b_souris();              // one transition still queued
    EXPECT_FALSE(rec.poll_flags.back() & PLAT_IDLE);
}

}  // namespace
