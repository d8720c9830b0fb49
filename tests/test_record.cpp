// Recording sessions as scripts and playing them: a recording replays to the
// same picture, every way out keeps it whole, and a demonstration hands over
// to the user.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "control/demarrage.h"
#include "control/options.h"
#include "control/reset.h"
#include "extras/commands.h"
#include "gfx/graphics.h"
#include "input/F_SOURIS.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/poll.h"
#include "measure/measure.h"
#include "model/globals.h"
#include "platform/play/play.h"
#include "platform/script/script.h"
#include "platform/record/record.h"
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

// A recording says the speed it was made at, which a script run or a play
// of it takes unless --speed gives another; one without it plays as before.
TEST(Record, ARecordingSaysItsSpeedAndPlayingItTakesIt) {
    std::string d = temp_dir();
    write(d + "/s.txt", "key 32\nwait 20\nmove 590 274\npress left\nrelease left\nwait 50\npress right\nwait 5\n");
    auto second_line = [&](const std::string& file) {
        std::string r = read_all(d + "/" + file);
        size_t at = r.find('\n') + 1;
        return r.substr(at, r.find('\n', at) - at);
    };
    ASSERT_EQ(run_binary("--script " + d + "/s.txt --speed 50 --record " + d + "/r1.txt"), 0);
    EXPECT_EQ(second_line("r1.txt"), "speed 50");
    ASSERT_EQ(run_binary("--script " + d + "/r1.txt --record " + d + "/r2.txt"), 0);
    EXPECT_EQ(second_line("r2.txt"), "speed 50");
    ASSERT_EQ(run_binary("--script " + d + "/r1.txt --speed 0 --record " + d + "/r3.txt"), 0);
    EXPECT_EQ(second_line("r3.txt"), "speed 0");
    std::string old = read_all(d + "/r1.txt");
    old.erase(old.find("speed 50\n"), 9);
    write(d + "/old.txt", old);
    ASSERT_EQ(run_binary("--script " + d + "/old.txt --record " + d + "/r4.txt"), 0);
    EXPECT_EQ(second_line("r4.txt"), "speed 200");
    // Played, the run goes at the recorded pace.
    write(d + "/demo.txt", "speed 50\nkey 32\n");
    use_recorder();
    ASSERT_NE(script_platform((d + "/demo.txt").c_str(), program_input), nullptr);
    EXPECT_EQ(vitesse, 50);
}

// In a typed entry each key may come at the poll after the one before (the
// page's keys do): the time between them is kept, as a wait of no polls
// that a poll waiting for a key runs over.
TEST(Record, TheTimeSpentInATypedEntryIsKept) {
    use_recorder();
    FILE* f = std::tmpfile();
    const PlatSink& in = rec_sink(program_input);
    const Platform* recorder = rec_begin(plat, f);
    for (int key : {int('1'), int('2'), 13}) {
        in.key(key);
        recorder->poll(PLAT_WANT_KEY);
        rec.clock += 700000;
    }
    rec_flush();
    std::rewind(f);
    std::string r;
    for (int c; (c = std::fgetc(f)) != EOF;) r += char(c);
    EXPECT_NE(r.find("\ntype 1\nwait 0 700ms\ntype 2\nwait 0 700ms\nkey 13\n"), std::string::npos) << r;
    rec_reset();
}

// Moves at every poll with no wait between: they reach the file within a
// second, not when a buffer is full.
TEST(Record, WhatWasRecordedIsWrittenWithinASecond) {
    use_recorder();
    FILE* f = std::tmpfile();
    const PlatSink& in = rec_sink(program_input);
    const Platform* recorder = rec_begin(plat, f);
    for (int i = 1; i <= 150; i++) {
        in.pointer(i, 100);
        recorder->poll(0);
        rec.clock += 10000;
        long size = (std::fseek(f, 0, SEEK_END), std::ftell(f));
        if (i > 101) {
            EXPECT_GT(size, 100) << "nothing written after " << i * 10 << " ms";
        }
    }
    std::string r;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) r += char(c);
    EXPECT_NE(r.find("\nmove 99 100\n"), std::string::npos) << r;
    rec_reset();
}

// --- the recorder around the test double, through its sink ---

// A recorder around the test double, writing into a file of its own.
struct Recorded {
    std::string path = temp_dir() + "/r.txt";
    const PlatSink* in;
    const Platform* p;
    Recorded() {
        use_recorder();
        in = &rec_sink(program_input);
        p = rec_open(plat, path.c_str(), false);
    }
    // What the recording holds under its first two lines.
    std::string body() {
        std::string r = read_all(path);
        size_t at = r.find('\n', r.find('\n') + 1) + 1;
        return r.substr(at);
    }
};

// Each poll's input is one group, written after the poll went on to the
// backend; what the sink is given goes on to the program.
TEST(Recorder, EachPollsInputIsOneGroup) {
    PlatFrame shown{};
    shown.cx = 10;
    shown.cy = 20;
    struct Case {
        const char* what;
        std::function<void(const PlatSink&, const Platform*)> session;
        const char* written;
    } cases[] = {
        {"moves between button changes: the last, unless back where the pointer was",
         [&](const PlatSink& in, const Platform* p) {
             p->present(shown);
             in.pointer(30, 40);
             in.pointer(10, 20);
             in.button(0, true);
             in.pointer(50, 60);
             in.button(0, false);
             in.button(2, true);
             p->poll(0);
         },
         "press left\nmove 50 60\nrelease left\npress middle\n"},
        {"a warp keeps the pointer's place",
         [](const PlatSink& in, const Platform* p) {
             p->warp(70, 80);
             in.pointer(70, 80);
             p->poll(0);
             in.pointer(71, 80);
             p->poll(0);
         },
         "wait 0 0ms\nmove 71 80\n"},
        {"the keys of a poll as one command, typed when they can be",
         [](const PlatSink& in, const Platform* p) {
             in.key('4');
             in.key('2');
             p->poll(PLAT_WANT_KEY);
             in.key(0);
             in.key(59);
             p->poll(PLAT_WANT_KEY);
         },
         "type 42\nkey 0 59\n"},
        {"the input of the poll where the user quit is not written, its wait is",
         [](const PlatSink& in, const Platform* p) {
             in.key('1');
             p->poll(0);
             rec.clock = 5000;
             p->poll(0);
             in.key('2');
             in.quit();
             p->poll(0);
         },
         "type 1\nwait 1 5ms\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded r;
        ASSERT_NE(r.p, nullptr);
        c.session(*r.in, r.p);
        EXPECT_EQ(r.p->end(), 0);
        EXPECT_EQ(r.body(), c.written);
        EXPECT_FALSE(rec.poll_flags.empty()) << "the polls went on to the backend";
        polls.quit = false;
    }
}

TEST(Recorder, WhatItIsGivenGoesOnToTheProgram) {
    Recorded r;
    ms_mode_changed(640, 480);
    r.in->pointer(123, 45);
    r.in->button(1, true);
    r.in->key('7');
    r.p->warp(5, 6);
    r.p->poll(PLAT_WANT_KEY);
    EXPECT_EQ(std::make_pair(ms.hand_x, ms.hand_y), std::make_pair(123, 45));
    EXPECT_EQ(ms.held, 2);
    EXPECT_EQ(kbd.len, 1);
    EXPECT_EQ(rec.warps, (std::vector<std::pair<int, int>>{{5, 6}}));
    EXPECT_EQ(rec.poll_flags, std::vector<int>{PLAT_WANT_KEY});
    EXPECT_EQ(r.p->end(), 0);
}

// What was recorded is in the file before the backend waits, in a sleep or
// in a poll that may block; not at every poll.
TEST(Recorder, WhatWasRecordedReachesTheFileBeforeTheBackendWaits) {
    Recorded r;
    r.in->key('1');
    r.p->poll(0);
    EXPECT_EQ(r.body(), "");
    r.p->sleep_until(1000);
    EXPECT_EQ(r.body(), "type 1\n");
    r.in->key('2');
    r.p->poll(0);
    std::string seen;
    rec.on_poll = [&] { seen = r.body(); };
    r.p->poll(PLAT_IDLE);
    EXPECT_EQ(seen, "type 1\nwait 0 1ms\ntype 2\n");
    EXPECT_EQ(r.p->end(), 0);
}

// Recorded while a demonstration plays: the demonstration's input and the
// hand-over are written, the user's input held back is not.
TEST(Recorder, AroundAPlayedDemonstration) {
    use_recorder();
    std::string path = temp_dir() + "/r.txt";
    PlaySinks s = play_sinks(rec_sink(program_input));
    rec.in = s.window;
    const Platform* demo = script_from_text("demo", "move 300 200\npress left\nwait 5\nkey 55\n", *s.demo);
    ASSERT_NE(demo, nullptr);
    const Platform* p = rec_open(play_platform(plat, demo, PlayShow{[](bool, bool) {}, nullptr}, LANG_FR), path.c_str(), false);
    ASSERT_NE(p, nullptr);
    ms_mode_changed(640, 480);
    int n = 0;
    rec.on_poll = [&] {
        if (n == 0) rec.in->pointer(20, 30);
        if (n == 2) rec.in->key(32);
        n++;
    };
    for (int i = 0; i < 4; i++) p->poll(0);
    EXPECT_FALSE(play_playing());
    EXPECT_EQ(p->end(), 0);
    std::string r = read_all(path);
    EXPECT_NE(r.find("\nmove 300 200\npress left\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\nrelease left\n"), std::string::npos) << r;
    for (const char* never : {"move 20 30", "key 32", "type", "55"}) EXPECT_EQ(r.find(never), std::string::npos) << never << " in " << r;
}

#ifndef _WIN32  // POSIX processes and signals
// The program run with its standard error in a file, the recording's file
// size limited (the system then refuses writes beyond it as a full disk
// would), up to 10 s.
int run_limited(const std::vector<std::string>& args, rlim_t file_bytes, std::string& err) {
    std::string err_file = temp_dir() + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{file_bytes, file_bytes};
        setrlimit(RLIMIT_FSIZE, &lim);
        if (!freopen(err_file.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv{const_cast<char*>(SINOSTRA_BIN)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(SINOSTRA_BIN, argv.data());
        _exit(127);
    }
    int st = 0;
    for (int i = 0; i < 1000 && waitpid(pid, &st, WNOHANG) == 0; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(pid, &st, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
        err = read_all(err_file);
        return -1;
    }
    err = read_all(err_file);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Anything but a regular file at the recording's place is refused before
// anything is written, with --force too, and is left as it is: no wait on a
// FIFO, no link followed, no device removed by a start that then fails.
TEST(Record, OnlyARegularFileIsRecordedInto) {
    std::string d = temp_dir();
    write(d + "/s.txt", "key 32\nwait 5\n");
    write(d + "/nomouse.txt", "mouse none\nkey 32\n");
    write(d + "/target.txt", "keep me\n");
    std::filesystem::create_symlink(d + "/target.txt", d + "/link.txt");
    ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(d + "/folder");
    bool device = mknod((d + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as root only
    struct Case { const char* name; const char* why; } cases[] = {
        {"link.txt", "a symbolic link is there (left as it is)"},
        {"fifo", "something other than a file is there (left as it is)"},
        {"folder", "something other than a file is there (left as it is)"},
        {"null", "something other than a file is there (left as it is)"},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) == "null" && !device) continue;
        std::string path = d + "/" + c.name;
        auto type = std::filesystem::symlink_status(path).type();
        for (const char* script : {"s.txt", "nomouse.txt"})
            for (const char* force : {"", "--force"}) {
                std::string err;
                std::vector<std::string> args{"--script", d + "/" + script, "--record", path};
                if (*force) args.push_back(force);
                EXPECT_EQ(run_limited(args, RLIM_INFINITY, err), 1) << c.name << " " << script << " " << force;
                EXPECT_EQ(err, "sinostra: cannot write the recording " + path + ": " + c.why + "\n") << c.name;
                EXPECT_EQ(std::filesystem::symlink_status(path).type(), type) << c.name << " is still there";
            }
    }
    EXPECT_EQ(read_all(d + "/target.txt"), "keep me\n");
    // A regular file there, replaced with --force by a start that fails, stays.
    std::string err;
    EXPECT_EQ(run_limited({"--script", d + "/nomouse.txt", "--record", d + "/target.txt", "--force"}, RLIM_INFINITY, err), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(d + "/target.txt"));
}

// A full disk in the middle of a session (the file size limit stands in for
// it): said at once and once, the session goes on to its end (its last
// picture is saved), the file ends on the last group written whole, and the
// exit code says it.
TEST(Record, ARecordingThatRunsOutOfRoomIsCutBackToAWholeGroup) {
    std::string d = temp_dir();
    std::string script = "key 32\nwait 20\n";
    for (int i = 0; i < 800; i++) script += "move " + std::to_string(100 + i) + " " + std::to_string(300 + i % 50) + "\nwait 2\n";
    write(d + "/s.txt", script + "shot " + d + "/end.png\n");
    std::string err;
    ASSERT_EQ(run_limited({"--script", d + "/s.txt", "--record", d + "/full.txt"}, RLIM_INFINITY, err), 0) << err;
    std::string full = read_all(d + "/full.txt");
    ASSERT_GT(full.size(), 12000u);
    std::filesystem::remove(d + "/end.png");
    for (rlim_t limit : {rlim_t(6000), rlim_t(6001), rlim_t(6017)}) {  // the picture takes 5 KB
        EXPECT_EQ(run_limited({"--script", d + "/s.txt", "--record", d + "/r.txt", "--force"}, limit, err), REC_FAILED);
        EXPECT_EQ(err, "sinostra: cannot write the recording " + d + "/r.txt: File too large; it keeps what came before, "
                       "and the rest of the session is not recorded\n");
        EXPECT_EQ(png_size(d + "/end.png"), std::make_pair(640, 480)) << "the session went on to its end";
        std::string cut = read_all(d + "/r.txt");
        ASSERT_FALSE(cut.empty());
        EXPECT_LE(cut.size(), limit);
        EXPECT_EQ(full.compare(0, cut.size(), cut), 0) << "not the start of the whole recording: " << cut;
        EXPECT_EQ(full.compare(cut.size(), 5, "wait "), 0) << "cut inside a group: " << cut.substr(cut.size() - 40);
        std::filesystem::remove(d + "/end.png");
    }
}

// kill -9 a second after the last input: it is in the file.
TEST(Record, ACrashLosesAtMostTheLastSecond) {
    std::string d = temp_dir();
    write(d + "/s.txt", "key 32\nwait 20\nmove 590 244\npress left\nrelease left\nwait 1000000000\n");
    std::string out = d + "/r.txt";
    pid_t pid = fork();
    if (pid == 0) {
        std::string script = d + "/s.txt";
        execl(SINOSTRA_BIN, SINOSTRA_BIN, "--script", script.c_str(), "--record", out.c_str(), (char*)nullptr);
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string r = read_all(out);
    EXPECT_NE(r.find("\nmove 590 244\npress left\nrelease left\n"), std::string::npos) << r;
}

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
void title(bool playing, bool) { titles.push_back(playing); }
std::vector<std::string> bands;   // what the caption band showed, each time it changed: its lines
int bands_gone;                   // how often it was taken away
long band_changes;                // the band's count of changes last seen, -1 while there is none

// The caption layer of each frame that came down to the window.
void band_seen(const PlatFrame& f) {
    const PlatLayer* band = nullptr;
    for (int i = 0; i < f.nlayers; i++)
        if (f.layers[i].where == PLAT_BELOW && std::string(f.layers[i].name) == "caption") band = &f.layers[i];
    if (!band && band_changes >= 0) bands_gone++;
    if (band && band->changes != band_changes) bands.push_back(band->text);
    band_changes = band ? band->changes : -1;
}
std::string caption_of(const std::string& band) { return band.substr(0, band.find('\n')); }
std::string status_of(const std::string& band) { return band.substr(band.find('\n') + 1); }
// The band last shown, as its lines say it.
struct Seen {
    std::string caption, status;
    int pause;                    // the first number of its status: the pause reached
    bool paused, refused, ended;
};
Seen last_band() {
    if (bands.empty()) return {};
    const std::string& b = bands.back();
    Seen s{caption_of(b), status_of(b), 0, false, false, false};
    size_t digit = s.status.find_first_of("0123456789");
    if (digit != std::string::npos) s.pause = std::atoi(s.status.c_str() + digit);
    s.paused = s.status.rfind("Pause ", 0) == 0;
    s.refused = s.status.rfind("Sans effet", 0) == 0 || s.status.rfind("No effect", 0) == 0;
    s.ended = s.status.rfind("Fin de la le", 0) == 0 || s.status.rfind("End of the lesson", 0) == 0;
    return s;
}
std::string demo_file;            // the script start_play plays
std::vector<int> agains;          // the pauses the program was started again at
// The program started again at a pause, as main does on the desktop.
struct Again {
    int pause;
};
[[noreturn]] void again(int pause) {
    agains.push_back(pause);
    throw Again{pause};
}

const Platform* start_play(const std::string& script, const std::string& pictures = "", bool french = true,
                           int pause = 0) {
    use_recorder();
    rec.pictures = pictures;
    titles.clear();
    bands.clear();
    bands_gone = 0;
    agains.clear();
    band_changes = -1;
    rec.on_present = band_seen;
    const Platform* window = plat;
    demo_file = temp_dir() + "/demo.txt";
    write(demo_file, script);
    // The recorder's sink in front of the program, so that a test may record what is played.
    PlaySinks sinks = play_sinks(rec_sink(program_input));
    rec.in = sinks.window;
    const Platform* demo = script_platform(demo_file.c_str(), *sinks.demo);
    plat = demo ? play_platform(window, demo, PlayShow{title, again}, french ? LANG_FR : LANG_EN, pause) : nullptr;
    polls.on_quit = nullptr;
    return plat;
}

TEST(Play, InputComesAtItsPollsAndAtTheRecordedPace) {
    ASSERT_NE(start_play("move 100 100\nwait 10 500ms\nkey 55\nwait 3\nkey 56\n"), nullptr);
    ms_mode_changed(640, 480);
    EXPECT_EQ(titles, std::vector<bool>{true});
    poll_input();
    EXPECT_EQ(ms.x, 100);
    for (int i = 0; i < 10; i++) poll_input();
    EXPECT_EQ(kbd.len, 0);
    EXPECT_LT(rec.clock, 500000u);
    poll_input();
    EXPECT_EQ(kbd.len, 1);
    EXPECT_GE(rec.clock, 500000u);
    // Without a time a wait lasts 10 ms a poll.
    for (int i = 0; i < 4; i++) poll_input();
    EXPECT_EQ(kbd.len, 2);
    EXPECT_GE(rec.clock, 530000u);
    EXPECT_TRUE(play_playing());
    // The end of the script hands over instead of ending the program.
    poll_input();
    EXPECT_FALSE(play_playing());
    EXPECT_FALSE(polls.quit);
    EXPECT_EQ(titles, (std::vector<bool>{true, false}));
}

// The last wait too lasts its time before the demonstration hands over;
// the polls of a long wait come spread over it, each after a sleep.
TEST(Play, EveryWaitLastsItsRecordedTime) {
    ASSERT_NE(start_play("key 55\nwait 1000 10000ms\n"), nullptr);
    for (int i = 0; i < 1003 && play_playing(); i++) poll_input();
    EXPECT_FALSE(play_playing());
    EXPECT_GE(rec.clock, 10000000u);
    ASSERT_NE(start_play("wait 1000000000 999999999ms\nkey 55\n"), nullptr);
    for (int i = 0; i < 1000; i++) poll_input();
    EXPECT_GT(rec.clock, 990000u);
    EXPECT_LT(rec.clock, 1010000u);
    EXPECT_GE(rec.sleeps, 990);
    EXPECT_EQ(kbd.len, 0);
}

// The program as start-up leaves it, in a window that plays script.
void open_played(const std::string& script, const std::string& pictures) {
    ASSERT_NE(start_play(script, pictures), nullptr);
    Test_init_souris();
    registerbgidriver(EGAVGA_driver);
    registerbgifont(triplex_font);
    registerbgifont(small_font);
    int d = 9, mode = 2;
    initgraph(&d, &mode, "");
}

// A played demonstration writes only new files under plain names, in the
// pictures' folder; what is there keeps its bytes, and playing goes on.
TEST(Play, APlayedScriptWritesOnlyNewFilesUnderPlainNames) {
    std::string d = temp_dir();
    std::filesystem::create_directories(d + "/pictures/sub");
    for (const char* f : {"/pictures/taken.png", "/pictures/sub/x.png", "/x.png", "/abs.png"}) write(d + f, "keep\n");
    struct Case { std::string name; const char* written; } cases[] = {
        {"new.png", "new.png"},
        {"new.png", "new-2.png"},
        {"taken.png", "taken-2.png"},
        {"noext", "noext"},
        {"sub/x.png", nullptr},
        {"../x.png", nullptr},
        {d + "/abs.png", nullptr},
        {"C:\\x.png", nullptr},
        {"C:x.png", nullptr},
        {"..", nullptr},
    };
    std::string script;
    for (const Case& c : cases) script += "shot " + c.name + "\n";
    open_played(script + "key 55\n", d + "/pictures/");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; i++) poll_input();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(kbd.len, 1) << "playing went on";
    std::string refusals;
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        if (c.written)
            EXPECT_EQ(png_size(d + "/pictures/" + c.written), std::make_pair(640, 480)) << c.name;
        else
            refusals += demo_file + ":" + std::to_string(i + 1) + ": shot " + ::quoted(c.name) +
                        ": a played demonstration writes files under plain names only (not written)\n";
    }
    EXPECT_EQ(err, refusals);
    for (const char* f : {"/pictures/taken.png", "/pictures/sub/x.png", "/x.png", "/abs.png"})
        EXPECT_EQ(read_all(d + f), "keep\n") << f;
    size_t files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(d)) files += e.is_regular_file();
    EXPECT_EQ(files, 4u + 4u) << "nothing else is written";
}

// The data and the readout follow the same rules, the data's companion file beside.
TEST(Play, APlayedScriptsDataAndReadoutAreNewFilesUnderPlainNames) {
    std::string d = temp_dir();
    std::filesystem::create_directories(d + "/pictures");
    open_played("data d.csv\ndata d.csv\ndata ../x.csv\nreadout r.txt\nmeasure 7\nreadout r.txt\nkey 55\n",
                d + "/pictures/");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; i++) poll_input();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(kbd.len, 1) << "playing went on";
    EXPECT_EQ(err, demo_file + ":3: data ../x.csv: a played demonstration writes files under plain names only (not written)\n");
    for (const char* f : {"d.csv", "d-2.csv"}) EXPECT_EQ(read_all(d + "/pictures/" + f).rfind("colonne;t;", 0), 0u) << f;
    for (const char* f : {"d.txt", "d-2.txt"}) EXPECT_EQ(read_all(d + "/pictures/" + f).rfind("SINOSTRA ", 0), 0u) << f;
    EXPECT_EQ(read_all(d + "/pictures/r.txt"), "");
    EXPECT_EQ(read_all(d + "/pictures/r-2.txt").rfind("Col", 0), 0u);
    size_t files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(d)) files += e.is_regular_file();
    EXPECT_EQ(files, 6u) << "nothing else is written";
}

TEST(Play, TheUsersKeyOrPressEndsPlayingAndDoesNothingElse) {
    struct Case { const char* what; std::function<void()> user; } cases[] = {
        {"a key", [] { rec.in->key(32); }},
        {"a press", [] { rec.in->button(1, true); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(start_play("move 300 200\npress left\nwait 5 100ms\nkey 55\nwait 5\n"), nullptr);
        ms_mode_changed(640, 480);
        int n = 0;
        rec.on_poll = [&] {
            if (n == 0) rec.in->pointer(20, 30);  // the user's pointer moving does not count
            if (n == 2) c.user();
            n++;
        };
        poll_input();
        EXPECT_EQ(ms.x, 300) << c.what;
        EXPECT_TRUE(play_playing()) << c.what;
        poll_input();
        poll_input();
        EXPECT_FALSE(play_playing()) << c.what;
        EXPECT_EQ(kbd.len, 0) << c.what;
        EXPECT_EQ(ms.held, 0) << c.what << ": the demonstration's button is let go";
        EXPECT_EQ(titles, (std::vector<bool>{true, false})) << c.what;
        ASSERT_FALSE(rec.warps.empty()) << c.what;
        EXPECT_EQ(rec.warps.back(), std::make_pair(300, 200)) << c.what;
        for (int i = 0; i < 20; i++) poll_input();
        EXPECT_EQ(kbd.len, 0) << c.what << ": the rest of the demonstration does not come";
        rec.in->key(49);
        EXPECT_EQ(kbd.len, 1) << c.what << ": the user's keys reach the program";
    }
}

// Polls until the demonstration waits at a pause or has handed over, at most n times.
void poll_to_pause(int n = 50) {
    for (int i = 0; i < n && play_playing() && !play_paused(); i++) poll_input();
}

// A lesson's captions and pauses, played.
TEST(Play, CaptionsShowInTheUsersLanguageAndAPauseWaitsForAKeyThatGoesOn) {
    const char* lesson = "caption fr Un\ncaption en One\nwait 2\ncaption Deux\nkey 55\npause\nkey 56\nwait 3\npause\nkey 57\nwait 5\n";
    for (bool french : {true, false}) {
        ASSERT_NE(start_play(lesson, "", french), nullptr);
        FILE* recorded = std::tmpfile();
        plat = rec_begin(plat, recorded);
        open_graphics(2);
        poll_input();
        EXPECT_EQ(last_band().caption, french ? "Un" : "One");
        poll_to_pause();
        ASSERT_TRUE(play_paused());
        EXPECT_EQ(last_band().caption, "Deux");
        EXPECT_TRUE(last_band().paused);
        EXPECT_EQ(last_band().pause, 1);
        EXPECT_EQ(kbd.len, 1) << "the key before the pause";
        // The pause waits, the program polling on, until the user's key goes on.
        for (int i = 0; i < 5; i++) poll_input();
        EXPECT_TRUE(play_paused());
        EXPECT_EQ(kbd.len, 1);
        rec.on_poll = [&] { rec.in->key(32); };
        poll_input();
        rec.on_poll = nullptr;
        EXPECT_FALSE(play_paused());
        EXPECT_EQ(kbd.len, 2) << "the key after the pause at once, not the user's";
        EXPECT_FALSE(last_band().paused);
        EXPECT_TRUE(play_playing());
        // At the second pause Escape hands over: the key after it never comes.
        poll_to_pause();
        rec.on_poll = [&] { rec.in->key(27); };
        poll_input();
        rec.on_poll = nullptr;
        EXPECT_FALSE(play_playing());
        EXPECT_EQ(kbd.len, 2);
        EXPECT_EQ(bands_gone, 1) << "the band goes with the demonstration";
        // The recording holds the demonstration's keys, not its captions and
        // pauses nor the user's answers.
        rec_flush();
        std::rewind(recorded);
        std::string text;
        for (int ch; (ch = std::fgetc(recorded)) != EOF;) text += char(ch);
        EXPECT_NE(text.find("\ntype 7\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\ntype 8\n"), std::string::npos) << text;
        for (const char* absent : {"caption", "pause", "key 32", "key 27", "type 9"})
            EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in " << text;
    }
}

TEST(Play, AtAPauseTheRightButtonHandsOverAndAClickGoesOn) {
    struct Case { int button; bool goes_on; } cases[] = {{0, true}, {2, true}, {1, false}};
    for (const Case& c : cases) {
        ASSERT_NE(start_play("pause\nkey 55\nwait 5\n"), nullptr);
        ms_mode_changed(640, 480);
        poll_to_pause();
        ASSERT_TRUE(play_paused());
        rec.on_poll = [&] { rec.in->button(c.button, true); };
        poll_input();
        rec.on_poll = nullptr;
        EXPECT_EQ(play_playing(), c.goes_on) << c.button;
        EXPECT_EQ(kbd.len, c.goes_on ? 1 : 0) << c.button;
        EXPECT_EQ(ms.qlen, 0) << c.button << ": the click does nothing else";
    }
}

// The measure's readout in the frame last shown, or null.
const char* readout_shown() {
    for (int i = 0; i < rec.last.nlayers; i++)
        if (std::string(rec.last.layers[i].name) == "readout") return rec.last.layers[i].text;
    return nullptr;
}

// What a script says right after a pause shows when the user goes on, not
// at the next pause: the caption, and what is measured.
TEST(Play, TheCaptionAfterAPauseShowsWhenTheUserGoesOn) {
    open_played("caption fr Avant\npause\ncaption fr Après\nmeasure 40\nwait 100 10000ms\npause\n", "");
    poll_to_pause();
    EXPECT_EQ(last_band().caption, "Avant");
    rec.on_poll = [&] { rec.in->key(32); };
    poll_input();
    rec.on_poll = nullptr;
    EXPECT_EQ(last_band().caption, "Après") << "shown at once, before the wait";
    EXPECT_FALSE(last_band().paused);
    poll_input();
    EXPECT_NE(readout_shown(), nullptr) << "the measure shows too";
    EXPECT_LT(rec.clock, 10000000u);
}

// The measure a script sets before a pause, and the user's own at the pause,
// are shown while the pause waits.
TEST(Play, TheMeasureShowsAtAPause) {
    open_played("measure 110\nmeasure mark\nmeasure 330\npause\nkey 55\n", "");
    poll_to_pause();
    ASSERT_TRUE(play_paused());
    for (int i = 0; i < 3; i++) poll_input();
    ASSERT_NE(readout_shown(), nullptr) << "the readout is shown at the pause";
    EXPECT_NE(std::string(readout_shown()).find("110"), std::string::npos) << readout_shown();
    // The user's Alt+M takes it away, Alt+M again brings it back, the pause waiting.
    rec.in->command(EXTRA_MEASURE, MEASURE_OFF, 0);
    for (int i = 0; i < 3; i++) poll_input();
    EXPECT_EQ(readout_shown(), nullptr);
    rec.in->command(EXTRA_MEASURE, MEASURE_ON, 0);
    for (int i = 0; i < 3; i++) poll_input();
    EXPECT_NE(readout_shown(), nullptr);
    EXPECT_TRUE(play_paused());
}

// Between a lesson's pauses only Escape and the right button hand over;
// another key or click does nothing, and the band says so until the next
// caption. A second key soon after the one that went on at a pause is one.
TEST(Play, BetweenPausesOnlyEscapeOrTheRightButtonHandOver) {
    struct Case { const char* what; std::function<void()> user; bool hands_over; } cases[] = {
        {"a key", [] { rec.in->key(32); }, false},
        {"a left click", [] { rec.in->button(0, true); }, false},
        {"a middle click", [] { rec.in->button(2, true); }, false},
        {"an arrow", [] { rec.in->key(0); rec.in->key(75); }, false},
        {"Escape", [] { rec.in->key(27); }, true},
        {"the right button", [] { rec.in->button(1, true); }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(start_play("caption fr Un\npause\nwait 4 400ms\nkey 55\nwait 4 400ms\ncaption fr Deux\nkey 56\nwait 5\n"),
                  nullptr);
        open_graphics(2);
        poll_to_pause();
        rec.on_poll = [&] { rec.in->key(32); };
        poll_input();
        rec.on_poll = c.user;
        poll_input();
        rec.on_poll = nullptr;
        EXPECT_EQ(play_playing(), !c.hands_over);
        if (c.hands_over) {
            EXPECT_EQ(bands_gone, 1);
            continue;
        }
        EXPECT_TRUE(last_band().refused) << "the band says it did nothing";
        EXPECT_EQ(last_band().status.rfind("Sans effet", 0), 0u) << last_band().status;
        EXPECT_EQ(kbd.len, 0);
        EXPECT_EQ(ms.qlen, 0);
        for (int i = 0; i < 20 && last_band().caption != "Deux"; i++) poll_input();
        EXPECT_EQ(last_band().caption, "Deux");
        EXPECT_FALSE(last_band().refused) << "the next caption clears it";
        EXPECT_EQ(kbd.len, 2) << "the lesson went on";
    }
}

// A demonstration without captions or pauses is handed over by any key, as before.
TEST(Play, AnyKeyHandsOverADemonstrationWithoutABand) {
    ASSERT_NE(start_play("key 55\nwait 10 1000ms\nkey 56\n"), nullptr);
    ms_mode_changed(640, 480);
    poll_input();
    rec.on_poll = [&] { rec.in->key(32); };
    poll_input();
    rec.on_poll = nullptr;
    EXPECT_FALSE(play_playing());
}

// A lesson that plays to its end keeps its last caption, said to be over,
// until the user acts; that key then does what it does.
TEST(Play, TheLastCaptionStaysUntilTheUserActs) {
    ASSERT_NE(start_play("caption fr Un\npause\ncaption fr À vous\nwait 2 20ms\n"), nullptr);
    open_graphics(2);
    poll_to_pause();
    rec.on_poll = [&] { rec.in->key(32); };
    poll_input();
    rec.on_poll = nullptr;
    for (int i = 0; i < 10 && play_playing(); i++) poll_input();
    EXPECT_FALSE(play_playing());
    EXPECT_EQ(bands_gone, 0);
    EXPECT_EQ(last_band().caption, "À vous");
    EXPECT_TRUE(last_band().ended);
    EXPECT_EQ(last_band().status, "Fin de la le\xC3\xA7on \xC2\xB7 vous avez la main");
    for (int i = 0; i < 5; i++) poll_input();
    EXPECT_EQ(bands_gone, 0) << "it stays while the user does nothing";
    rec.in->key(49);
    EXPECT_EQ(bands_gone, 1);
    EXPECT_EQ(kbd.len, 1) << "the key reaches the program";
}

// A lesson of three pauses, each one step of the program further, and a caption.
constexpr const char* THREE =
    "key 32\nwait 20 200ms\ncaption fr Un\nmove 590 244\nwait 0 600ms\npress left\nrelease left\nwait 10 1000ms\npause\n"
    "caption fr Deux\nmove 590 244\nwait 0 600ms\npress left\nrelease left\nwait 10 1000ms\nshot deux.png\npause\n"
    "caption fr Trois\nmove 590 244\nwait 0 600ms\npress left\nrelease left\nwait 10 1000ms\npause\n"
    "caption fr Fin\nwait 2 100ms\n";

// Where the program stands at a pause: its time and its screen.
struct AtPause {
    int pause;
    double t;
    std::vector<uint8_t> screen;
    bool operator==(const AtPause&) const = default;
};
AtPause at_pause() { return {last_band().pause, t, region(0, 0, 639, 479)}; }

struct Stop {};
// The whole program runs on the played lesson; react() sees each poll of
// the window, answers for the user, and ends the run by throwing Stop.
void run_played(const std::function<void()>& react) {
    rec.on_poll = react;
    try {
        Demarrage();
    } catch (const Stop&) {
    }
    rec.on_poll = nullptr;
}

// The user's key at a pause, once for each time the pause is reached.
void press(int code) {
    if (code >= 256) rec.in->key(0);
    rec.in->key(code & 255);
}
constexpr int ARROW_LEFT = 256 + 75, ARROW_RIGHT = 256 + 77, PAGE_UP = 256 + 73, PAGE_DOWN = 256 + 81;

// THREE played through, each pause answered by a key that goes on.
std::vector<AtPause> played_through() {
    EXPECT_NE(start_play(THREE), nullptr);
    std::vector<AtPause> seen;
    run_played([&] {
        if (!play_playing()) throw Stop{};
        if (!play_paused() || (!seen.empty() && seen.back().pause == last_band().pause)) return;
        seen.push_back(at_pause());
        press(32);
    });
    EXPECT_EQ(seen.size(), 3u);
    return seen;
}

// At a pause the arrow right and Page Down go to the next pause at once:
// the script replayed without showing, its files unwritten, the window then
// given the picture whole, the band at the next pause with its caption;
// from the last, to the lesson's end.
TEST(Play, AtAPauseTheNextPauseComesAtOnce) {
    std::vector<AtPause> played = played_through();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_NE(played[0], played[1]);
    for (int code : {ARROW_RIGHT, PAGE_DOWN}) {
        SCOPED_TRACE(code);
        std::string d = temp_dir();
        ASSERT_NE(start_play(THREE, d + "/"), nullptr);
        std::vector<AtPause> seen;
        std::vector<std::string> captions;
        int presents = 0;
        uint64_t clock = 0;
        run_played([&] {
            if (!play_playing()) throw Stop{};
            if (!play_paused() || (!seen.empty() && seen.back().pause == last_band().pause)) return;
            if (!seen.empty()) {
                EXPECT_EQ(rec.presents, presents + 1) << "the picture shown once, whole";
                EXPECT_TRUE(rec.last.all);
                EXPECT_LT(rec.clock - clock, 100000u) << "no wait lasted its time";
            }
            seen.push_back(at_pause());
            captions.push_back(last_band().caption);
            presents = rec.presents;
            clock = rec.clock;
            press(code);
        });
        EXPECT_EQ(seen, played) << "each pause as played there";
        EXPECT_EQ(captions, (std::vector<std::string>{"Un", "Deux", "Trois"}));
        EXPECT_FALSE(std::filesystem::exists(d + "/deux.png")) << "a replay writes no file";
        EXPECT_EQ(last_band().caption, "Fin");
        EXPECT_TRUE(last_band().ended);
    }
}

// The arrow left and Page Up start the program again, to replay up to the
// previous pause; at the first pause there is none, and the key does nothing.
// Started again, as main does, the program is as loaded and the lesson
// replays up to that pause: the state is the one played there.
TEST(Play, AtAPauseThePreviousPauseStartsTheProgramAgain) {
    std::vector<AtPause> played = played_through();
    ASSERT_EQ(played.size(), 3u);
    for (int code : {ARROW_LEFT, PAGE_UP}) {
        SCOPED_TRACE(code);
        ASSERT_NE(start_play(THREE), nullptr);
        int polls_at_first = 0;
        int again_at = 0;
        try {
            run_played([&] {
                if (!play_paused()) return;
                if (last_band().pause == 1 && ++polls_at_first < 5) press(code);
                else if (last_band().pause == 1) press(32);
                else press(code);
            });
        } catch (const Again& a) {
            again_at = a.pause;
        }
        EXPECT_EQ(again_at, 1);
        EXPECT_EQ(agains, std::vector<int>{1}) << "nothing before the first pause";
        reset_globals();
        play_from(again_at);
        std::vector<AtPause> seen;
        run_played([&] {
            if (!play_paused()) return;
            seen.push_back(at_pause());
            throw Stop{};
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], played[0]);
        EXPECT_EQ(last_band().caption, "Un");
    }
}

// --play NAME --pause N: the lesson starts at pause N, as played there, and
// only that picture is shown.
TEST(Play, StartedAtAPauseTheStateIsTheOnePlayedThere) {
    std::vector<AtPause> played = played_through();
    ASSERT_EQ(played.size(), 3u);
    for (int n = 1; n <= 3; n++) {
        ASSERT_NE(start_play(THREE, "", true, n), nullptr);
        std::vector<AtPause> seen;
        run_played([&] {
            if (!play_paused()) return;
            seen.push_back(at_pause());
            EXPECT_EQ(rec.presents, 1) << "only the picture at the pause";
            throw Stop{};
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], played[size_t(n - 1)]) << n;
    }
}

// Every lesson played through in the window, each pause answered by a key:
// every caption shows, in the user's language, in the script's order, each
// while the script stands where it is written (before the next wait is
// over), and at each pause the band says which.
TEST(Play, EveryCaptionOfEveryLessonShowsInBothLanguages) {
    for (const auto& f : std::filesystem::directory_iterator(SINOSTRA_LESSONS)) {
        std::string text = read_all(f.path().string());
        for (bool french : {true, false}) {
            SCOPED_TRACE(f.path().filename().string() + (french ? " fr" : " en"));
            // The captions as written, one a group of side-by-side lines.
            std::vector<std::string> written;
            std::string want = french ? "caption fr " : "caption en ";
            for (std::stringstream lines(text); std::getline(lines, text);)
                if (text.rfind(want, 0) == 0) written.push_back(text.substr(want.size()));
            text = read_all(f.path().string());
            ASSERT_NE(start_play(text, "", french), nullptr);
            std::vector<std::string> shown;
            int pauses = 0;
            run_played([&] {
                if (!bands.empty() && (shown.empty() || shown.back() != last_band().caption) &&
                    !last_band().caption.empty())
                    shown.push_back(last_band().caption);
                if (!play_playing()) throw Stop{};
                if (!play_paused() || last_band().pause == pauses) return;
                pauses = last_band().pause;
                EXPECT_TRUE(last_band().paused);
                press(32);
            });
            EXPECT_EQ(shown, written);
            EXPECT_EQ(pauses, script_cue().pauses);
            EXPECT_TRUE(last_band().ended) << "the last caption stays";
            EXPECT_EQ(last_band().caption, written.back());
        }
    }
}

// Without a window a lesson runs as it would with nobody to stop it.
TEST(Play, ScriptModePassesPausesAndCaptionsBy) {
    run_script_here("wait 0\nkey 32\nwait 20\ncaption fr Un\ncaption en One\npause\nwait 2\n");
    EXPECT_EQ(script_cue().caption, "") << "no caption chosen";
    EXPECT_FALSE(script_cue().paused);
}

}  // namespace

// Alt+P while recording: a pause with the state then, for a lesson's captions.
TEST(Record, APauseAskedForIsWrittenWithTheState) {
    open_mode(2);
    set_defaults();
    maxi[0] = 12;
    periode[1] = 250;
    phase[2] = 45;
    t = 57;
    zoom = 1;
    FILE* f = std::tmpfile();
    const PlatSink& in = rec_sink(program_input);
    const Platform* recorder = rec_begin(plat, f);
    recorder->poll(0);
    rec_mark();
    rec.clock += 300000;
    recorder->poll(0);
    in.key('5');
    rec_mark();
    recorder->poll(PLAT_WANT_KEY);
    rec_flush();
    std::rewind(f);
    std::string r;
    for (int c; (c = std::fgetc(f)) != EOF;) r += char(c);
    const std::string state = "# Alt+P at t = 57, view phasor:\n#   set A1 12 A2 30 A3 30 T1 100 T2 250 T3 100 P1 0 P2 0 P3 45\n"
                              "# caption fr ...\n# caption en ...\npause\n";
    EXPECT_NE(r.find("wait 0 300ms\n" + state + "wait 0 0ms\ntype 5\n" + state), std::string::npos) << r;
    int line = 0;
    std::string message;
    EXPECT_TRUE(script_parse(r, line, message)) << line << ": " << message;
    rec_reset();
}
