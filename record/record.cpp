#include "record/record.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

#include "gfx/mouse.h"
#include "gfx/poll.h"
#include "platform/platform.h"

RecordState recording;

namespace {

constexpr size_t BUFFER = 1 << 16;    // bytes written at a time
constexpr long WAIT_MAX = 1000000000;  // the largest N and T a script's wait takes

// Keys that `type` gives as they stand: printable ASCII, no comment sign,
// no space at either end (the reader would drop or join it).
bool typable(const std::string& keys) {
    for (char c : keys)
        if (c < ' ' || c > '~' || c == '#') return false;
    return keys.front() != ' ' && keys.back() != ' ';
}

void write_keys(const std::string& keys) {
    if (typable(keys)) {
        std::fprintf(recording.out, "type %s\n", keys.c_str());
        return;
    }
    std::fputs("key", recording.out);
    for (char c : keys) std::fprintf(recording.out, " %d", (unsigned char)c);
    std::fputc('\n', recording.out);
}

// The wait before the input of this poll. The script reads a wait at the
// poll after a group, which makes that poll one of the wait's, unless the
// group ended on keys at a poll that waited for one: there it stops before
// the wait, and reading it takes a poll of its own.
void write_wait() {
    uint64_t now = plat ? plat->clock_us() : 0;
    long ms = long(std::min<uint64_t>((now - recording.last_us) / 1000, WAIT_MAX));
    long n = recording.after_key ? recording.idle - 1 : recording.idle;
    if (n >= 0) std::fprintf(recording.out, "wait %ld %ldms\n", n, ms);
    recording.last_us = now;
}

// A wait up to this poll, written now; the reader then stands as after keys
// at a poll that waited for one.
void close_wait() {
    write_wait();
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

// A program that never polled (handlers are looked at on the first poll)
// failed at start-up: its recording holds nothing and would only stand in
// the way of the next try.
void close_file() {
    if (recording.out) std::fclose(recording.out);
    if (recording.out && !recording.handlers && !recording.path.empty()) std::remove(recording.path.c_str());
    recording.out = nullptr;
}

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
    std::fprintf(out, "# sinostra %s recording: run it with --script, or --play in a window\n", SINOSTRA_VERSION);
}

namespace {

// A new file, or the old one emptied if force. Windows' C library takes no
// "x" (it would replace the file) and would end lines with CR LF: there the
// file is made as POSIX systems make it, the same bytes on both.
FILE* create(const char* path, bool force) {
#ifdef _WIN32
    int fd = _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | (force ? 0 : _O_EXCL), _S_IREAD | _S_IWRITE);
    FILE* f = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (fd >= 0 && !f) {
        int err = errno;
        _close(fd);
        errno = err;
    }
    return f;
#else
    return std::fopen(path, force ? "w" : "wx");
#endif
}

}  // namespace

bool rec_open(const char* path, bool force) {
    recording.out = create(path, force);
    if (!recording.out) {
        if (errno == EEXIST)
            std::fprintf(stderr, "sinostra: %s already exists (--force replaces it)\n", path);
        else
            std::fprintf(stderr, "sinostra: cannot write the recording %s: %s\n", path, std::strerror(errno));
        return false;
    }
    std::setvbuf(recording.out, nullptr, _IOFBF, BUFFER);
    rec_begin(recording.out);
    recording.path = path;
    if (std::fflush(recording.out) != 0) {
        std::fprintf(stderr, "sinostra: cannot write the recording %s: %s\n", path, std::strerror(errno));
        close_file();
        return false;
    }
    std::atexit(close_file);
    return true;
}

void rec_flush() {
    if (!recording.out) return;
    close_wait();
    std::fflush(recording.out);
}

bool rec_event(RecKind kind, int a, int b) {
    if (recording.playing && !recording.feeding) {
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
        write_wait();
    } else if (recording.moves.empty() && recording.keys.empty()) {
        // Hours without input at full speed: the wait goes on in another.
        if (++recording.idle == WAIT_MAX) close_wait();
        return;
    } else {
        write_wait();
        std::fputs(recording.moves.c_str(), recording.out);
        if (!recording.keys.empty()) write_keys(recording.keys);
        recording.after_key = (flags & PLAT_WANT_KEY) && !recording.keys.empty();
    }
    recording.idle = 0;
    recording.moves.clear();
    recording.keys.clear();
    recording.move_last = false;
}

void rec_feed(bool on) { recording.feeding = on; }
