#include "record/record.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include "control/globals.h"
#include "gfx/mouse.h"
#include "gfx/poll.h"
#include "platform/file_path.h"
#include "platform/platform.h"

RecordState recording;

namespace {

// Removes a recording that this start made.
void remove_file(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(file_path(path), ec);
}

constexpr size_t BUFFER = 1 << 16;    // bytes written at a time at most
constexpr uint64_t WRITE_US = 1000000; // what was recorded waits at most this long for the file
constexpr long WAIT_MAX = 1000000000;  // the largest N and T a script's wait takes

// Keys that `type` gives as they stand: printable ASCII, no comment sign,
// no space at either end (the reader would drop or join it).
bool typable(const std::string& keys) {
    for (char c : keys)
        if (c < ' ' || c > '~' || c == '#') return false;
    return keys.front() != ' ' && keys.back() != ' ';
}

void write_keys(const std::string& keys) {
    std::string& p = recording.pending;
    if (typable(keys)) {
        p += "type " + keys + "\n";
        return;
    }
    p += "key";
    for (char c : keys) p += " " + std::to_string((unsigned char)c);
    p += "\n";
}

// The wait before the input of this poll. The script reads a wait at the
// poll after a group, which makes that poll one of the wait's, unless the
// group ended on keys at a poll that waited for one: there it stops before
// the wait, and reading it takes a poll of its own. At a poll that waits for
// a key the reader runs on over waits, so that one of no polls keeps the
// time; elsewhere a wait that has no poll of its own gives its time to the
// next one.
void write_wait(int flags) {
    uint64_t now = plat ? plat->clock_us() : 0;
    long ms = long(std::min<uint64_t>((now - recording.last_us) / 1000, WAIT_MAX));
    long n = recording.after_key ? recording.idle - 1 : recording.idle;
    if (n < 0 && (flags & PLAT_WANT_KEY) && ms > 0) n = 0;
    if (n < 0) return;
    recording.pending += "wait " + std::to_string(n) + " " + std::to_string(ms) + "ms\n";
    recording.last_us = now;
}

// A wait up to this poll, written now; the reader then stands as after keys
// at a poll that waited for one.
void close_wait() {
    write_wait(0);
    recording.idle = 0;
    recording.after_key = true;
}

void end_program(int) { recording.signalled = 1; }

// Signals that would end the program unheard end it as a quit instead, so
// that the recording is whole. Those a backend or the shell already handle
// or ignore are left to them.
void catch_signals() {
    recording.handlers = true;
    int sigs[] = {SIGINT, SIGTERM,
#ifdef SIGHUP
                  SIGHUP,
#endif
    };
    for (int s : sigs) {
        void (*before)(int) = std::signal(s, end_program);
        if (before != SIG_DFL && before != SIG_ERR) std::signal(s, before);
    }
}

// The file keeps its groups written whole: one that the system took only
// in part is cut off again, and recording stops. Before the first poll the
// start fails instead, and a file it made goes.
void stop_writing(int err) {
    const char* why = err ? std::strerror(err) : "the system refused it";
    const char* path = recording.path.c_str();
    if (recording.handlers)
        std::fprintf(stderr, "sinostra: cannot write the recording %s: %s; it keeps what came before, and the rest of "
                     "the session is not recorded\n", path, why);
    else
        std::fprintf(stderr, "sinostra: cannot write the recording %s: %s\n", path, why);
    int fd = recording.path.empty() ? -1 : fileno(recording.out);
    if (fd >= 0 && ftruncate(fd, off_t(recording.kept)) != 0)
        std::fprintf(stderr, "sinostra: cannot cut the recording %s back: %s\n", path, std::strerror(errno));
    std::fclose(recording.out);
    recording.out = nullptr;
    recording.failed = true;
    if (!recording.handlers && recording.created) remove_file(path);
}

bool write_pending() {
    if (!recording.out) return false;
    recording.written_us = plat ? plat->clock_us() : 0;
    const std::string& p = recording.pending;
    if (p.empty()) return true;
    errno = 0;
    if (std::fwrite(p.data(), 1, p.size(), recording.out) != p.size() || std::fflush(recording.out) != 0) {
        stop_writing(errno);
        return false;
    }
    recording.kept += (long long)p.size();
    recording.pending.clear();
    return true;
}

// A program that never polled (handlers are looked at on the first poll)
// failed at start-up: a recording this start made holds nothing and would
// only stand in the way of the next try.
bool close_file() {
    if (!recording.out) return true;
    bool started = recording.handlers;
    bool ok = !started || write_pending();
    if (recording.out) {
        errno = 0;
        if (std::fclose(recording.out) != 0 && started) {
            std::fprintf(stderr, "sinostra: cannot write the recording %s: %s\n", recording.path.c_str(),
                         std::strerror(errno));
            ok = false;
        }
    }
    recording.out = nullptr;
    if (!started && recording.created) remove_file(recording.path);
    if (!ok) recording.failed = true;
    return ok;
}

void close_at_exit() { close_file(); }

}  // namespace

void rec_reset() {
    close_file();
    recording = RecordState{};
}

void rec_begin(FILE* out) {
    recording.out = out;
    // The first script command may be a wait of no polls: the reader takes
    // it at the first poll, as after keys at a poll that waited for one.
    recording.after_key = true;
    recording.pending = "# sinostra " SINOSTRA_VERSION " recording: run it with --script, or --play in a window\n"
                        "speed " + std::to_string(vitesse) + "\n";
}

namespace {

// As a picture's file: anything but a regular file is left as it is.
const char* refused(const char* path) {
    std::error_code ec;
    auto st = std::filesystem::symlink_status(file_path(path), ec);
    if (!std::filesystem::exists(st) || std::filesystem::is_regular_file(st)) return nullptr;
    return std::filesystem::is_symlink(st) ? "a symbolic link is there (left as it is)"
                                           : "something other than a file is there (left as it is)";
}

// Windows' C library would end lines with CR LF: the file is written as
// POSIX systems write it, the same bytes on both. Opening never waits on a
// FIFO put there meanwhile, nor follows a link.
int open_file(const char* path, bool create) {
#ifdef _WIN32
    return _wopen(file_path(path).c_str(), _O_WRONLY | _O_BINARY | (create ? _O_CREAT | _O_EXCL : 0), _S_IREAD | _S_IWRITE);
#else
    return open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0), 0666);
#endif
}

bool refuse(const char* path, const char* why) {
    std::fprintf(stderr, "sinostra: cannot write the recording %s: %s\n", path, why);
    return false;
}

}  // namespace

bool rec_open(const char* path, bool force) {
    recording.path = path;
    if (const char* why = refused(path)) return refuse(path, why);
    int fd = open_file(path, true);
    recording.created = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
        if (!force) {
            std::fprintf(stderr, "sinostra: %s already exists (--force replaces it)\n", path);
            return false;
        }
        fd = open_file(path, false);
    }
    if (fd < 0) return refuse(path, std::strerror(errno));
    // Only a regular file is emptied, once it is open.
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular || (!recording.created && ftruncate(fd, 0) != 0) || !(recording.out = fdopen(fd, "wb"))) {
        int err = errno;
        close(fd);
        if (recording.created) remove_file(path);
        return refuse(path, regular ? std::strerror(err) : "something other than a file is there (left as it is)");
    }
    // Groups are written whole by write_pending: no buffer of the C library's.
    std::setvbuf(recording.out, nullptr, _IONBF, 0);
    rec_begin(recording.out);
    std::atexit(close_at_exit);
    return write_pending();
}

int rec_close() { return close_file() && !recording.failed ? 0 : REC_FAILED; }

void rec_wait() {
    if (!recording.pending.empty()) write_pending();
}

void rec_flush() {
    if (!recording.out) return;
    close_wait();
    write_pending();
}

bool rec_event(RecKind kind, int a, int b) {
    // The user measures while a demonstration plays, which goes on.
    if (recording.playing && !recording.feeding && kind != REC_MEASURE) {
        if (kind == REC_QUIT) return true;
        bool taken = kind == REC_KEY || (kind == REC_BUTTON && b);
        if (taken && recording.paused && !recording.answer)
            recording.answer = (kind == REC_KEY && a == 27) || (kind == REC_BUTTON && a == 1) ? REC_HAND_OVER : REC_GO_ON;
        else if (taken && !recording.paused) recording.playing = false;
        return false;
    }
    if (recording.playing && kind == REC_QUIT) {
        recording.playing = false;
        return false;
    }
    if (!recording.out) return true;
    std::string& m = recording.moves;
    if (kind == REC_POINTER) {
        // Between two button changes only the last place matters, and none
        // if it is where the pointer was before them.
        if (recording.move_last) {
            m.erase(m.size() - recording.move_len);
            recording.move_last = false;
        } else {
            recording.from_x = ms.hand_x;
            recording.from_y = ms.hand_y;
        }
        if (a == recording.from_x && b == recording.from_y) return true;
        size_t before = m.size();
        m += "move " + std::to_string(a) + " " + std::to_string(b) + "\n";
        recording.move_last = true;
        recording.move_len = m.size() - before;
    } else if (kind == REC_BUTTON && a >= 0 && a <= 2) {
        const char* names[] = {"left", "right", "middle"};
        m += std::string(b ? "press " : "release ") + names[a] + "\n";
        recording.move_last = false;
    } else if (kind == REC_MEASURE && a >= MEASURE_OFF && a <= MEASURE_UNMARK) {
        m += "measure " + (a == MEASURE_AT ? std::to_string(b) : std::string(MEASURE_WORDS[a])) + "\n";
        recording.move_last = false;
    } else if (kind == REC_KEY && a >= 0 && a <= 255) {
        recording.keys += char(a);
    }
    return true;
}

void rec_poll(int flags) {
    if (!recording.out) return;
    if (!recording.handlers) catch_signals();
    if (recording.signalled) ev_quit();
    if (polls.quit) {
        write_wait(flags);
    } else if (recording.moves.empty() && recording.keys.empty()) {
        // Hours without input at full speed: the wait goes on in another.
        if (++recording.idle == WAIT_MAX) close_wait();
        return;
    } else {
        write_wait(flags);
        recording.pending += recording.moves;
        if (!recording.keys.empty()) write_keys(recording.keys);
        recording.after_key = (flags & PLAT_WANT_KEY) && !recording.keys.empty();
    }
    recording.idle = 0;
    recording.moves.clear();
    recording.keys.clear();
    recording.move_last = false;
    if (recording.pending.size() >= BUFFER || plat->clock_us() - recording.written_us >= WRITE_US) write_pending();
}

void rec_feed(bool on) { recording.feeding = on; }
