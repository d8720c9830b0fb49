// The command loop, run from scripts: buttons, their frames, runs, reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/graphics.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "tests/support.h"

namespace {

using testing::ExitedWithCode;

// Leaves the title screen and waits until the command loop polls.
const std::string MAIN = "key 32\nwait 20\n";  // the main screen is drawn and the loop polls

std::string click(int x, int y, int hold = 3) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait " + std::to_string(hold) +
           "\nrelease left\nwait 4\n";
}

TEST(LoopDeathTest, HoldingPasPasMakesExactlyOneStep) {
    EXPECT_EXIT(run_script_program(MAIN + click(590, 244, 200)), ExitedWithCode(0), "t 1 xs 1 ");
    EXPECT_EXIT(run_script_program(MAIN + click(590, 244) + click(600, 240) + click(560, 236)), ExitedWithCode(0),
                "t 3 xs 3 ");
}

TEST(LoopDeathTest, FramesOfTheButtonsDoNotRespond) {
    struct Case { int x, y; } frames[] = {{555, 244}, {629, 244}, {590, 235}, {590, 253}, {555, 270}, {590, 283}, {590, 205}, {629, 214}};
    for (auto c : frames)
        EXPECT_EXIT(run_script_program(MAIN + click(c.x, c.y) + "wait 20\n"), ExitedWithCode(0), "t 0 xs 0 ")
            << c.x << "," << c.y;
}

TEST(LoopDeathTest, QuitterRespondsOnItsFrameToo) {
    for (auto xy : {std::pair{555, 175}, {629, 193}, {590, 184}})
        EXPECT_EXIT(run_script_program(MAIN + "move " + std::to_string(xy.first) + " " + std::to_string(xy.second) +
                                       "\npress left\nwait 100\n"),
                    ExitedWithCode(0), "^$");
}

TEST(LoopDeathTest, ReleasingPasPasOverContinueStartsARun) {
    std::string s = MAIN + "move 590 244\npress left\nwait 3\nmove 500 270\nrelease left\nwait 30\npress right\nwait 5\n"
                           "release right\nwait 5\n";
    EXPECT_EXIT(run_script_program(s), ExitedWithCode(0), "t \\w\\w xs \\w\\w ");
}

TEST(LoopDeathTest, TheRightButtonEndsARunAfterThatIterationsStep) {
    // The right press is seen at the run's first read: one step is still made.
    std::string s = MAIN + "move 590 270\npress left\nrelease left\npress right\nwait 100\n";
    EXPECT_EXIT(run_script_program(s), ExitedWithCode(0), "visible 0 .* t 1 xs 1 ");
    std::string ended = MAIN + "move 590 270\npress left\nrelease left\npress right\nrelease right\nwait 100\n";
    EXPECT_EXIT(run_script_program(ended), ExitedWithCode(0), "visible 1 .* t 1 xs 1 ");
}

TEST(LoopDeathTest, ClicksMadeWhileATypedEntryWaitsHaveNoEffect) {
    // Three clicks on PAS<>PAS while the amplitude entry waits: no step after it.
    std::string pas = click(590, 244, 1) + click(590, 244, 1) + click(590, 244, 1);
    EXPECT_EXIT(run_script_program(MAIN + click(462, 106) + pas + "type 5\nkey 13\nwait 20\n"), ExitedWithCode(0),
                "visible 1 .* t -1 xs 0 maxi 5 30 30 ");
    // QUITTER clicked while the phase entry waits: the program goes on.
    EXPECT_EXIT(run_script_program(MAIN + click(462, 90) + click(590, 184) + "type 7\nkey 13\nwait 20\n"),
                ExitedWithCode(0), "visible 1 .* phase 7 0 0");
}

TEST(LoopDeathTest, AClickIsSeenWhereItWasMade) {
    // Clicked on an empty spot, the pointer then on QUITTER before the loop reads.
    EXPECT_EXIT(run_script_program(MAIN + "move 300 400\npress left\nrelease left\nmove 590 184\nwait 20\n"),
                ExitedWithCode(0), "END cursor 590 184 ");
}

TEST(LoopDeathTest, TheRunSeesARightClickMadeWhileItRedrawsTheSliders) {
    // The second key switches back to the three traces during the run: the
    // sliders' redraws must leave the right click to the run.
    std::string s = MAIN + "move 590 274\npress left\nrelease left\nwait 20\nkey 32\nwait 20\nkey 32\npress right\nwait 2\n"
                           "release right\nwait 400\n";
    EXPECT_EXIT(run_script_program(s), ExitedWithCode(0), "visible 1 .* zoom 0 ");
}

// Every pixel of a rectangle is background but those of the given colour-1 lines.
void expect_blank(int x0, int y0, int x1, int y1, int ink = 0) {
    EXPECT_EQ(count(0, x0, y0, x1, y1), (x1 - x0 + 1) * (y1 - y0 + 1) - ink) << x0 << "," << y0 << " " << x1 << "," << y1;
    EXPECT_EQ(count(1, x0, y0, x1, y1), ink) << x0 << "," << y0 << " " << x1 << "," << y1;
}

TEST(Loop, ARunGoesOnWithoutInput) {
    // A click on CONTINUE and nothing more: after the poll that hands it over,
    // none may wait for input (the window would stand still until the mouse
    // moved). Press and release come at one poll, as a quick click does.
    rec = Recorder{};
    run_script_here(MAIN);
    size_t before = rec.poll_flags.size();  // the last one found the script ended, where the click comes
    rec = Recorder{};
    run_script_here(MAIN + "move 590 274\npress left\nrelease left\nwait 400\n");
    ASSERT_GT(xs, 100);
    ASSERT_GT(rec.poll_flags.size(), before);
    EXPECT_EQ(std::count_if(rec.poll_flags.begin() + long(before), rec.poll_flags.end(), [](int f) { return f & PLAT_IDLE; }),
              0);
}

TEST(Loop, ResetBlanksThePlotsOfEitherViewAfterTheRelease) {
    // Thirty steps or so of a run, in each view; then R-A-Z held, then released.
    const std::string run = click(590, 274) + "wait 60\npress right\nwait 3\nrelease right\nwait 6\n";
    const std::string held = "move 590 214\npress left\nwait 30\n";
    for (int view : {0, 1}) {
        std::string steps = MAIN + (view ? "key 32\nwait 20\n" : "") + run;
        run_script_here(steps);
        ASSERT_EQ(zoom, view);
        ASSERT_GT(xs, 20);
        auto upper = region(10, 32, 480, 285), lower = region(10, 286, 639, 479);
        EXPECT_GT(count(5, 15, 292, 415, 381), 0) << "the resultant has risen above its axis";
        EXPECT_GT(count(view ? 5 : 2, 80, 32, 350, 158), 0) << "something to blank above";

        run_script_here(steps + held);
        EXPECT_EQ(getpixel(553, 203), 4) << "the highlight while the button is down";
        EXPECT_EQ(region(10, 32, 480, 285), upper) << "nothing blanked on the press";
        EXPECT_EQ(region(10, 286, 639, 479), lower) << "nothing blanked on the press";

        run_script_here(steps + held + "release left\nwait 10\n");
        EXPECT_EQ(xs, 0);
        EXPECT_EQ(t, -1.0);
        expect_blank(15, 292, 415, 381);
        expect_blank(15, 383, 415, 472);
        EXPECT_EQ(count(1, 15, 382, 415, 382), 401);
        expect_blank(440, 292, 620, 381, 2);  // the tick, 530 from 380
        expect_blank(440, 383, 620, 472, 2);
        EXPECT_EQ(count(1, 426, 382, 634, 382), 209);
        if (view == 0) {
            for (int y : {78, 159, 240}) {
                expect_blank(15, y - 30, 415, y - 1);
                expect_blank(15, y + 1, 415, y + 30);
                EXPECT_EQ(count(1, 15, y, 415, y), 401) << y;
            }
        } else {
            expect_blank(80, 32, 350, 158, 4);    // the tick, 215 from 155
            expect_blank(80, 160, 350, 285, 4);
            EXPECT_EQ(count(1, 80, 159, 350, 159), 271);
        }
    }
}

TEST(LoopDeathTest, ResetRestartsTimeAtColumnZero) {
    std::string steps = MAIN + click(590, 244) + click(590, 244) + click(590, 214);
    EXPECT_EXIT(run_script_program(steps), ExitedWithCode(0), "t -1 xs 0 ");
    EXPECT_EXIT(run_script_program(steps + click(590, 244)), ExitedWithCode(0), "t 0 xs 1 ");
}

#ifdef SINOSTRA_BIN
TEST(Loop, AStepDrawsCursorsAndTheTimeOnTheScreen) {
    std::string dir = temp_dir();
    std::string path = dir + "/s.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs((MAIN + click(590, 244) + "shot " + dir + "/step.png\n").c_str(), f);
    std::fclose(f);
    ASSERT_EQ(run_binary("--script " + path), 0);
    std::string png = dir + "/step.png";
    EXPECT_EQ(png_size(png), std::make_pair(640, 480));
    unsigned ink = png_pixel(png, 16, 78);
    for (int y : {48, 108, 129, 270, 292, 472}) EXPECT_EQ(png_pixel(png, 16, y), ink) << y;
    EXPECT_NE(png_pixel(png, 17, 60), ink);
    EXPECT_EQ(png_pixel(png, 553, 233), 0xAAAAAAu) << "the highlight is gone after the release";
    EXPECT_EQ(ink, 0x000000u);
}
#endif

}  // namespace

namespace {

using testing::ExitedWithCode;

const std::string MAIN_VIEW = "key 32\nwait 20\n";

std::string press_at(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait 2\nrelease left\nwait 6\n";
}

TEST(RegionsDeathTest, EachRegionStartsItsEditor) {
    struct Case { int x, y; const char* typed; const char* state; } cases[] = {
        {100, 130, "", "t -1 .* periode 85 100 100"},            // B0: the drag takes the press's x
        {21, 174, "", "t -1 .* periode 100 6 100"},              // B1 at its corner
        {415, 307, "", "t -1 .* periode 100 100 400"},           // B2 reaches y 307
        {430, 60, "", "t -1 .* maxi 18 30 30"},                  // C0
        {444, 240, "", "t -1 .* maxi 30 30 0"},                  // C2 at its base
        {460, 90, "type 45\nkey 13\n", "t -1 .* phase 45 0 0"},  // D0
        {446, 182, "type 12\nkey 13\n", "t -1 .* maxi 30 12 30"},   // D4
        {479, 285, "type 250\n", "t -1 .* periode 100 100 250"},    // D8
    };
    for (auto c : cases)
        EXPECT_EXIT(run_script_program(MAIN_VIEW + press_at(c.x, c.y) + c.typed + "wait 10\n"), ExitedWithCode(0), c.state)
            << c.x << "," << c.y;
}

TEST(RegionsDeathTest, GapsBetweenRegionsStartNothing) {
    struct Case { int x, y; } cases[] = {{445, 101}, {445, 60}, {460, 112}, {460, 193}, {460, 274}, {20, 130}, {416, 130}, {460, 85}, {460, 95}, {430, 47}};
    for (auto c : cases)
        EXPECT_EXIT(run_script_program(MAIN_VIEW + press_at(c.x, c.y) + "wait 10\n"), ExitedWithCode(0),
                    "t 0 xs 0 maxi 30 30 30 periode 100 100 100 phase 0 0 0")
            << c.x << "," << c.y;
}

}  // namespace
