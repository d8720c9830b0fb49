// Start-up and shutdown, the whole program run from scripts.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support.h"

namespace {

using testing::ExitedWithCode;

// EXPECT_EXIT runs each script in a child process and matches the pattern against its stderr, so
// the state line printed at the end is the evidence. The third script sends two codes, 0 and then
// 59, and must end on the same screen as a single key.
TEST(StartupDeathTest, AKeyOrTheRightButtonLeavesTheTitleScreen) {
    // At the end the main screen is up: 640x480, cursor shown and confined.
    const char* tail = "END cursor \\S+ \\S+ range 0 629 0 463 visible 1 mode 640 480 zoom 0";
    EXPECT_EXIT(run_script_program("key 32\nwait 20\n"), ExitedWithCode(0), tail);
    EXPECT_EXIT(run_script_program("press right\nwait 20\n"), ExitedWithCode(0), tail);
    EXPECT_EXIT(run_script_program("key 0\nkey 59\nwait 20\n"), ExitedWithCode(0), tail);
}

TEST(StartupDeathTest, TheLeftAndMiddleButtonsDoNot) {
    // While the title is up the cursor is hidden and its range is the whole 640x350 mode. The main
    // screen's range instead stops 10 columns and 16 rows short of the last pixel, so the range
    // alone tells the two screens apart.
    const char* still_title = "END cursor \\S+ \\S+ range 0 639 0 349 visible 0 mode 640 350";
    // Letting the button go is tried as well as pressing it: neither event may end the wait.
    EXPECT_EXIT(run_script_program("press left\nwait 20\nrelease left\nwait 20\n"), ExitedWithCode(0), still_title);
    EXPECT_EXIT(run_script_program("press middle\nwait 20\n"), ExitedWithCode(0), still_title);
}

TEST(StartupDeathTest, TheCursorCannotLeaveTheMainScreensRange) {
    // Key 13 leaves the title first, because the range there is a different one. Each axis is then
    // clamped by itself: 700 becomes 629 and 470 becomes 463, and in the second script -4 and -9
    // both become 0.
    EXPECT_EXIT(run_script_program("key 13\nwait 20\nmove 700 470\nwait 3\n"), ExitedWithCode(0),
                "END cursor 629 463 range 0 629 0 463 visible 1");
    EXPECT_EXIT(run_script_program("key 13\nwait 20\nmove -4 -9\nwait 3\n"), ExitedWithCode(0), "END cursor 0 0 range");
}

#ifdef SINOSTRA_BIN

// The stream is a temporary that dies at the end of its statement, so the text is flushed and
// closed before the path is handed on. The name is fixed: a second call with the same folder
// overwrites the first script.
std::string write_script(const std::string& dir, const std::string& text) {
    std::string path = dir + "/s.txt";
    std::ofstream(path) << text;
    return path;
}

TEST(Program, WithoutAMouseItSaysSoAndDrawsNothing) {
    std::string dir = temp_dir();
    std::string out, err;
    int code = run_binary("--script " + write_script(dir, "mouse none\nshot " + dir + "/x.png\n"), &out, &err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "Pas de souris !\n");
    EXPECT_NE(err.find("no pointing device"), std::string::npos);
    // The script asks for the picture after taking the mouse away, so a file here would mean that
    // the program had gone on past the failed start.
    EXPECT_FALSE(std::ifstream(dir + "/x.png").good());
}

TEST(Program, KeysTypedOnTheTitleScreenAreAllDiscarded) {
    // Several keys end the wait; none is left for the main screen (a key left
    // over would have been read there by the command loop).
    std::string dir = temp_dir();
    // The first picture is taken before the keys are sent; the heights 350 and 480 then prove that
    // the screen changed between the two.
    std::string script = "shot " + dir + "/title.png\ntype 123456\nwait 20\nshot " + dir + "/main.png\n";
    EXPECT_EQ(run_binary("--script " + write_script(dir, script)), 0);
    EXPECT_EQ(png_size(dir + "/title.png"), std::make_pair(640, 350));
    EXPECT_EQ(png_size(dir + "/main.png"), std::make_pair(640, 480));
    // Still the three traces: the first amplitude bar and period track (colour 2).
    EXPECT_EQ(png_pixel(dir + "/main.png", 427, 60), 0xAA0000u);
    EXPECT_EQ(png_pixel(dir + "/main.png", 20, 118), 0xAA0000u);
}

TEST(Program, ScriptErrorsAndBadOptionsExitWithTwo) {
    std::string dir = temp_dir();
    std::string err;
    // The first line is valid, so the 2 in the message shows that lines count from 1 and that the
    // faulty one is named.
    EXPECT_EQ(run_binary("--script " + write_script(dir, "key 1\nbogus\n"), nullptr, &err), 2);
    EXPECT_EQ(err, dir + "/s.txt:2: unknown command 'bogus'\n");
    EXPECT_EQ(run_binary("--script " + dir + "/missing.txt", nullptr, &err), 2);
    EXPECT_NE(err.find("cannot read script"), std::string::npos);
    // Not a script, although each opens: a folder, a file that refuses reads, input without end.
    EXPECT_EQ(run_binary("--script " + dir, nullptr, &err), 2);
#ifdef _WIN32  // a folder is refused by Windows' own words; no such special files
    EXPECT_EQ(err, "sinostra: cannot read script " + dir + ": Permission denied\n");
#else
    EXPECT_EQ(err, "sinostra: cannot read script " + dir + ": Is a directory\n");
    // This file opens, but reading from its start fails because nothing is mapped at address 0.
    // The failure must be reported, not taken for an empty script.
    EXPECT_EQ(run_binary("--script /proc/self/mem", nullptr, &err), 2);
    EXPECT_EQ(err, "sinostra: cannot read script /proc/self/mem: Input/output error\n");
    // The input never ends, so the reader has to stop at the first NUL byte instead of collecting
    // the whole file first.
    EXPECT_EQ(run_binary("--script /dev/zero", nullptr, &err), 2);
    EXPECT_EQ(err, "/dev/zero:1: a NUL byte: a script is text\n");
#endif
    // Each entry pairs a command line with a piece of the expected message. The quotes in ' 5'
    // keep the leading blank in the argument, and printf produces a real escape byte, which the
    // message must show as the four characters \x1b.
    struct Case { const char* args; const char* says; } cases[] = {
        {"--frobnicate", "unknown option '--frobnicate'"}, {"--scale 0", "--scale takes"}, {"--scale x", "--scale takes"},
        {"--scale", "missing number"}, {"--script", "missing file"}, {"--speed +5", "not '+5'"},
        {"--scale -1", "not '-1'"},
#ifndef _WIN32  // a POSIX shell's quoting
        {"--speed ' 5'", "not ' 5'"}, {"$(printf -- '--\\033[2J')", "option '--\\x1b[2J'"},
#endif
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run_binary(c.args, nullptr, &err), 2) << c.args;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("usage: sinostra"), std::string::npos) << err;
    }
}

TEST(Program, HelpAndVersionSucceed) {
    std::string out;
    EXPECT_EQ(run_binary("--help", &out), 0);
    EXPECT_NE(out.find("--script FILE"), std::string::npos);
    EXPECT_EQ(run_binary("--version", &out), 0);
    // With a start position of 0, rfind can match at the very beginning and nowhere else, which
    // makes this a prefix test.
    EXPECT_EQ(out.rfind("sinostra ", 0), 0u);
}

TEST(Program, AnUnwritablePictureIsAnErrorAndLeavesNothing) {
    std::string dir = temp_dir();
    std::string err;
    // A picture that cannot be written gives 1, as a failure while running; 2 is what the tests
    // above expect for bad scripts and options.
    EXPECT_EQ(run_binary("--script " + write_script(dir, "shot " + dir + "/no/such/dir/x.png\n"), nullptr, &err), 1);
    EXPECT_NE(err.find("cannot write"), std::string::npos);
}

TEST(Program, TwoRunsOfAScriptGiveTheSamePicture) {
    std::string dir = temp_dir();
    std::string script = "key 32\nwait 20\nmove 100 100\nwait 2\nshot " + dir + "/a.png\n";
    ASSERT_EQ(run_binary("--script " + write_script(dir, script)), 0);
    std::ifstream a(dir + "/a.png", std::ios::binary);
    std::string first((std::istreambuf_iterator<char>(a)), {});
    a.close();  // Windows replaces no file that is open
    ASSERT_EQ(run_binary("--script " + write_script(dir, script)), 0);
    std::ifstream b(dir + "/a.png", std::ios::binary);
    std::string second((std::istreambuf_iterator<char>(b)), {});
    // Two unreadable files would also compare equal, so the first must be shown to hold something.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

#endif

}  // namespace
