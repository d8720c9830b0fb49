#include "platform/record/record.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "describe/describe.h"
#include "extras/commands.h"
#include "input/intent.h"
#include "model/globals.h"
#include "platform/file_write.h"
#include "platform/script/format.h"
#include "text/format.h"

RecordState recording;

namespace {

constexpr size_t BUFFER = 1 << 16;    // bytes written at a time at most
constexpr uint64_t WRITE_US = 1000000; // what was recorded waits at most this long for the file

// The wait before the input of this poll. The script reads a wait at the
// poll after a group, which makes that poll one of the wait's, unless the
// group ended on keys at a poll that waited for one: there it stops before
// the wait, and reading it takes a poll of its own. At a poll that waits for
// a key the reader runs on over waits, so that one of no polls keeps the
// time; elsewhere a wait that has no poll of its own gives its time to the
// next one.
void write_wait(int flags) {
    uint64_t now = recording.backend->clock_us();
    long ms = long(std::min<uint64_t>((now - recording.last_us) / 1000, SCRIPT_WAIT_MAX));
    long n = recording.after_key ? recording.idle - 1 : recording.idle;
    if (n < 0 && (flags & PLAT_WANT_KEY) && ms > 0) n = 0;
    if (n < 0) return;
    recording.pending += script_wait(n, ms);
    recording.last_us = now;
}

// A wait up to this poll, written now; the reader then stands as after keys
// at a poll that waited for one.
void close_wait() {
    write_wait(0);
    recording.idle = 0;
    recording.after_key = true;
}

// The file keeps its groups written whole: one that the system took only
// in part is cut off again, and recording stops. Before the first poll the
// start fails instead, and a file it made goes.
void stop_writing(int err) {
    const char* why = err ? std::strerror(err) : "the system refused it";
    const char* path = recording.path.c_str();
    if (recording.polled)
        format_out(stderr, "sinostra: cannot write the recording %s: %s; it keeps what came before, and the rest of "
                   "the session is not recorded\n", path, why);
    else
        format_out(stderr, "sinostra: cannot write the recording %s: %s\n", path, why);
    if (!recording.path.empty() && !file_cut(recording.out, recording.kept))
        format_out(stderr, "sinostra: cannot cut the recording %s back: %s\n", path, std::strerror(errno));
    std::fclose(recording.out);
    recording.out = nullptr;
    recording.failed = true;
    if (!recording.polled && recording.created) file_remove(path);
}

bool write_pending() {
    if (!recording.out) return false;
    recording.written_us = recording.backend->clock_us();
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

// A program that never polled failed at start-up: a recording this start
// made holds nothing and would only stand in the way of the next try.
bool close_file() {
    if (!recording.out) return true;
    bool started = recording.polled;
    bool ok = !started || write_pending();
    if (recording.out) {
        errno = 0;
        if (std::fclose(recording.out) != 0 && started) {
            format_out(stderr, "sinostra: cannot write the recording %s: %s\n", recording.path.c_str(),
                       std::strerror(errno));
            ok = false;
        }
    }
    recording.out = nullptr;
    if (!started && recording.created) file_remove(recording.path);
    if (!ok) recording.failed = true;
    return ok;
}

void close_at_exit() { close_file(); }

}  // namespace

void rec_reset() {
    close_file();
    recording = RecordState{};
}

namespace {

void wait_now() {
    if (!recording.pending.empty()) write_pending();
}

// The recorder's sink: what the backend hands over is written, then goes on.
void r_pointer(int x, int y) {
    if (recording.out) {
        std::string& m = recording.moves;
        // Between two button changes only the last place matters, and none
        // if it is where the pointer was before them.
        if (recording.move_last) {
            m.erase(m.size() - recording.move_len);
            recording.move_last = false;
        } else {
            recording.from_x = recording.hand_x;
            recording.from_y = recording.hand_y;
        }
        if (!recording.placed || x != recording.from_x || y != recording.from_y) {
            size_t before = m.size();
            m += script_move(x, y);
            recording.move_last = true;
            recording.move_len = m.size() - before;
        }
    }
    recording.placed = true;
    recording.hand_x = x;
    recording.hand_y = y;
    recording.in->pointer(x, y);
}

void r_button(int button, bool down) {
    if (recording.out && button >= 0 && button <= 2) {
        recording.moves += script_button(button, down);
        recording.move_last = false;
    }
    recording.in->button(button, down);
}

void r_key(int code) {
    if (recording.out && code >= 0 && code <= 255) recording.keys += char(code);
    recording.in->key(code);
}

void r_quit() {
    recording.quit = true;
    recording.in->quit();
}

// An addition's command is written as its row says; one that scripts do not
// give (the sound turned on or off) passes by unwritten.
void r_command(int id, int a, int b) {
    std::string line = extra_line(id, a, b);
    if (recording.out && !line.empty()) {
        recording.moves += line;
        recording.move_last = false;
    }
    recording.in->command(id, a, b);
}

constexpr PlatSink REC_SINK = {r_pointer, r_button, r_key, r_quit, r_command};

// A pause asked for, with the state for its captions.
std::string pause_lines() {
    Description d = describe(false);
    std::string set;
    for (int line = 0; line < 9; line++) {
        int v = line < 3 ? d.maxi[line] : line < 6 ? d.periode[line - 3] : d.phase[line - 6];
        set += std::string(" ") + INTENT_PARAMETERS[line] + " " + std::to_string(v);
    }
    return "# Alt+P at t = " + std::to_string(std::max(d.t, 0)) + ", view " + (d.zoom ? "phasor" : "traces") +
           ":\n#   set" + set + "\n# caption fr ...\n# caption en ...\npause\n";
}

// After each poll of the backend, with the poll's flags.
void record_poll(int flags) {
    if (!recording.out) return;
    recording.polled = true;
    bool mark = recording.mark;
    recording.mark = false;
    if (recording.quit) {
        write_wait(flags);
    } else if (mark && recording.moves.empty() && recording.keys.empty()) {
        write_wait(flags);
        recording.pending += pause_lines();
        recording.after_key = false;
    } else if (recording.moves.empty() && recording.keys.empty()) {
        // Hours without input at full speed: the wait goes on in another.
        if (++recording.idle == SCRIPT_WAIT_MAX) close_wait();
        return;
    } else {
        write_wait(flags);
        recording.pending += recording.moves;
        if (!recording.keys.empty()) recording.pending += script_keys(recording.keys);
        recording.after_key = (flags & PLAT_WANT_KEY) && !recording.keys.empty();
        if (mark) recording.pending += pause_lines();
    }
    recording.idle = 0;
    recording.moves.clear();
    recording.keys.clear();
    recording.move_last = false;
    if (recording.pending.size() >= BUFFER || recording.backend->clock_us() - recording.written_us >= WRITE_US)
        write_pending();
}

// The recorder as a platform: the backend's, the program about to wait
// first writing what was recorded.
bool p_pointer() { return recording.backend->pointer(); }
bool p_open(int w, int h) { return recording.backend->open(w, h); }
void p_close() { recording.backend->close(); }

void p_present(const PlatFrame& f) {
    if (!recording.placed) {
        recording.placed = true;
        recording.hand_x = f.cx;
        recording.hand_y = f.cy;
    }
    recording.backend->present(f);
}

void p_poll(int flags) {
    if (flags) wait_now();
    recording.backend->poll(flags);
    record_poll(flags);
    recording.quit = false;
}

void p_warp(int x, int y) {
    recording.placed = true;
    recording.hand_x = x;
    recording.hand_y = y;
    recording.backend->warp(x, y);
}

uint64_t p_clock() { return recording.backend->clock_us(); }

void p_sleep_until(uint64_t us) {
    wait_now();
    recording.backend->sleep_until(us);
}

bool p_sound(bool on) { return recording.backend->sound(on); }

int p_end() {
    int code = recording.backend->end();
    return close_file() && !recording.failed ? code : REC_FAILED;
}

constexpr Platform RECORDER = {p_pointer, p_open, p_close, p_present, p_poll, p_warp, p_clock, p_sleep_until, p_sound,
                               p_end};

}  // namespace

const PlatSink& rec_sink(const PlatSink& in) {
    recording.in = &in;
    return REC_SINK;
}

const Platform* rec_begin(const Platform* backend, FILE* out) {
    recording.backend = backend;
    recording.out = out;
    // The first script command may be a wait of no polls: the reader takes
    // it at the first poll, as after keys at a poll that waited for one.
    recording.after_key = true;
    recording.pending = std::string("# sinostra " SINOSTRA_VERSION
                                    " recording: run it with --script, or --play in a window\n") +
                        script_speed(vitesse);
    return &RECORDER;
}

namespace {

const Platform* refuse(const char* path, const char* why) {
    format_out(stderr, "sinostra: cannot write the recording %s: %s\n", path, why);
    return nullptr;
}

}  // namespace

const Platform* rec_open(const Platform* backend, const char* path, bool force) {
    recording.path = path;
    FileStream file = file_stream(path, force);
    if (file.exists) {
        format_out(stderr, "sinostra: %s already exists (--force replaces it)\n", path);
        return nullptr;
    }
    if (!file.f) return refuse(path, file.why);
    recording.out = file.f;
    recording.created = file.created;
    file_keep(path, "it is the recording being made (left as it is)");
    const Platform* recorder = rec_begin(backend, recording.out);
    std::atexit(close_at_exit);
    return write_pending() ? recorder : nullptr;
}

void rec_mark() {
    if (recording.out) recording.mark = true;
}

void rec_flush() {
    if (!recording.out) return;
    close_wait();
    write_pending();
}
