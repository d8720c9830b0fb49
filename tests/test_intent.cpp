// What a user means, as the program's input: the script's words set, step,
// run, reset, view and sound, and the setups of links and --setup.
#include <gtest/gtest.h>

#include <fstream>

#include "describe/describe.h"
#include "gfx/graphics.h"
#include "input/intent.h"
#include "measure/measure.h"
#include "model/globals.h"
#include "model/history.h"
#include "platform/script/script.h"
#include "sound/sound.h"
#include "tests/support.h"

namespace {

std::vector<uint8_t> screen() { return region(0, 0, 639, 479); }

std::string joined(const std::vector<std::string>& parts, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; i++) s += parts[i];
    return s;
}

std::string refusal(const std::string& text) {
    testing::internal::CaptureStderr();
    const Platform* p = script_from_text("lesson.txt", text, program_input);
    std::string err = testing::internal::GetCapturedStderr();
    return p ? "" : err;
}

}  // namespace

// A lesson in the new words and its twin in clicks and keys, as a teacher
// would record it by hand, show the same pictures piece after piece.
TEST(Intent, WordsPlayToTheSamePicturesAsTheirRawTwin) {
    const std::vector<std::string> words = {
        "set A3 0 T1 20 T2 22\n",
        "reset\nstep 3\n",
        "run 150\n",
        "view phasor\nstep 2\n",
        "set P2 90 T3 400\nstep\n",
        "view traces\nrun 1\nset A1 7\n",
    };
    auto click = [](int x, int y) {
        return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nrelease left\nwait 3\n";
    };
    auto entry = [&](int x, int y, const std::string& keys) { return click(x, y) + "key " + keys + "\nwait 3\n"; };
    // A run of N steps: the right button seen by the pass of step N.
    auto run = [&](int n) {
        return "move 592 274\npress left\nrelease left\nwait " + std::to_string(2 * n - 1) +
               "\npress right\nwait 1\nrelease right\nwait 3\n";
    };
    const std::vector<std::string> raw = {
        "key 32\nwait 3\n" + entry(462, 268, "48 13") + entry(462, 118, "50 48 13") + entry(462, 199, "50 50 13"),
        click(592, 214) + click(592, 244) + click(592, 244) + click(592, 244),
        run(150),
        "key 32\nwait 3\n" + click(592, 244) + click(592, 244),
        // An edit needs the traces: there and back.
        "key 32\nwait 3\n" + entry(462, 171, "57 48 13") + entry(462, 280, "52 48 48") + "key 32\nwait 3\n" +
            click(592, 244),
        "key 32\nwait 3\n" + run(1) + entry(462, 106, "55 13"),
    };
    ASSERT_EQ(words.size(), raw.size());
    for (size_t n = 1; n <= words.size(); n++) {
        SCOPED_TRACE("up to piece " + std::to_string(n));
        run_script_here(joined(raw, n));
        std::vector<uint8_t> expected = screen();
        Description before = describe(false);
        run_script_here(joined(words, n));
        Description after = describe(false);
        EXPECT_EQ(after.t, before.t);
        EXPECT_EQ(after.zoom, before.zoom);
        EXPECT_EQ(std::vector<int>(after.maxi, after.maxi + 3), std::vector<int>(before.maxi, before.maxi + 3));
        EXPECT_EQ(std::vector<int>(after.periode, after.periode + 3),
                  std::vector<int>(before.periode, before.periode + 3));
        EXPECT_EQ(std::vector<int>(after.phase, after.phase + 3), std::vector<int>(before.phase, before.phase + 3));
        EXPECT_TRUE(screen() == expected);
    }
}

// A run of N steps makes N steps, from one to a sweep and more.
TEST(Intent, RunMakesExactlyItsSteps) {
    for (int n : {1, 2, 3, 77, 400, 1001}) {
        SCOPED_TRACE(n);
        run_script_here("reset\nrun " + std::to_string(n) + "\n");
        EXPECT_EQ(t, n - 1) << "after R-A-Z the first step is time 0";
        EXPECT_FALSE(describe(false).running);
        EXPECT_EQ(xs, n % 400);
    }
    run_script_here("step 4\nstep\n");
    EXPECT_EQ(t, 5) << "from start-up the first step is time 1";
}

// Each value as the panel's entry takes it: up to three digits, Enter after fewer.
TEST(Intent, SetTypesEachValueIntoItsLine) {
    run_script_here("set A1 0 A2 30 A3 5 T1 5 T2 400 T3 99 P1 0 P2 359 P3 90\n");
    EXPECT_EQ(std::vector<int>(maxi, maxi + 3), (std::vector<int>{0, 30, 5}));
    EXPECT_EQ(std::vector<int>(periode, periode + 3), (std::vector<int>{5, 400, 99}));
    EXPECT_EQ(std::vector<int>(phase, phase + 3), (std::vector<int>{0, 359, 90}));
    EXPECT_EQ(t, -1) << "an edit starts the time again";
    EXPECT_EQ(describe(false).entry, -1);
    run_script_here("view phasor\nset T1 50\n");
    EXPECT_EQ(periode[0], 50);
    EXPECT_EQ(zoom, 1) << "the view the teacher chose stays";
}

TEST(Intent, ViewAndSoundOnlyChangeWhatDiffers) {
    run_script_here("view phasor\nview phasor\n");
    EXPECT_EQ(zoom, 1);
    run_script_here("view phasor\nview traces\nview traces\n");
    EXPECT_EQ(zoom, 0);
    run_script_here("sound on\nsound on\n");
    EXPECT_TRUE(snd.wanted);
    run_script_here("sound on\nsound off\nsound off\n");
    EXPECT_FALSE(snd.wanted);
}

// What can be known when the script is read is an error there, with its line.
TEST(Intent, BadWordsAreRefusedWithFileAndLine) {
    struct Case { const char* text; const char* message; } cases[] = {
        {"set A1 31\n", "lesson.txt:1: A1 takes a whole number from 0 to 30, not '31'\n"},
        {"# a\nset T2 4\n", "lesson.txt:2: T2 takes a whole number from 5 to 400, not '4'\n"},
        {"set P3 360\n", "lesson.txt:1: P3 takes a whole number from 0 to 359, not '360'\n"},
        {"set A1 -1\n", "lesson.txt:1: A1 takes a whole number from 0 to 30, not '-1'\n"},
        {"set a1 3\n",
         "lesson.txt:1: unknown parameter 'a1': A1..A3 (amplitudes), T1..T3 (periods), P1..P3 (phases)\n"},
        {"set A1\n", "lesson.txt:1: expected 'set NAME VALUE...' with NAME one of A1..A3, T1..T3, P1..P3\n"},
        {"set A1 3 T1\n", "lesson.txt:1: expected 'set NAME VALUE...' with NAME one of A1..A3, T1..T3, P1..P3\n"},
        {"step 0\n", "lesson.txt:1: expected 'step' or 'step N' with N from 1 to 1000000\n"},
        {"step 2 3\n", "lesson.txt:1: expected 'step' or 'step N' with N from 1 to 1000000\n"},
        {"run\n", "lesson.txt:1: expected 'run N', a continuous run of N steps (1 to 1000000)\n"},
        {"run 1000001\n", "lesson.txt:1: expected 'run N', a continuous run of N steps (1 to 1000000)\n"},
        {"reset 1\n", "lesson.txt:1: expected 'reset' alone\n"},
        {"view zoom\n", "lesson.txt:1: expected 'view traces' or 'view phasor'\n"},
        {"sound loud\n",
         "lesson.txt:1: expected 'sound on|off', or 'sound SECONDS FILE' with SECONDS above 0 and up to 600\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.text), c.message) << c.text;
}

// What only the program's state can say is one line when it comes, and the lesson goes on.
TEST(Intent, WhatTheStateRefusesIsSaidAndTheLessonGoesOn) {
    struct Case { const char* text; const char* said; } cases[] = {
        // A run started by hand, still going.
        {"key 32\nwait 3\nmove 592 274\npress left\nrelease left\nwait 5\nset A1 3\nstep\nreset\nrun 3\n"
         "press right\nwait 1\nrelease right\nwait 2\nset A2 4\n",
         "test:7: not done: a continuous run goes on\ntest:8: not done: a continuous run goes on\n"
         "test:9: not done: a continuous run goes on\ntest:10: not done: a continuous run goes on\n"},
        // An entry opened by hand and not finished.
        {"key 32\nwait 3\nmove 462 106\npress left\nrelease left\nwait 3\nset T1 50 T2 60\nview phasor\nset A1 3\n"
         "set A2 4\n",
         "test:7: not done: the typed entry of A1 waits for its value\n"
         "test:7: not done: the typed entry of A1 waits for its value\n"
         "test:8: not done: the typed entry of A1 waits for its value\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        run_script_here(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.text;
        EXPECT_EQ(maxi[1], 4) << "the lesson went on to its end";
        EXPECT_EQ(periode[0], 100);
    }
    EXPECT_EQ(maxi[0], 3) << "set on the line whose entry waits types into it";
    EXPECT_EQ(zoom, 0);
}

// A setup as a link carries it; the fields that are wrong are said and left out.
TEST(Setup, FieldsBecomeIntentsAndBadOnesAreSaid) {
    std::vector<std::string> bad;
    std::vector<Intent> got =
        setup_parse("A1=20&T2=37&P3=90&view=phasor&sound=on&cursor=120&mark=20&A2=31&view=up&zz=1&&T1", bad, LANG_EN);
    std::string lines;
    for (const Intent& i : got) lines += intent_line(i);
    EXPECT_EQ(lines, "set A1 20\nset T2 37\nset P3 90\nview phasor\nsound on\nmeasure on\nmeasure 20\nmeasure mark\n"
                     "measure 120\n");
    EXPECT_EQ(bad, (std::vector<std::string>{
                       "'A2=31' ignored: A2 takes a whole number from 0 to 30",
                       "'view=up' ignored: view takes traces or phasor",
                       "'zz=1' ignored: the fields are A1..A3, T1..T3, P1..P3, view, sound, measure, cursor and mark",
                       "'T1' ignored: T1 takes a whole number from 5 to 400",
                   }));
    bad.clear();
    setup_parse("P1=360&measure=1", bad, LANG_FR);
    EXPECT_EQ(bad, (std::vector<std::string>{"« P1=360 » ignoré : P1 prend un nombre entier de 0 à 359",
                                             "« measure=1 » ignoré : measure prend on ou off"}));
}

// The state now, as a setup string, gives that state back.
TEST(Setup, TheStringOfAStateGivesItBack) {
    run_script_here("set A1 12 T2 250 P3 45\nview phasor\nsound on\nrun 30\nmeasure 10\nmeasure mark\nmeasure 25\n");
    std::string now = setup_now();
    EXPECT_EQ(now, "A1=12&A2=30&A3=30&T1=100&T2=250&T3=100&P1=0&P2=0&P3=45&view=phasor&sound=on&measure=on&mark=10&"
                   "cursor=25");
    std::vector<std::string> bad;
    std::string script;
    for (const Intent& i : setup_parse(now, bad, LANG_EN)) script += intent_line(i);
    EXPECT_TRUE(bad.empty());
    run_script_here(script);
    EXPECT_EQ(setup_now(), now);
}

// --setup starts the program in the state it gives, as the words would reach
// it, before a script's own commands; a bad field is one line and is left out.
TEST(Setup, TheDesktopStartsInTheStateItGives) {
    std::string dir = temp_dir();
    std::ofstream(dir + "/words.txt") << "set A1 20 T2 37 P3 90\nview phasor\nrun 50\nshot " << dir << "/words.png\n";
    std::ofstream(dir + "/rest.txt") << "run 50\nshot " << dir << "/setup.png\n";
    ASSERT_EQ(run_binary("--script " + dir + "/words.txt"), 0);
    std::string err;
    ASSERT_EQ(run_binary("--script " + dir + "/rest.txt --setup \"A1=20&T2=37&A2=31&P3=90&view=phasor\"", nullptr, &err), 0);
    EXPECT_EQ(err, user_language() == LANG_FR ? "sinostra: --setup: « A2=31 » ignoré : A2 prend un nombre entier de 0 à 30\n"
                                 : "sinostra: --setup: 'A2=31' ignored: A2 takes a whole number from 0 to 30\n");
    PngPixels a = png_read(dir + "/words.png"), b = png_read(dir + "/setup.png");
    ASSERT_EQ(a.w, 640);
    EXPECT_TRUE(a.rgb == b.rgb);
}
