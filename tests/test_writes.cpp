// What a script's writes leave in a folder: a table of targets (a file
// there, its companion, the script that runs, the recording being made, a
// private file, another user's read-only file, a folder, a full disk, a
// signal during the write), each played as a demonstration and run with
// --script. Every file of the user's is kept byte for byte, mode and owner
// included, except the one a --script run names (replaced, keeping its mode
// and owner), and nothing partial is left behind.
#include <gtest/gtest.h>

#ifndef _WIN32  // forks, signals, owners and rights
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "control/demarrage.h"
#include "control/reset.h"
#include "model/globals.h"
#include "platform/file_write.h"
#include "platform/record/record.h"
#include "platform/script/script.h"
#include "tests/support.h"
#include "text/language.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t OTHER_OWNER = 12345;     // a user the files of "another user" belong to
constexpr uid_t WRITER = 65534;          // the writer a root test runs as (nobody)

struct Kept {
    std::string bytes;
    mode_t mode;
    uid_t uid;
    gid_t gid;
    bool operator==(const Kept&) const = default;
};

std::string bytes_of(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Every file of the folder (not its folders), as it stands.
std::map<std::string, Kept> snapshot(const std::string& dir) {
    std::map<std::string, Kept> files;
    for (auto& e : fs::directory_iterator(dir)) {
        struct stat st{};
        lstat(e.path().c_str(), &st);
        if (!S_ISDIR(st.st_mode))
            files[e.path().filename()] = {bytes_of(e.path()), mode_t(st.st_mode & 07777), st.st_uid, st.st_gid};
    }
    return files;
}

void put(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
}

mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Leaves the title, so that there is a picture to shoot.
const std::string START = "key 32\nwait 3\n";

enum Mode { PLAYED, SCRIPT };

// How a case runs: the script's file in the folder, its text, a recording
// beside it, the writer (another user than root), a limit of file sizes.
struct Launch {
    std::string text;
    std::string script = "s.txt";
    std::string record = "";
    bool other_writer = false;
    rlim_t file_bytes = RLIM_INFINITY;
};

// The child's side of a case: as the writer, with the limit, in the folder;
// then the program, played without a window or run by the binary with --script.
[[noreturn]] void child(Mode mode, const std::string& dir, const Launch& r, const std::string& err) {
    int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(fd, 2);
    signal(SIGXFSZ, SIG_IGN);  // a full disk is a write that fails, not a signal
    rlimit lim{r.file_bytes, r.file_bytes};
    setrlimit(RLIMIT_FSIZE, &lim);
    if (r.other_writer && getuid() == 0 && (setgid(WRITER) != 0 || setuid(WRITER) != 0)) _exit(98);
    if (chdir(dir.c_str()) != 0) _exit(97);
    if (mode == SCRIPT) {
        std::vector<const char*> args = {SINOSTRA_BIN, "--script", r.script.c_str()};
        if (!r.record.empty()) args.insert(args.end(), {"--record", r.record.c_str()});
        args.push_back(nullptr);
        execv(SINOSTRA_BIN, const_cast<char* const*>(args.data()));
        _exit(96);
    }
    reset_globals();
    plat = script_platform(r.script.c_str(), r.record.empty() ? program_input : rec_sink(program_input));
    if (!plat) _exit(2);
    plat->script->play(LANG_EN, "");
    if (!r.record.empty() && !(plat = rec_open(plat, r.record.c_str(), false))) _exit(1);
    Demarrage();
}

pid_t spawn(Mode mode, const std::string& dir, const Launch& r, const std::string& err) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) child(mode, dir, r, err);
    return pid;
}

int exit_status(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::set<std::string> temporaries(const std::string& dir) {
    std::set<std::string> found;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(".sinostra-", 0) == 0) found.insert(e.path().filename());
    return found;
}

struct Case {
    const char* target;
    std::function<void(const std::string& dir)> setup;  // the user's files
    Launch run;
    std::set<std::string> played_new;   // the files a played demonstration adds
    int script_exit;                    // --script's exit code,
    std::set<std::string> replaced;     // the user's files it replaces as it says,
    std::set<std::string> script_new;   // and the files it adds
};

const std::string MINE = "mine, byte for byte\n";
const std::string OLD_COMPANION = "SINOSTRA 0.9\nan earlier companion\n";

std::vector<Case> cases() {
    return {
        {"an existing file", [](const std::string& d) { put(d + "/m.csv", MINE, 0640); },
         {START + "data m.csv\n"}, {"m-2.csv", "m-2.txt"}, 0, {"m.csv"}, {"m.txt"}},
        {"its companion, and a taken name's", [](const std::string& d) {
             put(d + "/m.txt", MINE);
             put(d + "/m-2.txt", MINE);
         },
         {START + "data m.csv\n"}, {"m-3.csv", "m-3.txt"}, 1, {}, {}},
        {"a companion of its own, from an earlier run", [](const std::string& d) { put(d + "/m.txt", OLD_COMPANION); },
         {START + "data m.csv\n"}, {"m-2.csv", "m-2.txt"}, 0, {"m.txt"}, {"m.csv"}},
        {"the script that runs, as a companion", [](const std::string&) {},
         {START + "data mesure.csv\n", "mesure.txt"}, {"mesure-2.csv", "mesure-2.txt"}, 1, {}, {}},
        {"the script that runs, as a shot", [](const std::string&) {},
         {START + "shot s.txt\n"}, {"s-2.txt"}, 1, {}, {}},
        {"the recording being made, as a companion", [](const std::string&) {},
         {START + "data session.csv\n", "s.txt", "session.txt"}, {"session-2.csv", "session-2.txt"}, 1, {}, {}},
        {"the recording being made, as a shot", [](const std::string&) {},
         {START + "shot session.txt\n", "s.txt", "session.txt"}, {"session-2.txt"}, 1, {}, {}},
        {"a private file (0600)", [](const std::string& d) { put(d + "/private.png", MINE, 0600); },
         {START + "shot private.png\n"}, {"private-2.png"}, 0, {"private.png"}, {}},
        {"another user's read-only file (0444)", [](const std::string& d) {
             chmod(d.c_str(), 0777);
             put(d + "/theirs.png", MINE, 0444);
             if (getuid() == 0) {
                 EXPECT_EQ(chown((d + "/theirs.png").c_str(), OTHER_OWNER, OTHER_OWNER), 0);
             }
         },
         {START + "shot theirs.png\n", "s.txt", "", true}, {"theirs-2.png"}, 1, {}, {}},
        {"a folder", [](const std::string& d) { fs::create_directory(d + "/plot.csv"); },
         {START + "data plot.csv\n"}, {"plot-2.csv", "plot-2.txt"}, 1, {}, {}},
        // The data (a header, 58 bytes) fit; their companion (some 800 bytes) does not.
        {"a full disk", [](const std::string& d) {
             put(d + "/m.csv", MINE);
             put(d + "/m.txt", OLD_COMPANION);
         },
         {START + "data m.csv\n", "s.txt", "", false, 300}, {}, 1, {}, {}},
    };
}

std::string describe(const std::map<std::string, Kept>& files) {
    std::string s;
    for (const auto& [name, k] : files) s += " " + name;
    return s;
}

TEST(Writes, EveryTargetKeepsTheUsersFilesPlayedAndRun) {
    std::string root = temp_dir();
    chmod(root.c_str(), 0755);
    int n = 0;
    for (const Case& c : cases()) {
        for (Mode mode : {PLAYED, SCRIPT}) {
            std::string label = std::string(c.target) + (mode == PLAYED ? ", played" : ", --script");
            std::string dir = root + "/case" + std::to_string(n++);
            fs::create_directory(dir);
            c.setup(dir);
            put(dir + "/" + c.run.script, c.run.text);
            std::map<std::string, Kept> before = snapshot(dir);
            std::string err = root + "/err" + std::to_string(n);
            int code = exit_status(spawn(mode, dir, c.run, err));
            std::map<std::string, Kept> after = snapshot(dir);
            std::string said = bytes_of(err);
            EXPECT_EQ(code, mode == PLAYED ? 0 : c.script_exit) << label << ": " << said;
            EXPECT_EQ(temporaries(dir), std::set<std::string>{}) << label;
            const std::set<std::string>& replaced = mode == PLAYED ? std::set<std::string>{} : c.replaced;
            for (const auto& [name, was] : before) {
                ASSERT_TRUE(after.count(name)) << label << ": " << name << " is gone";
                const Kept& now = after[name];
                if (replaced.count(name)) {
                    EXPECT_NE(now.bytes, was.bytes) << label << ": " << name << " not replaced";
                    EXPECT_EQ(std::make_tuple(now.mode, now.uid, now.gid), std::make_tuple(was.mode, was.uid, was.gid))
                        << label << ": " << name << "'s mode or owner";
                } else {
                    EXPECT_TRUE(now == was) << label << ": " << name << " changed";
                }
            }
            std::set<std::string> added;
            for (const auto& [name, k] : after)
                if (!before.count(name) && name != c.run.record) {
                    added.insert(name);
                    EXPECT_EQ(k.mode, new_file_mode()) << label << ": " << name;
                }
            EXPECT_EQ(added, mode == PLAYED ? c.played_new : c.script_new) << label << ":" << describe(after);
            if (!c.run.record.empty()) {
                EXPECT_EQ(bytes_of(dir + "/" + c.run.record).rfind("# sinostra ", 0), 0u) << label << ": not a recording";
            }
        }
    }
    fs::remove_all(root);
}

// A played demonstration writes at most 200 files (the data count two):
// the one that would go over is not written, nor any after it, said once.
TEST(Writes, APlayedDemonstrationWritesAtMostTwoHundredFiles) {
    std::string dir = temp_dir(), err = dir + ".err";
    std::string text = START;
    for (int i = 0; i < 198; i++) text += "shot p" + std::to_string(i) + ".png\n";
    text += "data d.csv\nshot over.png\nreadout r.txt\nshot p0.png\n";
    put(dir + "/s.txt", text);
    ASSERT_EQ(exit_status(spawn(PLAYED, dir, Launch{text}, err)), 0) << bytes_of(err);
    std::map<std::string, Kept> files = snapshot(dir);
    EXPECT_EQ(files.size(), 201u);  // the script, 198 pictures and the data's pair
    EXPECT_TRUE(files.count("p197.png") && files.count("d.csv") && files.count("d.txt"));
    EXPECT_FALSE(files.count("over.png") || files.count("r.txt") || files.count("p0-2.png"));
    EXPECT_EQ(bytes_of(err), "s.txt:202: shot over.png: a played demonstration writes at most 200 files and 200 MB "
                             "(not written, nor any after it)\n");
    fs::remove_all(dir);
    fs::remove(err);
}

// A signal while a large picture is written over the user's: the program
// ends as the signal says, the user's file as it was, no temporary left.
TEST(Writes, ASignalDuringAWriteLeavesNothingPartial) {
    std::string root = temp_dir();
    int n = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        for (Mode mode : {PLAYED, SCRIPT}) {
            std::string label = std::string(strsignal(sig)) + (mode == PLAYED ? ", played" : ", --script");
            std::string dir = root + "/case" + std::to_string(n++);
            fs::create_directory(dir);
            put(dir + "/big.png", MINE, 0640);
            Launch r{START + "shot big.png 10\nshot big.png 10\n"};
            put(dir + "/s.txt", r.text);
            std::map<std::string, Kept> before = snapshot(dir);
            pid_t pid = spawn(mode, dir, r, root + "/err");
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (temporaries(dir).empty() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ASSERT_FALSE(temporaries(dir).empty()) << label << ": no write was seen";
            kill(pid, sig);
            EXPECT_EQ(exit_status(pid), 128 + sig) << label;
            EXPECT_EQ(temporaries(dir), std::set<std::string>{}) << label;
            EXPECT_TRUE(snapshot(dir) == before) << label << ":" << describe(snapshot(dir));
        }
    fs::remove_all(root);
}

}  // namespace
#endif
