// The script backend: each poll carries out the commands up to the next
// wait; a poll with nothing left ends the program as closing its window
// would. Played as a demonstration (a file someone may have sent), shot,
// data and readout take a plain file name only and write a new file in the
// pictures' folder; captions show and pauses wait; a script run without a
// window passes over captions, pauses and titles.
#include "platform/script/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

#include "control/options.h"
#include "gfx/cursor.h"
#include "measure/measure.h"
#include "platform/caption/band.h"
#include "platform/data_write.h"
#include "platform/file_write.h"
#include "platform/png_write.h"
#include "platform/script/format.h"
#include "platform/wav_write.h"
#include "text/format.h"

namespace {

struct Script : ScriptText {
    size_t pc;                    // next command
    long wait_left;               // polls still to pass unchanged
    long wait_polls;              // of the wait read last,
    int64_t wait_time_ms;         // which lasted this long
    int64_t pace_ms;              // recorded time of the waits read since the last input
    bool open;
    PlatFrame frame;              // the latest picture presented
    uint64_t clock;               // time as the script sees it: it never sleeps
    std::vector<uint8_t> rgb;     // scratch for shots
    std::vector<int16_t> samples; // scratch for sounds
    bool sound_heard;             // played in a window, which plays the sound itself
    bool playing;                 // played in a window: pauses stop, captions show, and
                                  // its files are new ones,
    std::string folder;           // in this folder,
    int played_files;             // these many so far,
    uintmax_t played_bytes;       // of this size
    bool replaying;               // played again up to a pause: writes no file
    std::string name;             // the script's file, for messages
    Lang lang;                    // the captions' language
    PlatCue cue;                  // where it stands
    const PlatSink* in;           // where its input goes
    Intents doing;                // the intent command under way,
    int intent_line;              // on this line
    volatile std::sig_atomic_t signalled;  // a signal asked the program to end
};
Script sc;

// A name with no folder in it, on any system.
bool plain(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

// What a played demonstration may write in all, so that a file sent by
// someone cannot fill the user's disk.
constexpr int PLAYED_FILES_MAX = 200;
constexpr uintmax_t PLAYED_BYTES_MAX = uintmax_t(200) << 20;

// Played, a file is written only under a plain name, into the pictures'
// folder, as a new file: a name that is taken gets "-2", "-3"... before its
// extension; files are counted (data are two), up to the most allowed. A
// failure is said and playing goes on. write gives the name written, or
// empty.
void write_played(const std::string& name, int line, const char* what, int files,
                  const std::function<std::string(const std::string& stem, const std::string& ext)>& write) {
    if (!plain(name)) {
        format_out(stderr, "%s:%d: %s %s: a played demonstration writes files under plain names only (not written)\n",
                   sc.name.c_str(), line, what, ::quoted(name).c_str());
        return;
    }
    if (sc.played_files + files > PLAYED_FILES_MAX || sc.played_bytes >= PLAYED_BYTES_MAX) {
        if (sc.played_files <= PLAYED_FILES_MAX)
            format_out(stderr, "%s:%d: %s %s: a played demonstration writes at most %d files and %d MB "
                       "(not written, nor any after it)\n", sc.name.c_str(), line, what, ::quoted(name).c_str(),
                       PLAYED_FILES_MAX, int(PLAYED_BYTES_MAX >> 20));
        sc.played_files = PLAYED_FILES_MAX + 1;
        return;
    }
    size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos) dot = name.size();
    std::string written = write(sc.folder + name.substr(0, dot), name.substr(dot));
    if (written.empty()) return;
    sc.played_files += files;
    sc.played_bytes += file_size(written);
}

// Each pixel made k x k, crisp, for print.
void magnify(int w, int h, int k) {
    std::vector<uint8_t> big(size_t(w) * size_t(h) * size_t(k) * size_t(k) * 3);
    size_t row = size_t(w) * size_t(k) * 3;
    const uint8_t* in = sc.rgb.data();
    for (int y = 0; y < h; y++) {
        uint8_t* out = &big[size_t(y) * size_t(k) * row];
        for (int x = 0; x < w * k; x++) std::memcpy(out + size_t(x) * 3, in + (size_t(y) * size_t(w) + size_t(x / k)) * 3, 3);
        for (int j = 1; j < k; j++) std::memcpy(out + size_t(j) * row, out, row);
    }
    sc.rgb.swap(big);
}

void shot(const std::string& path, int line, int k) {
    if (!sc.open) {
        format_out(stderr, "sinostra: shot %s: no picture on the screen\n", path.c_str());
        std::exit(1);
    }
    sc.rgb.resize(size_t(sc.frame.w) * size_t(sc.frame.h) * 3);
    frame_rgb24(sc.frame, sc.rgb.data(), false);
    if (k > 1) magnify(sc.frame.w, sc.frame.h, k);
    int w = sc.frame.w * k, h = sc.frame.h * k;
    if (sc.replaying) return;
    if (sc.playing) {
        write_played(path, line, "shot", 1, [&](const std::string& stem, const std::string& ext) {
            return png_write_new(stem, w, h, sc.rgb.data(), ext);
        });
        return;
    }
    if (!png_write_rgb(path.c_str(), w, h, sc.rgb.data())) std::exit(1);
}

// An addition's panel, the layer of that name in the latest frame, as shot
// writes the screen.
void layer_shot(const std::string& path, const std::string& name, int line, int k) {
    const PlatLayer* l = nullptr;
    for (int i = 0; i < sc.frame.nlayers; i++)
        if (sc.open && name == sc.frame.layers[i].name && sc.frame.layers[i].pix) l = &sc.frame.layers[i];
    if (!l) {
        format_out(stderr, "%s:%d: %s %s: the %s is not shown (not written)\n", sc.name.c_str(), line, name.c_str(),
                   ::quoted(path).c_str(), name.c_str());
        return;
    }
    sc.rgb.resize(size_t(l->w) * size_t(l->h) * 3);
    for (size_t i = 0; i < size_t(l->w) * size_t(l->h); i++) std::memcpy(&sc.rgb[i * 3], l->rgb[l->pix[i] % l->colours], 3);
    if (k > 1) magnify(l->w, l->h, k);
    int w = l->w * k, h = l->h * k;
    if (sc.replaying) return;
    if (sc.playing) {
        write_played(path, line, name.c_str(), 1, [&](const std::string& stem, const std::string& ext) {
            return png_write_new(stem, w, h, sc.rgb.data(), ext);
        });
        return;
    }
    if (!png_write_rgb(path.c_str(), w, h, sc.rgb.data())) std::exit(1);
}

// Played in a window, a wait without its time lasts this long a poll.
constexpr long POLL_MS = 10;

int64_t wait_ms(const ScriptCmd& c) { return c.b >= 0 ? c.b : int64_t(c.a) * POLL_MS; }

void read_wait(const ScriptCmd& c) {
    sc.wait_polls = c.a;
    sc.wait_time_ms = wait_ms(c);
    sc.pace_ms += sc.wait_time_ms;
}

// The sound the program would play over the next stretch of time.
void sound(int32_t n, const std::string& path) {
    if (sc.sound_heard || sc.replaying) return;
    sc.samples.resize(size_t(n));
    snd_fill(sc.samples.data(), n);
    if (!wav_write_mono16(path.c_str(), PLAT_SOUND_RATE, sc.samples.data(), sc.samples.size())) std::exit(1);
}

void data(const std::string& path, int line) {
    if (sc.replaying) return;
    if (sc.playing) {
        write_played(path, line, "data", 2,
                     [](const std::string& stem, const std::string& ext) { return data_write_new(stem, ext); });
        return;
    }
    if (!data_write(path.c_str())) std::exit(1);
}

void readout(const std::string& path, int line) {
    if (sc.replaying) return;
    if (sc.playing) {
        write_played(path, line, "readout", 1,
                     [](const std::string& stem, const std::string& ext) { return readout_write_new(stem, ext); });
        return;
    }
    if (!readout_write(path.c_str())) std::exit(1);
}

// The caption in the user's language, else one for any language, else the French one.
const std::string& chosen(const std::vector<ScriptSaid>& said, size_t from, size_t count, Lang lang) {
    char want = lang == LANG_FR ? 'f' : 'e';
    const ScriptSaid* best = &said[from];
    int rank = 3;
    for (size_t i = from; i < from + count; i++) {
        const ScriptSaid& s = said[i];
        int r = s.lang == want ? 0 : s.lang == 0 ? 1 : s.lang == 'f' ? 2 : 3;
        if (r < rank) {
            rank = r;
            best = &s;
        }
    }
    return best->text;
}

// The intents under way go on: true while they do. One the program's
// state did not allow is said, and the script goes on.
bool intents_poll(int flags) {
    bool busy = intent_poll(sc.doing, flags, *sc.in);
    if (!sc.doing.refused.empty()) {
        format_out(stderr, "%s:%d: not done: %s\n", sc.name.c_str(), sc.intent_line, sc.doing.refused.c_str());
        sc.doing.refused.clear();
    }
    return busy;
}

void begin_intents(const ScriptCmd& c) {
    sc.doing.queue.assign(sc.intents.begin() + c.a, sc.intents.begin() + c.a + c.b);
    sc.intent_line = c.c;
}

// Carries out one command; true if it gave a key.
bool apply(const ScriptCmd& c) {
    if (c.op == CMD_WAIT) {
        read_wait(c);
        return false;
    }
    if (c.op != CMD_SHOT && c.op != CMD_LAYER_SHOT && c.op != CMD_SOUND && c.op != CMD_DATA && c.op != CMD_READOUT)
        sc.pace_ms = 0;
    switch (c.op) {
    case CMD_MOVE: sc.in->pointer(int(c.a), int(c.b)); return false;
    case CMD_PRESS: sc.in->button(int(c.a), true); return false;
    case CMD_RELEASE: sc.in->button(int(c.a), false); return false;
    case CMD_KEY: sc.in->key(int(c.a)); return true;
    case CMD_TYPE:
        for (char ch : sc.texts[size_t(c.a)]) sc.in->key((unsigned char)ch);
        return true;
    case CMD_WAIT: return false;
    case CMD_SHOT: shot(sc.texts[size_t(c.a)], int(c.b), int(c.c)); return false;
    case CMD_LAYER_SHOT: layer_shot(sc.texts[size_t(c.a)], sc.texts[size_t(c.a) + 1], int(c.b), int(c.c)); return false;
    case CMD_SOUND: sound(c.a, sc.texts[size_t(c.b)]); return false;
    case CMD_EXTRA: sc.in->command(int(c.c), int(c.a), int(c.b)); return false;
    case CMD_DATA: data(sc.texts[size_t(c.a)], int(c.b)); return false;
    case CMD_READOUT: readout(sc.texts[size_t(c.a)], int(c.b)); return false;
    case CMD_CAPTION:
        if (sc.playing) sc.cue.caption = chosen(sc.captions, size_t(c.a), size_t(c.b), sc.lang);
        return false;
    case CMD_INTENT: begin_intents(c); return false;
    case CMD_PAUSE:
        if (sc.playing) {
            sc.cue.pause++;
            sc.cue.paused = true;
        }
        return false;
    }
    return false;
}

bool s_pointer() {
    if (sc.no_mouse) std::fputs("sinostra: no pointing device (the script says 'mouse none')\n", stderr);
    return !sc.no_mouse;
}

bool s_open(int, int) {
    sc.open = true;
    return true;
}

void s_close() { sc.open = false; }

void s_present(const PlatFrame& f) { sc.frame = f; }

void run(int flags) {
    size_t n = sc.cmds.size();
    // An intent under way holds the commands after it back.
    if (intents_poll(flags)) return;
    if (flags & PLAT_WANT_KEY) {
        // Only a key lets the program go on: run on through the waits.
        sc.wait_left = 0;
        while (sc.pc < n) {
            const ScriptCmd& c = sc.cmds[sc.pc++];
            // Played, a caption comes at its own time, not with the key after it.
            if (apply(c) || sc.cue.paused || (sc.playing && c.op == CMD_CAPTION)) return;
            if (c.op == CMD_INTENT && intents_poll(flags)) return;
        }
        sc.in->quit();
        return;
    }
    if (sc.wait_left > 0) {
        sc.wait_left--;
        return;
    }
    if (sc.pc == n) {
        sc.in->quit();
        return;
    }
    while (sc.pc < n) {
        const ScriptCmd& c = sc.cmds[sc.pc++];
        if (c.op == CMD_WAIT) {
            read_wait(c);
            sc.wait_left = c.a;
            return;
        }
        apply(c);
        if (sc.cue.paused) return;
        if (c.op == CMD_INTENT && intents_poll(flags)) return;
    }
}

void s_poll(int flags) {
    run(flags);
    if (sc.signalled) sc.in->quit();
}

void s_warp(int, int) {}

uint64_t s_clock() { return sc.clock; }

void s_sleep_until(uint64_t us) {
    if (us > sc.clock) sc.clock = us;
}

// The sound is played into files by the 'sound' command.
bool s_sound(bool) { return true; }

int s_end() { return 0; }

void c_sound_heard() { sc.sound_heard = true; }

void c_play(Lang lang, const std::string& folder) {
    sc.playing = true;
    sc.lang = lang;
    sc.folder = folder;
}

bool c_cued() { return sc.cue.pauses > 0 || !sc.captions.empty(); }

void c_go_on() { sc.cue.paused = false; }

void c_replaying(bool on) { sc.replaying = on; }

void c_restart() {
    sc.pc = 0;
    sc.wait_left = sc.wait_polls = 0;
    sc.wait_time_ms = sc.pace_ms = 0;
    sc.open = false;
    sc.cue = PlatCue{};
    sc.cue.pauses = sc.pauses;
    if (sc.speed >= 0) ev_speed(sc.speed);
}

int64_t c_pace_ms(int flags, bool& input) {
    size_t n = sc.cmds.size();
    input = true;
    // An intent gives its input as the program takes it.
    if (!sc.doing.queue.empty()) return 0;
    if (flags & PLAT_WANT_KEY) {
        int64_t ms = sc.pace_ms;
        for (size_t i = sc.pc; i < n; i++) {
            const ScriptCmd& c = sc.cmds[i];
            if (c.op == CMD_KEY || c.op == CMD_TYPE || c.op == CMD_CAPTION || c.op == CMD_PAUSE || c.op == CMD_INTENT)
                return ms;
            if (c.op == CMD_WAIT) ms += wait_ms(c);
        }
        return ms;
    }
    if (sc.wait_left > 0) {
        // The polls of a wait come evenly over its time, so that a long
        // one sleeps as it goes.
        input = false;
        int64_t done = sc.wait_polls - sc.wait_left + 1;
        return sc.pace_ms - sc.wait_time_ms + sc.wait_time_ms * done / (int64_t(sc.wait_polls) + 1);
    }
    if (sc.pc < n && sc.cmds[sc.pc].op == CMD_WAIT) {
        input = false;
        return -1;
    }
    return sc.pace_ms;
}

constexpr PlatScript CUES = {c_play, c_sound_heard, c_cued, &sc.cue, c_pace_ms, c_go_on, c_restart, c_replaying};

constexpr Platform SCRIPT = {s_pointer, s_open, s_close, s_present, s_poll, s_warp, s_clock, s_sleep_until, s_sound,
                             s_end, &CUES};

// A script read whole: where it stands counts its pauses.
bool read_whole() {
    sc.cue.pauses = sc.pauses;
    return true;
}

const Platform* taken(const char* name, const PlatSink& in) {
    sc.name = name;
    sc.in = &in;
    if (sc.speed >= 0) ev_speed(sc.speed);
    return &SCRIPT;
}

void end_program(int) { sc.signalled = 1; }

}  // namespace

void script_quit_on_signals() {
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

const PlatCue& script_cue() { return sc.cue; }

std::string script_title(Lang lang) {
    return sc.titles.empty() ? "" : chosen(sc.titles, 0, sc.titles.size(), lang);
}

bool script_parse(const std::string& text, int& bad_line, std::string& message) {
    sc = Script{};
    ScriptReader r(sc);
    if (script_feed(r, text.data(), text.size()) && script_finish(r)) return read_whole();
    bad_line = r.number;
    message = r.message;
    sc = Script{};
    return false;
}

const Platform* script_from_text(const char* name, const std::string& text, const PlatSink& in) {
    int line = 0;
    std::string message;
    if (script_parse(text, line, message)) return taken(name, in);
    format_out(stderr, "%s:%d: %s\n", name, line, message.c_str());
    return nullptr;
}

namespace {

// Reads the file into r, whole, piece by piece: false when it cannot be
// read (said on stderr) or at the first error the reader stops at.
bool read_file(const char* path, ScriptReader& r, bool& readable) {
    readable = false;
    FILE* f = file_open(path, "rb");
    if (!f) {
        format_out(stderr, "sinostra: cannot read script %s: %s\n", path, std::strerror(errno));
        return false;
    }
    char buf[65536];
    bool good = true;
    size_t n;
    while (good && (n = std::fread(buf, 1, sizeof buf, f)) > 0) good = script_feed(r, buf, n);
    int err = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (good && err) {
        // A folder, a device that refuses reads: not an empty script.
        format_out(stderr, "sinostra: cannot read script %s: %s\n", path, std::strerror(err));
        return false;
    }
    readable = true;
    return good && script_finish(r);
}

// A pause's caption in one language, and how it fits the band.
std::string said_at_pause(const ScriptCmd* caption, Lang lang, bool fr) {
    if (!caption) return fr ? "(pas de légende)" : "(no caption)";
    const std::string& text = chosen(sc.captions, size_t(caption->a), size_t(caption->b), lang);
    std::string message;
    std::string lines = std::to_string(band_wrap(text, message).size());
    std::string note = fr ? " (" + lines + " des " + std::to_string(BAND_CAPTION_LINES) + " lignes du bandeau"
                          : " (" + lines + " of the band's " + std::to_string(BAND_CAPTION_LINES) + " lines";
    bool own = false;
    for (int i = caption->a; i < caption->a + caption->b; i++) {
        char said = sc.captions[size_t(i)].lang;
        own = own || said == 0 || said == (lang == LANG_FR ? 'f' : 'e');
    }
    if (!own) note += lang == LANG_FR ? (fr ? " ; aucune en français" : "; none in French")
                                      : (fr ? " ; aucune en anglais" : "; none in English");
    return "\"" + text + "\"" + note + ")";
}

}  // namespace

int script_check(const char* path) {
    sc = Script{};
    ScriptReader r(sc);
    r.keep_going = true;
    bool readable = false;
    bool whole = read_file(path, r, readable);
    if (!readable) return 2;
    std::vector<std::pair<int, std::string>> out = r.errors;
    bool fr = user_language() == LANG_FR;  // the check's own words; the reader's messages are English
    if (!whole) out.push_back({r.number, r.message + (fr ? " (lu jusque-là)" : " (not read further)")});
    size_t bad = out.size();
    const ScriptCmd* caption = nullptr;
    int pause = 0;
    for (const ScriptCmd& c : sc.cmds) {
        if (c.op == CMD_CAPTION) caption = &c;
        if (c.op != CMD_PAUSE) continue;
        out.push_back({c.c, "pause " + std::to_string(++pause) + (fr ? " sur " : " of ") + std::to_string(sc.pauses) +
                                "\n  fr " + said_at_pause(caption, LANG_FR, fr) + "\n  en " +
                                said_at_pause(caption, LANG_EN, fr)});
    }
    // The reader's errors and the pauses come each in the order of their
    // lines: merged by line.
    std::vector<std::pair<int, std::string>> by_line;
    std::merge(out.begin(), out.begin() + long(bad), out.begin() + long(bad), out.end(), std::back_inserter(by_line),
               [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, text] : by_line) format_out(stdout, "%s:%d: %s\n", path, line, text.c_str());
    std::string fr_title = script_title(LANG_FR), en_title = script_title(LANG_EN);
    std::string title = fr_title.empty() ? (fr ? "sans titre" : "no title")
                                         : (fr ? "titre \"" : "title \"") + fr_title + "\" / \"" + en_title + "\"";
    const char* plural_p = sc.pauses == 1 ? "" : "s";
    const char* plural_e = bad == 1 ? "" : "s";
    if (fr)
        format_out(stdout, "%s : %s ; %s ; %d pause%s ; %zu erreur%s\n", path, bad ? "À CORRIGER" : "bonne", title.c_str(),
                   sc.pauses, plural_p, bad, plural_e);
    else
        format_out(stdout, "%s: %s; %s; %d pause%s; %zu error%s\n", path, bad ? "BROKEN" : "good", title.c_str(), sc.pauses,
                   plural_p, bad, plural_e);
    sc = Script{};
    return bad ? 2 : 0;
}

const Platform* script_platform(const char* path, const PlatSink& in) {
    sc = Script{};
    ScriptReader r(sc);
    bool readable = false;
    bool whole = read_file(path, r, readable);
    if (!readable) {
        sc = Script{};
        return nullptr;
    }
    if (whole && read_whole()) {
        file_keep(path, "it is the script being run (left as it is)");
        return taken(path, in);
    }
    format_out(stderr, "%s:%d: %s\n", path, r.number, r.message.c_str());
    sc = Script{};
    return nullptr;
}
