// Recording sessions as scripts and playing them: a recording replays to the
// same picture, every way out keeps it whole, and a demonstration hands over
// to the user.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "control/globals.h"
#include "gfx/keyboard.h"
#include "gfx/mouse.h"
#include "gfx/poll.h"
#include "platform/play/play.h"
#include "platform/script/script.h"
#include "record/record.h"
#include "tests/support.h"

namespace {

std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A random session that keeps off QUITTER and ends back at the command loop.
std::string random_session(uint64_t seed, int events) {
    std::mt19937_64 g(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    const int spots[][2] = {{590, 214}, {590, 244}, {590, 274}, {427, 60}, {427, 140}, {200, 118}, {462, 90},
                            {462, 106}, {462, 118}, {462, 171}, {462, 187}, {462, 268}, {445, 100}};
    const char* buttons[] = {"left", "right", "middle"};
    std::string s = "key 32\nwait 20\n";
    for (int i = 0; i < events; i++) {
        int r = pick(0, 99);
        if (r < 35) {
            const int* p = spots[pick(0, 12)];
            int x = p[0] + pick(-10, 10), y = p[1] + pick(-10, 10);
            if (x >= 555 && y >= 170 && y <= 198) y = 160;
            s += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
        } else if (r < 60) {
            s += std::string(pick(0, 1) ? "press " : "release ") + buttons[pick(0, 9) < 7 ? 0 : pick(1, 2)] + "\n";
        } else if (r < 75) {
            s += "key " + std::to_string(pick(0, 3) ? pick('0', '9') : 13) + "\n";
        } else if (r < 80) {
            s += "key 0\nkey " + std::to_string(pick(59, 80)) + "\n";
        } else if (r < 84) {
            s += "key " + std::to_string(pick(1, 255)) + "\n";
        } else {
            s += "wait " + std::to_string(pick(0, 9) ? pick(0, 5) : pick(20, 200)) + "\n";
        }
    }
    return s + "release left\nrelease middle\nrelease right\nwait 5\ntype 5\nkey 13\ntype 5\nkey 13\ntype 5\nkey 13\n"
               "wait 5\npress right\nwait 5\nrelease right\nwait 5\ntype 5\nkey 13\nwait 200\n";
}

struct Session {
    const char* name;
    std::string script;
};

// Each session is run as a script while recorded; the recording, run as a
// script, reaches the same picture at its end, and recording it again gives
// the same file.
TEST(Record, ARecordingReplaysToTheSamePicture) {
    const Session sessions[] = {
        {"steps, a run, a view switch",
         "key 32\nwait 20\nmove 590 244\npress left\nrelease left\nwait 20\nmove 590 274\npress left\nrelease left\n"
         "wait 50\nkey 32\nwait 30\nkey 32\nwait 7\npress right\nwait 3\nrelease right\nwait 10\n"},
        {"typed entries, keys one poll at a time and together",
         "key 32\nwait 20\nmove 462 90\npress left\nrelease left\nwait 5\nkey 0\nkey 59\nwait 3\ntype 2\nwait 4\n"
         "key 13\nwait 9\nmove 462 171\npress left\nrelease left\nwait 1\ntype 25\nkey 13\nwait 30\n"
         "move 462 268\npress left\nwait 2\nrelease left\ntype 1\nwait 0\ntype 2\nwait 0\ntype 0\nwait 20\n"},
        {"drags of both sliders",
         "key 32\nwait 20\nmove 427 60\npress left\nwait 3\nmove 427 40\nwait 3\nmove 427 70\nwait 2\nrelease left\n"
         "wait 10\nmove 200 118\npress left\nwait 4\nmove 300 118\nwait 4\nmove 100 130\nrelease left\nwait 30\n"},
        {"a random session", random_session(14, 3000)},
        {"another random session", random_session(1991, 3000)},
        {"a third random session", random_session(500016, 3000)},
    };
    for (const Session& s : sessions) {
        std::string d = temp_dir();
        write(d + "/s.txt", s.script + "shot " + d + "/a.png\n");
        ASSERT_EQ(run_binary("--script " + d + "/s.txt --record " + d + "/r1.txt"), 0) << s.name;
        std::string r1 = read_all(d + "/r1.txt");
        ASSERT_EQ(r1.rfind("# sinostra " SINOSTRA_VERSION " recording", 0), 0u) << s.name;
        write(d + "/r1shot.txt", r1 + "shot " + d + "/b.png\n");
        ASSERT_EQ(run_binary("--script " + d + "/r1shot.txt"), 0) << s.name;
        ASSERT_EQ(png_size(d + "/b.png"), std::make_pair(640, 480)) << s.name;
        EXPECT_EQ(read_all(d + "/a.png"), read_all(d + "/b.png")) << s.name;
        ASSERT_EQ(run_binary("--script " + d + "/r1.txt --record " + d + "/r2.txt"), 0) << s.name;
        EXPECT_EQ(read_all(d + "/r2.txt"), r1) << s.name << " in " << d;
    }
}

// The demonstration the README starts: a script that plays to its end, with
// the two periods of the beats set.
TEST(Record, TheBeatsDemonstrationRunsToItsEnd) {
    std::string d = temp_dir();
    write(d + "/s.txt", read_all(SINOSTRA_LESSONS "/battements.txt") + "wait 5\nshot " + d + "/end.png\n");
    std::string err;
    ASSERT_EQ(run_binary("--script " + d + "/s.txt", nullptr, &err), 0) << err;
    // The panel says T1= 20 and T2= 22: the beats' two periods (the digits
    // differ between the two lines).
    ASSERT_EQ(png_size(d + "/end.png"), std::make_pair(640, 480));
    int differ = 0;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 40; x++) differ += png_pixel(d + "/end.png", 445 + x, 113 + y) != png_pixel(d + "/end.png", 445 + x, 194 + y);
    EXPECT_GT(differ, 0);
}

TEST(Record, KeysOfOnePollAreOneCommand) {
    std::string d = temp_dir();
    write(d + "/s.txt", "key 32\nwait 20\nkey 49\nkey 0\nkey 59\nwait 20\nkey 32\nwait 20\nmove 462 90\npress left\nrelease left\nwait 5\n"
                        "type 12\nkey 13\n");
    ASSERT_EQ(run_binary("--script " + d + "/s.txt --record " + d + "/r.txt"), 0);
    std::string r = read_all(d + "/r.txt");
    EXPECT_NE(r.find("\nkey 32\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\nkey 49 0 59\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\ntype 12\nkey 13\n"), std::string::npos) << r;
}

TEST(Record, ARecordingThatCannotBeWrittenStopsTheStart) {
    std::string d = temp_dir();
    write(d + "/s.txt", "key 32\nwait 5\n");
    write(d + "/old.txt", "keep me\n");
    std::string err;
    EXPECT_EQ(run_binary("--script " + d + "/s.txt --record " + d + "/old.txt", nullptr, &err), 1);
    EXPECT_NE(err.find("already exists (--force replaces it)"), std::string::npos) << err;
    EXPECT_EQ(read_all(d + "/old.txt"), "keep me\n");
    EXPECT_EQ(run_binary("--script " + d + "/s.txt --record " + d + "/no/such/folder.txt", nullptr, &err), 1);
    EXPECT_NE(err.find("cannot write the recording"), std::string::npos) << err;
    EXPECT_EQ(run_binary("--script " + d + "/s.txt --record " + d + "/old.txt --force"), 0);
    EXPECT_EQ(read_all(d + "/old.txt").rfind("# sinostra", 0), 0u);
    EXPECT_EQ(run_binary("--script " + d + "/s.txt --play " + d + "/s.txt", nullptr, &err), 2);
    EXPECT_NE(err.find("cannot go with '--play'"), std::string::npos) << err;
}

// A start that fails before the first poll (no pointer) leaves no recording
// behind, so that the next try needs no --force.
TEST(Record, AFailedStartLeavesNoRecording) {
    std::string d = temp_dir();
    write(d + "/s.txt", "mouse none\nkey 32\n");
    std::string out;
    EXPECT_EQ(run_binary("--script " + d + "/s.txt --record " + d + "/r.txt", &out), 1);
    EXPECT_EQ(out, "Pas de souris !\n");
    EXPECT_FALSE(std::filesystem::exists(d + "/r.txt"));
}

#ifndef _WIN32  // POSIX processes and signals
// A signal ends a recorded run as a quit would: exit code 0 and the
// recording closed with the wait that makes its replay end there too.
TEST(Record, SignalsKeepTheRecordingWhole) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        std::string d = temp_dir();
        write(d + "/s.txt", "key 32\nwait 20\nmove 590 274\npress left\nrelease left\nwait 1000000000\n");
        std::string out = d + "/r.txt";
        pid_t pid = fork();
        if (pid == 0) {
            signal(SIGINT, SIG_DFL);
            std::string script = d + "/s.txt";
            execl(SINOSTRA_BIN, SINOSTRA_BIN, "--script", script.c_str(), "--record", out.c_str(), (char*)nullptr);
            _exit(127);
        }
        // The first line is written at start-up; the run is going soon after.
        for (int i = 0; i < 500 && read_all(out).empty(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, sig);
        int st = 0;
        waitpid(pid, &st, 0);
        ASSERT_TRUE(WIFEXITED(st)) << "signal " << sig;
        EXPECT_EQ(WEXITSTATUS(st), 0) << "signal " << sig;
        std::string r = read_all(out);
        EXPECT_NE(r.find("\nmove 590 274\npress left\nrelease left\n"), std::string::npos) << r;
        size_t last = r.rfind("\nwait ");
        ASSERT_NE(last, std::string::npos) << r;
        EXPECT_EQ(r.find('\n', last + 1), r.size() - 1) << "the recording ends on its last wait: " << r;
    }
}
#endif

// --- playing, against the test double as the window ---

std::vector<bool> titles;
void title(bool playing) { titles.push_back(playing); }
std::vector<BandState> bands;     // what the band was told to show
int bands_gone;                   // how often it was taken away
void band(const BandState* s) {
    if (s) bands.push_back(*s);
    else bands_gone++;
}

const Platform* start_play(const std::string& script, bool french = true) {
    use_recorder();
    titles.clear();
    bands.clear();
    bands_gone = 0;
    const Platform* window = plat;
    std::string path = temp_dir() + "/demo.txt";
    write(path, script);
    const Platform* demo = script_platform(path.c_str());
    plat = demo ? play_platform(window, demo, title, band, french) : nullptr;
    polls.on_quit = nullptr;
    return plat;
}

TEST(Play, InputComesAtItsPollsAndAtTheRecordedPace) {
    ASSERT_NE(start_play("move 100 100\nwait 10 500ms\nkey 55\nwait 3\nkey 56\n"), nullptr);
    ms_mode_changed(640, 480);
    EXPECT_EQ(titles, std::vector<bool>{true});
    gfx_poll();
    EXPECT_EQ(ms.x, 100);
    for (int i = 0; i < 10; i++) gfx_poll();
    EXPECT_EQ(kbd.len, 0);
    EXPECT_LT(rec.clock, 500000u);
    gfx_poll();
    EXPECT_EQ(kbd.len, 1);
    EXPECT_GE(rec.clock, 500000u);
    // Without a time a wait lasts 10 ms a poll.
    for (int i = 0; i < 4; i++) gfx_poll();
    EXPECT_EQ(kbd.len, 2);
    EXPECT_GE(rec.clock, 530000u);
    EXPECT_TRUE(recording.playing);
    // The end of the script hands over instead of ending the program.
    gfx_poll();
    EXPECT_FALSE(recording.playing);
    EXPECT_FALSE(polls.quit);
    EXPECT_EQ(titles, (std::vector<bool>{true, false}));
}

TEST(Play, TheUsersKeyOrPressEndsPlayingAndDoesNothingElse) {
    struct Case { const char* what; std::function<void()> user; } cases[] = {
        {"a key", [] { ev_key(32); }},
        {"a press", [] { ev_button(1, true); }},
    };
    for (auto& c : cases) {
        ASSERT_NE(start_play("move 300 200\npress left\nwait 5 100ms\nkey 55\nwait 5\n"), nullptr);
        ms_mode_changed(640, 480);
        int n = 0;
        rec.on_poll = [&] {
            if (n == 0) ev_pointer(20, 30);  // the user's pointer moving does not count
            if (n == 2) c.user();
            n++;
        };
        gfx_poll();
        EXPECT_EQ(ms.x, 300) << c.what;
        EXPECT_TRUE(recording.playing) << c.what;
        gfx_poll();
        gfx_poll();
        EXPECT_FALSE(recording.playing) << c.what;
        EXPECT_EQ(kbd.len, 0) << c.what;
        EXPECT_EQ(ms.held, 0) << c.what << ": the demonstration's button is let go";
        EXPECT_EQ(titles, (std::vector<bool>{true, false})) << c.what;
        ASSERT_FALSE(rec.warps.empty()) << c.what;
        EXPECT_EQ(rec.warps.back(), std::make_pair(300, 200)) << c.what;
        for (int i = 0; i < 20; i++) gfx_poll();
        EXPECT_EQ(kbd.len, 0) << c.what << ": the rest of the demonstration does not come";
        ev_key(49);
        EXPECT_EQ(kbd.len, 1) << c.what << ": the user's keys reach the program";
    }
}

// A lesson's captions and pauses, played.
TEST(Play, CaptionsShowInTheUsersLanguageAndAPauseWaitsForAKeyThatGoesOn) {
    const char* lesson = "caption fr Un\ncaption en One\nwait 2\ncaption Deux\nkey 55\npause\nkey 56\nwait 3\npause\nkey 57\nwait 5\n";
    for (bool french : {true, false}) {
        ASSERT_NE(start_play(lesson, french), nullptr);
        FILE* recorded = std::tmpfile();
        rec_begin(recorded);
        ms_mode_changed(640, 480);
        ASSERT_EQ(bands.size(), 1u) << "the band from the start";
        EXPECT_EQ(bands[0].pauses, 2);
        gfx_poll();
        EXPECT_EQ(bands.back().caption, french ? "Un" : "One");
        for (int i = 0; i < 2; i++) gfx_poll();
        // The poll that reaches the pause gives its key before it and waits.
        int waited = 0;
        rec.on_poll = [&] {
            if (recording.paused && ++waited == 3) ev_key(32);   // the user's key goes on
        };
        gfx_poll();
        EXPECT_EQ(bands.back().caption, "Deux");
        EXPECT_EQ(waited, 3) << "the pause waits for the key";
        EXPECT_EQ(kbd.len, 2) << "the key before the pause and the one after it, not the user's";
        bool was_paused = false;
        for (const BandState& b : bands) was_paused |= b.paused && b.pause == 1;
        EXPECT_TRUE(was_paused);
        EXPECT_FALSE(bands.back().paused);
        EXPECT_TRUE(recording.playing);
        // At the second pause Escape hands over: the key after it never comes.
        rec.on_poll = [&] {
            if (recording.paused) ev_key(27);
        };
        for (int i = 0; i < 4; i++) gfx_poll();
        EXPECT_FALSE(recording.playing);
        EXPECT_EQ(kbd.len, 2);
        EXPECT_EQ(bands_gone, 1) << "the band goes with the demonstration";
        rec.on_poll = nullptr;
        // The recording holds the demonstration's keys, at one poll as played (the pause is inside
        // it), not its captions and pauses nor the user's answers.
        rec_flush();
        std::rewind(recorded);
        std::string text;
        for (int ch; (ch = std::fgetc(recorded)) != EOF;) text += char(ch);
        EXPECT_NE(text.find("\ntype 78\n"), std::string::npos) << text;
        for (const char* absent : {"caption", "pause", "key 32", "key 27"})
            EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in " << text;
    }
}

TEST(Play, AtAPauseTheRightButtonHandsOverAndAClickGoesOn) {
    struct Case { int button; bool goes_on; } cases[] = {{0, true}, {2, true}, {1, false}};
    for (const Case& c : cases) {
        ASSERT_NE(start_play("pause\nkey 55\nwait 5\n"), nullptr);
        ms_mode_changed(640, 480);
        rec.on_poll = [&] {
            if (recording.paused) ev_button(c.button, true);
        };
        gfx_poll();
        rec.on_poll = nullptr;
        EXPECT_EQ(recording.playing, c.goes_on) << c.button;
        EXPECT_EQ(kbd.len, c.goes_on ? 1 : 0) << c.button;
        EXPECT_EQ(ms.qlen, 0) << c.button << ": the click does nothing else";
    }
}

// Without a window a lesson runs as it would with nobody to stop it.
TEST(Play, ScriptModePassesPausesAndCaptionsBy) {
    run_script_here("wait 0\nkey 32\nwait 20\ncaption fr Un\ncaption en One\npause\nwait 2\n");
    EXPECT_EQ(script_band().caption, "") << "no caption chosen";
    EXPECT_FALSE(script_band().paused);
}

}  // namespace
