// The script reader: what it refuses, and how commands meet polls.
#include <gtest/gtest.h>

#include "extras/commands.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/poll.h"
#include "measure/measure.h"
#include "platform/script/format.h"
#include "platform/script/script.h"
#include "tests/support.h"

namespace {

// An empty answer stands for a script that was taken, so one EXPECT_EQ checks both outcomes. The
// capture is ended before the pointer is looked at, which gives stderr back on either path;
// whatever was printed beside an accepted script is dropped.
std::string refusal(const std::string& text) {
    testing::internal::CaptureStderr();
    const Platform* p = script_from_text("s.txt", text, program_input);
    std::string err = testing::internal::GetCapturedStderr();
    return p ? "" : err;
}

// What the recorder writes reads back as it was: keys as one command, typed
// only where the reader gives them back as they stand.
TEST(ScriptFormat, WrittenLinesReadBackAsTheyWere) {
    using namespace std::string_literals;
    // Each op uses only some of the columns: keys is compared for CMD_TYPE, a for the other ops, b
    // for move, extra and wait, and form for the two key ops. The s suffix on the literals with
    // \x00 keeps the NUL byte, where a plain literal would end. A key line with several codes is
    // read back as CMD_TYPE, as " 5" shows, and only a single code can stay CMD_KEY.
    struct Case { std::string line; ScriptOp op; int32_t a, b; std::string keys; const char* form; } cases[] = {
        {script_keys("7"), CMD_TYPE, 0, 0, "7", "type"},
        {script_keys("\x00"s), CMD_KEY, 0, 0, "", "key"},
        {script_keys("42"), CMD_TYPE, 0, 0, "42", "type"},
        {script_keys("a b~"), CMD_TYPE, 0, 0, "a b~", "type"},
        {script_keys(" 5"), CMD_TYPE, 0, 0, " 5", "key"},
        {script_keys("5 "), CMD_TYPE, 0, 0, "5 ", "key"},
        {script_keys("a#b"), CMD_TYPE, 0, 0, "a#b", "key"},
        {script_keys("\x00;"s), CMD_TYPE, 0, 0, "\x00;"s, "key"},
        {script_keys("\xE9\t\r"), CMD_TYPE, 0, 0, "\xE9\t\r", "key"},
        {script_move(-3, 479), CMD_MOVE, -3, 479, "", ""},
        {script_button(2, true), CMD_PRESS, 2, 0, "", ""},
        {script_button(0, false), CMD_RELEASE, 0, 0, "", ""},
        {extra_line(EXTRA_MEASURE, MEASURE_AT, 399), CMD_EXTRA, MEASURE_AT, 399, "", ""},
        {extra_line(EXTRA_MEASURE, MEASURE_UNMARK, 0), CMD_EXTRA, MEASURE_UNMARK, 0, "", ""},
        {script_wait(SCRIPT_WAIT_MAX, 0), CMD_WAIT, int32_t(SCRIPT_WAIT_MAX), 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new text and reader for each case, so that the count of commands below belongs to this
        // one line.
        ScriptText t;
        ScriptReader r(t);
        ASSERT_TRUE(script_feed(r, c.line.data(), c.line.size()) && script_finish(r)) << r.message;
        // Several keys in one line must still make a single command. The ASSERT also guards the
        // access to cmds[0] that follows.
        ASSERT_EQ(t.cmds.size(), 1u);
        const ScriptCmd& cmd = t.cmds[0];
        EXPECT_EQ(cmd.op, c.op);
        if (c.op == CMD_KEY || c.op == CMD_TYPE) {
            // The op alone does not tell which form was written, since " 5" and "42" both read
            // back as CMD_TYPE. The word before the first space does: "key" for the one, "type"
            // for the other.
            EXPECT_EQ(c.line.substr(0, c.line.find(' ')), c.form);
        }
        if (c.op == CMD_TYPE) {
            // For CMD_TYPE, a is an index into the text's list of strings and not a key code, so
            // the keys are compared through it.
            EXPECT_EQ(t.texts[size_t(cmd.a)], c.keys);
        } else {
            EXPECT_EQ(cmd.a, c.a);
            if (c.op == CMD_MOVE || c.op == CMD_EXTRA || c.op == CMD_WAIT) {
                EXPECT_EQ(cmd.b, c.b);
            }
        }
    }
    // The speed is read back from the text's own field and not from a command, so it does not fit
    // the table, whose loop compares commands.
    ScriptText t;
    ScriptReader r(t);
    std::string speed = script_speed(50);
    ASSERT_TRUE(script_feed(r, speed.data(), speed.size()) && script_finish(r));
    EXPECT_EQ(t.speed, 50);
}

TEST(Script, BadLinesAreRefusedWithFileAndLine) {
    using namespace std::string_literals;
    // The text is a std::string because some cases hold a NUL byte. The caption cases sit just
    // past the band's room of 2 x 78 = 156 characters: 157 letters are one too many, and 32 words
    // of four letters with the spaces between them make 32 x 4 + 31 = 159.
    struct Case { std::string text; const char* message; } cases[] = {
        {"jump 1\n", "s.txt:1: unknown command 'jump'\n"},
        {"# c\n\nmove 10\n", "s.txt:3: expected 'move X Y' with X and Y whole numbers from -32768 to 32767\n"},
        {"move 1 2 3\n", "s.txt:1: expected 'move X Y' with X and Y whole numbers from -32768 to 32767\n"},
        {"move a 2\n", "s.txt:1: expected 'move X Y' with X and Y whole numbers from -32768 to 32767\n"},
        {"move 1 32768\n", "s.txt:1: expected 'move X Y' with X and Y whole numbers from -32768 to 32767\n"},
        {"move +1 2\n", "s.txt:1: expected 'move X Y' with X and Y whole numbers from -32768 to 32767\n"},
        {"key +32\n", "s.txt:1: expected 'key N...' with each N from 0 to 255\n"},
        {"key -0\n", "s.txt:1: expected 'key N...' with each N from 0 to 255\n"},
        {"key 99999999999999999999999\n", "s.txt:1: expected 'key N...' with each N from 0 to 255\n"},
        {"key 3\0 99\n"s, "s.txt:1: a NUL byte: a script is text\n"},
        {"key 1\nshot a\0b.png\n"s, "s.txt:2: a NUL byte: a script is text\n"},
        {"key 1\n\xef\xbb\xbfkey 1\n", "s.txt:2: a UTF-8 byte order mark inside the script\n"},
        {"k\x01y\x7f\n", "s.txt:1: unknown command 'k\\x01y\\x7f'\n"},
        {"keykeykeykeykeykeykeykeykeykeykeykeykeykeykey\n", "s.txt:1: unknown command 'keykeykeykeykeykeykeykeykeykeykeykeykeyk...'\n"},
        {"press up\n", "s.txt:1: expected 'press left|middle|right'\n"},
        {"release\n", "s.txt:1: expected 'release left|middle|right'\n"},
        {"key 256\n", "s.txt:1: expected 'key N...' with each N from 0 to 255\n"},
        {"key -1\n", "s.txt:1: expected 'key N...' with each N from 0 to 255\n"},
        {"wait -2\n", "s.txt:1: expected 'wait N' or 'wait N Tms' with N and T from 0 to 1000000000\n"},
        {"wait\n", "s.txt:1: expected 'wait N' or 'wait N Tms' with N and T from 0 to 1000000000\n"},
        {"wait 5 10\n", "s.txt:1: expected 'wait N' or 'wait N Tms' with N and T from 0 to 1000000000\n"},
        {"wait 5 ms\n", "s.txt:1: expected 'wait N' or 'wait N Tms' with N and T from 0 to 1000000000\n"},
        {"wait 5 -3ms\n", "s.txt:1: expected 'wait N' or 'wait N Tms' with N and T from 0 to 1000000000\n"},
        {"wait 5 3ms 2\n", "s.txt:1: expected 'wait N' or 'wait N Tms' with N and T from 0 to 1000000000\n"},
        {"key 0 256\n", "s.txt:1: expected 'key N...' with each N from 0 to 255\n"},
        {"shot\n", "s.txt:1: expected 'shot FILE' or 'shot FILE SCALE'\n"},
        {"shot a.png 11\n", "s.txt:1: a shot's SCALE is a whole number from 1 to 10\n"},
        {"shot a.png 0\n", "s.txt:1: a shot's SCALE is a whole number from 1 to 10\n"},
        {"measure\n", "s.txt:1: expected 'measure on|off|mark|unmark|COLUMN'\n"},
        {"measure on 3\n", "s.txt:1: expected 'measure on|off|mark|unmark|COLUMN'\n"},
        {"measure 400\n", "s.txt:1: expected 'measure on|off|mark|unmark|COLUMN' with COLUMN from 0 to 399\n"},
        {"measure -1\n", "s.txt:1: expected 'measure on|off|mark|unmark|COLUMN' with COLUMN from 0 to 399\n"},
        {"measure at\n", "s.txt:1: expected 'measure on|off|mark|unmark|COLUMN' with COLUMN from 0 to 399\n"},
        {"data\n", "s.txt:1: expected 'data FILE'\n"},
        {"type\n", "s.txt:1: expected 'type TEXT'\n"},
        {"type \xe2\x82\xac\n", "s.txt:1: 'type' takes characters with codes up to 255 only\n"},
        {"caption\n", "s.txt:1: expected 'caption TEXT' or 'caption fr|en TEXT'\n"},
        {"caption en\n", "s.txt:1: expected 'caption TEXT' or 'caption fr|en TEXT'\n"},
        {"caption fr A\n# side by side all the same\ncaption fr B\n", "s.txt:3: two captions in fr side by side\n"},
        {"caption A\ncaption B\n", "s.txt:2: two captions side by side in no language\n"},
        {"caption \xe2\x82\xac\n", "s.txt:1: the caption band has no character U+20AC\n"},
        {"caption \xf0\x9f\x8e\xb5\n", "s.txt:1: the caption band has no character U+1F3B5\n"},
        {"caption \xc3\n", "s.txt:1: a caption must be UTF-8 text\n"},
        {"caption \xc1\x81\n", "s.txt:1: a caption must be UTF-8 text\n"},          // an overlong "A"
        {"caption \xed\xa0\x80\n", "s.txt:1: a caption must be UTF-8 text\n"},      // a surrogate
        {"caption \xf4\x90\x80\x80\n", "s.txt:1: a caption must be UTF-8 text\n"},  // above U+10FFFF
        {"type \xc1\x81\n", "s.txt:1: 'type' takes characters with codes up to 255 only\n"},
        {"caption " + std::string(157, 'x') + "\n", "s.txt:1: a caption longer than the band's 2 lines of 78 characters\n"},
        {"caption" + [] { std::string w; for (int i = 0; i < 32; i++) w += " word"; return w; }() + "\n", "s.txt:1: a caption longer than the band's 2 lines of 78 characters\n"},
        {"title fr A\nkey 1\ntitle fr B\n", "s.txt:3: two titles in fr side by side\n"},
        {"pause 2\n", "s.txt:1: expected 'pause' alone\n"},
        {"key 1\nmouse none\n", "s.txt:2: 'mouse none' must be the first command\n"},
        {"mouse some\n", "s.txt:1: expected 'mouse none'\n"},
        {"speed\n", "s.txt:1: expected 'speed N' with N from 0 to 100000\n"},
        {"speed 100001\n", "s.txt:1: expected 'speed N' with N from 0 to 100000\n"},
        {"key 1\nspeed 50\n", "s.txt:2: 'speed' comes once, before the script's input\n"},
        {"speed 50\nspeed 60\n", "s.txt:2: 'speed' comes once, before the script's input\n"},
    };
    for (auto c : cases) EXPECT_EQ(refusal(c.text), c.message) << c.text;
}

TEST(Script, ALineOrAScriptTooLongIsRefusedAtOnce) {
    // One byte over the limit of 4096. The short first line shows that the refusal names the line
    // that is too long.
    EXPECT_EQ(refusal("key 1\n" + std::string(4097, 'x') + "\n"), "s.txt:2: a line longer than 4096 bytes\n");
    // The # and 4095 letters make 4096 bytes, exactly the limit, so the newline is not counted in
    // a line's length.
    EXPECT_EQ(refusal("#" + std::string(4095, 'x') + "\nkey 1\n"), "");
    // Each line added is valid and 16 bytes long, newline included, and 16 MiB is a multiple of
    // 16. The loop therefore stops one line past the limit, and only the total length can be the
    // reason for the refusal.
    std::string lines;
    while (lines.size() <= (16u << 20)) lines += "wait 1000000000\n";
    std::string err = refusal(lines);
    EXPECT_NE(err.find(": longer than 16 MiB: a script must be shorter"), std::string::npos) << err;
}

TEST(Script, GoodScriptsAreTaken) {
    // Several of these are neighbours of refused lines. A byte order mark is taken at the very
    // start only, -0 is good for move but not for key, and leading zeros are allowed. "mouse none"
    // still counts as the first command after a comment or a speed.
    for (const char* text : {"", "# only a comment\n", "  # indented\n\n", "mouse none\n", "# first\nmouse none\nkey 13\n",
                             "move 1 2 # trailing\r\npress left\nrelease right\nkey 0\ntype 12ab\nwait 0\nshot a b.png\n",
                             "\xef\xbb\xbfkey 007\nmove -5 -0\n", "key 0 59\nwait 3 120ms\nwait 0 0ms\n", "\xef\xbb\xbfmouse none\n",
                             "# made at\nspeed 0\nmouse none\nkey 1\n", "mouse none\nspeed 100000\n"})
        EXPECT_EQ(refusal(text), "") << text;
}

TEST(Script, CommandsRunUpToTheNextWaitAtEachPoll) {
    use_recorder();
    // The script takes the place of plat after use_recorder, so the polls below read their input
    // from it.
    plat = script_from_text("s", "key 49\nkey 50\nwait 2\nkey 51\n", program_input);
    ASSERT_NE(plat, nullptr);
    polls.on_quit = nullptr;
    poll_input();
    // No wait stands between the two keys, so a single poll delivers both. Nothing is taken out of
    // the keyboard queue in this test, and its length therefore counts the keys given so far.
    EXPECT_EQ(kbd.len, 2);
    poll_input();
    poll_input();
    EXPECT_EQ(kbd.len, 2);  // the two polls of the wait
    poll_input();
    EXPECT_EQ(kbd.len, 3);
    EXPECT_FALSE(polls.quit);
}

TEST(Script, TypeGivesEachCharacterAndLatinOneLetters) {
    use_recorder();
    // The # ends the text, so "no" is not typed. The é takes two bytes in UTF-8 but must arrive as
    // the one code 0xE9, which makes three keys in all.
    plat = script_from_text("s", "type 1 é#no\n", program_input);
    poll_input();
    ASSERT_EQ(kbd.len, 3);
    EXPECT_EQ(getch(), '1');
    EXPECT_EQ(getch(), ' ');
    EXPECT_EQ(getch(), 0xE9);
}

TEST(Script, SeveralCodesOfOneKeyCommandComeAtOnePoll) {
    use_recorder();
    plat = script_from_text("s", "key 0 59 13\n", program_input);
    EXPECT_EQ(getch(), 0);
    // The other two codes are already queued when the first has been read, so they came at the
    // same poll and not one by one.
    EXPECT_EQ(kbd.len, 2);
    EXPECT_EQ(getch(), 59);
    EXPECT_EQ(getch(), 13);
}

TEST(Script, AGetchRunsOnThroughWaitsUntilAKey) {
    use_recorder();
    plat = script_from_text("s", "wait 1000\nmove 5 5\nwait 1000\nkey 55\nkey 56\n", program_input);
    // No poll is made by the test itself: getch has to go on polling through both waits and the
    // move until key 55 arrives. Key 56 follows without a wait.
    EXPECT_EQ(getch(), 55);
    EXPECT_EQ(getch(), 56);
}

TEST(Script, APressAndReleaseTogetherAreSeenOneAfterTheOther) {
    use_recorder();
    ms_mode_changed(640, 480);
    plat = script_from_text("s", "move 600 240\npress left\nrelease left\nwait 5\n", program_input);
    // 3 is the DOS mouse driver's function for position and buttons; the buttons come back in BX
    // and the column in CX.
    MouseRegs r{3, 0, 0, 0};
    mouse_service(r);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 600);
    // The answer was written into the same registers, so they are set up again before the second
    // call.
    r = MouseRegs{3, 0, 0, 0};
    mouse_service(r);
    // Press and release stand before the same wait, yet the first call had to see the button down.
    // Were both applied at once, a program that only reads the state would miss the click.
    EXPECT_EQ(r.bx, 0);
}

}  // namespace
