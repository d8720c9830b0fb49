// Script commands, one a line ('#' starts a comment):
//   mouse none            (first command only) no pointing device
//   speed N               (before any input) the continuous run's pace the
//                         script was made at, unless --speed gives one
//   move X Y              the hand's pointer to (X, Y), screen pixels
//   press B / release B   B is left, middle or right
//   key N...              key codes 0..255, given together
//   type TEXT             each character of TEXT as a key
//   wait N [Tms]          the next N polls see the input unchanged; T is
//                         how long they took when recorded
//   shot FILE [SCALE]     the visible screen as an RGB PNG, without the cursor,
//                         each pixel SCALE x SCALE (1 to 10)
//   sound SECONDS FILE    the next SECONDS of the sound as a WAV (silence while it is off)
//   measure on|off|mark|unmark|COLUMN   the measuring cursor
//   data FILE             the plot's data as CSV, with its companion file
//   readout FILE          the measure's readout as text (empty while it is off)
//   caption [fr|en] TEXT  played, the line the caption band shows from now on;
//                         captions side by side are one, in their languages
//   pause                 played, waits for the user's key or click
//   title [fr|en] TEXT    the lesson's name, for the list of lessons
// A script run without a window passes over captions, pauses and titles.
// At each poll the commands up to the next wait are carried out; a poll with
// nothing left ends the program as closing its window would. Played as a
// demonstration (a file someone may have sent), shot, data and readout take a plain file
// name only and write a new file in the pictures' folder.
#include "platform/script/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "caption/band.h"
#include "control/options.h"
#include "gfx/cursor.h"
#include "measure/measure.h"
#include "platform/data_write.h"
#include "platform/file_write.h"
#include "platform/png_write.h"
#include "platform/wav_write.h"

namespace {

constexpr size_t SCRIPT_MAX = 16u << 20;  // bytes in a script: enough for hours of input
constexpr size_t LINE_BYTES = 4096;       // bytes in a line (LINE_MAX is a macro of some C libraries)
const char BOM[] = "\xEF\xBB\xBF";        // an editor's UTF-8 mark, invisible on a terminal

constexpr double SOUND_MAX_S = 600;       // ten minutes of sound is 55 MB
constexpr int SHOT_SCALE_MAX = 10;        // 6400x4800 pixels: a page printed at 600 dpi

enum Op { MOVE, PRESS, RELEASE, KEY, TYPE, WAIT, SHOT, SOUND, MEASURE, DATA, READOUT, CAPTION, PAUSE };

struct Cmd {
    Op op;
    int32_t a, b, c;              // coordinates, button, key code, count and milliseconds (-1: none),
                                  // samples, or the measure's op and column; the text of type, shot,
                                  // sound, data or readout, and their line; the shot's scale; the
                                  // first of a caption's languages and how many
};

// A caption or a title in one language: 'f', 'e', or 0 for any.
struct Said {
    char lang;
    std::string text;
};

struct Script {
    std::vector<Cmd> cmds;
    std::vector<std::string> texts;  // keys of type, files of shot and sound
    size_t pc;                    // next command
    long wait_left;               // polls still to pass unchanged
    long wait_polls;              // of the wait read last,
    int64_t wait_time_ms;         // which lasted this long
    int64_t pace_ms;              // recorded time of the waits read since the last input
    int32_t speed = -1;           // the pace of a run the script was made at, or -1
    bool no_mouse;
    bool open;
    PlatFrame frame;              // the latest picture presented
    uint64_t clock;               // time as the script sees it: it never sleeps
    std::vector<uint8_t> rgb;     // scratch for shots
    std::vector<int16_t> samples; // scratch for sounds
    bool sound_heard;             // played in a window, which plays the sound itself
    std::vector<Said> captions;   // each caption command's languages, side by side
    std::vector<Said> titles;
    bool captioning;              // the last line read was a caption
    bool playing;                 // played in a window: pauses stop, captions show, and
                                  // its files are new ones,
    std::string folder;           // in this folder
    std::string name;             // the script's file, for messages
    bool french;                  // captions shown in French, else in English
    BandState band;
    const PlatSink* in;           // where its input goes
    volatile std::sig_atomic_t signalled;  // a signal asked the program to end
};
Script sc;

bool number(const std::string& w, long lo, long hi, int32_t& out) {
    long v = 0;
    if (!whole_number(w, lo, hi, v)) return false;
    out = int32_t(v);
    return true;
}

// Seconds as digits with a decimal point or not; a whole number of samples.
bool seconds(const std::string& w, int32_t& samples) {
    if (w.empty() || w.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    if (*end || !(v > 0 && v <= SOUND_MAX_S)) return false;
    samples = std::max(int32_t(1), int32_t(std::lround(v * PLAT_SOUND_RATE)));
    return true;
}

int button_number(const std::string& w) {
    if (w == "left") return 0;
    if (w == "right") return 1;
    if (w == "middle") return 2;
    return -1;
}

// UTF-8 to key codes; characters beyond 255 have no key.
bool decode_keys(const std::string& in, std::string& out) {
    for (size_t i = 0; i < in.size();) {
        unsigned char c = (unsigned char)in[i];
        unsigned cp;
        size_t n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c & 0xE0) == 0xC0 && i + 1 < in.size() && ((unsigned char)in[i + 1] & 0xC0) == 0x80) {
            cp = ((c & 0x1Fu) << 6) | ((unsigned char)in[i + 1] & 0x3Fu);
            n = 2;
        } else return false;
        if (cp > 255 || (n == 2 && cp < 0x80)) return false;
        out += char(cp);
        i += n;
    }
    return true;
}

// Several codes are one command: the keys of one moment.
bool parse_keys(const std::vector<std::string>& args, Cmd& c, Script& s) {
    if (args.empty()) return false;
    std::string keys;
    for (const std::string& w : args) {
        if (!number(w, 0, 255, c.a)) return false;
        keys += char(c.a);
    }
    c.op = KEY;
    if (keys.size() == 1) return true;
    c.op = TYPE;
    c.a = int32_t(s.texts.size());
    s.texts.push_back(keys);
    return true;
}

bool parse_wait(const std::vector<std::string>& args, Cmd& c) {
    if (args.empty() || args.size() > 2 || !number(args[0], 0, 1000000000L, c.a)) return false;
    c.b = -1;
    if (args.size() == 2) {
        const std::string& t = args[1];
        if (t.size() < 3 || t.compare(t.size() - 2, 2, "ms") || !number(t.substr(0, t.size() - 2), 0, 1000000000L, c.b))
            return false;
    }
    c.op = WAIT;
    return true;
}

// "[fr|en] TEXT" after a caption's or a title's verb: empty message when it is good.
std::string parse_said(const std::string& line, const std::string& verb, std::vector<Said>& into, size_t from) {
    size_t at = line.find_first_not_of(" \t", verb.size());
    std::string text = at == std::string::npos ? "" : line.substr(at);
    char lang = 0;
    size_t word = text.find_first_of(" \t");
    std::string first = text.substr(0, word);
    if ((first == "fr" || first == "en") && word != std::string::npos) {
        lang = first[0] == 'f' ? 'f' : 'e';
        text.erase(0, text.find_first_not_of(" \t", word));
    }
    if (text.empty() || text == "fr" || text == "en") return "expected '" + verb + " TEXT' or '" + verb + " fr|en TEXT'";
    std::string message;
    band_wrap(text, message);
    if (!message.empty()) return message;
    for (size_t i = from; i < into.size(); i++)
        if (into[i].lang == lang)
            return lang ? "two " + verb + "s in " + first + " side by side" : "two " + verb + "s side by side in no language";
    into.push_back({lang, text});
    return "";
}

// One line: empty message when it is good.
std::string parse_line(std::string line, bool first, int line_number, Script& s) {
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    line.erase(0, start);
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        size_t end = line.find_first_of(" \t", at);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(" \t", end);
        if (at == std::string::npos) break;
    }
    const std::string& verb = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    auto want = [&](size_t n) { return args.size() == n; };
    Cmd c{};
    bool captioning = s.captioning;
    s.captioning = false;
    if (verb == "caption") {
        bool joined = captioning && !s.cmds.empty() && s.cmds.back().op == CAPTION;
        size_t from = joined ? size_t(s.cmds.back().a) : s.captions.size();
        std::string message = parse_said(line, verb, s.captions, from);
        if (!message.empty()) return message;
        s.captioning = true;
        if (joined) {
            s.cmds.back().b++;
            return "";
        }
        c = {CAPTION, int32_t(from), 1, 0};
    } else if (verb == "title") {
        return parse_said(line, verb, s.titles, 0);
    } else if (verb == "pause") {
        if (!want(0)) return "expected 'pause' alone";
        c.op = PAUSE;
        s.band.pauses++;
    } else if (verb == "mouse") {
        if (!want(1) || args[0] != "none") return "expected 'mouse none'";
        if (!first) return "'mouse none' must be the first command";
        s.no_mouse = true;
        return "";
    } else if (verb == "speed") {
        if (!want(1) || !number(args[0], 0, 100000, c.a)) return "expected 'speed N' with N from 0 to 100000";
        if (!s.cmds.empty() || s.speed >= 0) return "'speed' comes once, before the script's input";
        s.speed = c.a;
        return "";
    } else if (verb == "move") {
        if (!want(2) || !number(args[0], -32768, 32767, c.a) || !number(args[1], -32768, 32767, c.b))
            return "expected 'move X Y' with X and Y whole numbers from -32768 to 32767";
        c.op = MOVE;
    } else if (verb == "press" || verb == "release") {
        if (!want(1) || button_number(args[0]) < 0) return "expected '" + verb + " left|middle|right'";
        c.op = verb == "press" ? PRESS : RELEASE;
        c.a = button_number(args[0]);
    } else if (verb == "key") {
        if (!parse_keys(args, c, s)) return "expected 'key N...' with each N from 0 to 255";
    } else if (verb == "type") {
        size_t at = line.find_first_of(" \t");
        std::string text = at == std::string::npos ? "" : line.substr(at + 1);
        if (text.empty()) return "expected 'type TEXT'";
        std::string keys;
        if (!decode_keys(text, keys)) return "'type' takes characters with codes up to 255 only";
        c.op = TYPE;
        c.a = int32_t(s.texts.size());
        s.texts.push_back(keys);
    } else if (verb == "wait") {
        if (!parse_wait(args, c)) return "expected 'wait N' or 'wait N Tms' with N and T from 0 to 1000000000";
    } else if (verb == "shot") {
        if (args.empty()) return "expected 'shot FILE' or 'shot FILE SCALE'";
        c.op = SHOT;
        c.a = int32_t(s.texts.size());
        c.b = line_number;
        std::string file = line.substr(line.find_first_not_of(" \t", verb.size()));
        c.c = 1;
        // A last word of digits is the scale.
        if (args.size() > 1 && args.back().find_first_not_of("0123456789") == std::string::npos) {
            if (!number(args.back(), 1, SHOT_SCALE_MAX, c.c)) return "a shot's SCALE is a whole number from 1 to 10";
            file = file.substr(0, file.find_last_not_of(" \t", file.size() - args.back().size() - 1) + 1);
        }
        s.texts.push_back(file);
    } else if (verb == "measure") {
        if (!want(1)) return "expected 'measure on|off|mark|unmark|COLUMN'";
        c.op = MEASURE;
        c.a = MEASURE_AT;
        for (int i = MEASURE_OFF; i <= MEASURE_UNMARK; i++)
            if (args[0] == MEASURE_WORDS[i]) c.a = i;
        if (c.a == MEASURE_AT && !number(args[0], 0, 399, c.b))
            return "expected 'measure on|off|mark|unmark|COLUMN' with COLUMN from 0 to 399";
    } else if (verb == "data" || verb == "readout") {
        if (args.empty()) return "expected '" + verb + " FILE'";
        c.op = verb == "data" ? DATA : READOUT;
        c.a = int32_t(s.texts.size());
        c.b = line_number;
        s.texts.push_back(line.substr(line.find_first_not_of(" \t", verb.size())));
    } else if (verb == "sound") {
        if (args.size() < 2 || !seconds(args[0], c.a))
            return "expected 'sound SECONDS FILE' with SECONDS above 0 and up to 600";
        c.op = SOUND;
        c.b = int32_t(s.texts.size());
        size_t at = line.find_first_not_of(" \t", line.find_first_of(" \t", line.find_first_not_of(" \t", verb.size())));
        s.texts.push_back(line.substr(at));
    } else if (verb.compare(0, 3, BOM) == 0) {
        return "a UTF-8 byte order mark inside the script";
    } else {
        return "unknown command '" + quoted(verb) + "'";
    }
    s.cmds.push_back(c);
    return "";
}

// Reads a script piece by piece, one line at a time, up to the first error.
struct Reader {
    std::string line;             // the line read so far
    int number = 1;
    size_t bytes = 0;
    bool first = true;            // no command yet
    std::string message;          // the first error, empty while all is good
};

bool end_line(Reader& r) {
    if (r.number == 1 && r.line.compare(0, 3, BOM) == 0) r.line.erase(0, 3);
    size_t before = sc.cmds.size();
    bool was_no_mouse = sc.no_mouse;
    r.message = parse_line(r.line, r.first, r.number, sc);
    if (!r.message.empty()) return false;
    if (sc.cmds.size() != before || sc.no_mouse != was_no_mouse) r.first = false;
    r.line.clear();
    return true;
}

bool feed(Reader& r, const char* p, size_t n) {
    if (n > SCRIPT_MAX - r.bytes) {
        r.message = "longer than " + std::to_string(SCRIPT_MAX >> 20) + " MiB: a script must be shorter";
        return false;
    }
    r.bytes += n;
    for (const char* end = p + n; p < end;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        size_t take = size_t((nl ? nl : end) - p);
        if (std::memchr(p, '\0', take)) {
            r.message = "a NUL byte: a script is text";
            return false;
        }
        if (r.line.size() + take > LINE_BYTES) {
            r.message = "a line longer than " + std::to_string(LINE_BYTES) + " bytes";
            return false;
        }
        r.line.append(p, take);
        p += take;
        if (!nl) break;
        if (!end_line(r)) return false;
        r.number++;
        p++;
    }
    return true;
}

bool finish(Reader& r) { return r.line.empty() || end_line(r); }

// A name with no folder in it, on any system.
bool plain(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

// Played, a file is written only under a plain name, into the pictures'
// folder, as a new file: a name that is taken gets "-2", "-3"... before its
// extension. A failure is said and playing goes on.
void write_played(const std::string& name, int line, const char* what,
                  const std::function<void(const std::string& stem, const std::string& ext)>& write) {
    if (!plain(name)) {
        std::fprintf(stderr, "%s:%d: %s %s: a played demonstration writes files under plain names only (not written)\n",
                     sc.name.c_str(), line, what, quoted(name).c_str());
        return;
    }
    size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos) dot = name.size();
    write(sc.folder + name.substr(0, dot), name.substr(dot));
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
        std::fprintf(stderr, "sinostra: shot %s: no picture on the screen\n", path.c_str());
        std::exit(1);
    }
    sc.rgb.resize(size_t(sc.frame.w) * size_t(sc.frame.h) * 3);
    frame_rgb24(sc.frame, sc.rgb.data(), false);
    if (k > 1) magnify(sc.frame.w, sc.frame.h, k);
    int w = sc.frame.w * k, h = sc.frame.h * k;
    if (sc.playing) {
        write_played(path, line, "shot", [&](const std::string& stem, const std::string& ext) {
            png_write_new(stem, w, h, sc.rgb.data(), ext);
        });
        return;
    }
    if (!png_write_rgb(path.c_str(), w, h, sc.rgb.data())) std::exit(1);
}

// Played in a window, a wait without its time lasts this long a poll.
constexpr long POLL_MS = 10;

int64_t wait_ms(const Cmd& c) { return c.b >= 0 ? c.b : int64_t(c.a) * POLL_MS; }

void read_wait(const Cmd& c) {
    sc.wait_polls = c.a;
    sc.wait_time_ms = wait_ms(c);
    sc.pace_ms += sc.wait_time_ms;
}

// The sound the program would play over the next stretch of time.
void sound(int32_t n, const std::string& path) {
    if (sc.sound_heard) return;
    sc.samples.resize(size_t(n));
    snd_fill(sc.samples.data(), n);
    if (!wav_write_mono16(path.c_str(), PLAT_SOUND_RATE, sc.samples.data(), sc.samples.size())) std::exit(1);
}

void data(const std::string& path, int line) {
    if (sc.playing) {
        write_played(path, line, "data", [](const std::string& stem, const std::string& ext) { data_write_new(stem, ext); });
        return;
    }
    if (!data_write(path.c_str())) std::exit(1);
}

void readout(const std::string& path, int line) {
    std::string text = measure_readout();
    FileBody body = [&](FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); };
    if (sc.playing) {
        write_played(path, line, "readout",
                     [&](const std::string& stem, const std::string& ext) { file_write_new(stem, ext, body); });
        return;
    }
    if (!file_write(path.c_str(), body)) std::exit(1);
}

// The caption in the user's language, else one for any language, else the French one.
const std::string& chosen(const std::vector<Said>& said, size_t from, size_t count, bool french) {
    char want = french ? 'f' : 'e';
    const Said* best = &said[from];
    int rank = 3;
    for (size_t i = from; i < from + count; i++) {
        const Said& s = said[i];
        int r = s.lang == want ? 0 : s.lang == 0 ? 1 : s.lang == 'f' ? 2 : 3;
        if (r < rank) {
            rank = r;
            best = &s;
        }
    }
    return best->text;
}

// Carries out one command; true if it gave a key.
bool apply(const Cmd& c) {
    if (c.op == WAIT) {
        read_wait(c);
        return false;
    }
    if (c.op != SHOT && c.op != SOUND && c.op != DATA && c.op != READOUT) sc.pace_ms = 0;
    switch (c.op) {
    case MOVE: sc.in->pointer(int(c.a), int(c.b)); return false;
    case PRESS: sc.in->button(int(c.a), true); return false;
    case RELEASE: sc.in->button(int(c.a), false); return false;
    case KEY: sc.in->key(int(c.a)); return true;
    case TYPE:
        for (char ch : sc.texts[size_t(c.a)]) sc.in->key((unsigned char)ch);
        return true;
    case WAIT: return false;
    case SHOT: shot(sc.texts[size_t(c.a)], int(c.b), int(c.c)); return false;
    case SOUND: sound(c.a, sc.texts[size_t(c.b)]); return false;
    case MEASURE: sc.in->measure(int(c.a), int(c.b)); return false;
    case DATA: data(sc.texts[size_t(c.a)], int(c.b)); return false;
    case READOUT: readout(sc.texts[size_t(c.a)], int(c.b)); return false;
    case CAPTION:
        if (sc.playing) sc.band.caption = chosen(sc.captions, size_t(c.a), size_t(c.b), sc.french);
        return false;
    case PAUSE:
        if (sc.playing) {
            sc.band.pause++;
            sc.band.paused = true;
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
    if (flags & PLAT_WANT_KEY) {
        // Only a key lets the program go on: run on through the waits.
        sc.wait_left = 0;
        while (sc.pc < n) {
            const Cmd& c = sc.cmds[sc.pc++];
            // Played, a caption comes at its own time, not with the key after it.
            if (apply(c) || sc.band.paused || (sc.playing && c.op == CAPTION)) return;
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
        const Cmd& c = sc.cmds[sc.pc++];
        if (c.op == WAIT) {
            read_wait(c);
            sc.wait_left = c.a;
            return;
        }
        apply(c);
        if (sc.band.paused) return;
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

constexpr Platform SCRIPT = {s_pointer, s_open, s_close, s_present, s_poll, s_warp, s_clock, s_sleep_until, s_sound,
                             s_end};

// A script read whole: the program takes its speed.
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

void script_sound_heard() { sc.sound_heard = true; }

void script_play(bool french, const std::string& folder) {
    sc.playing = true;
    sc.french = french;
    sc.folder = folder;
}

const BandState& script_band() { return sc.band; }

bool script_has_band() { return sc.band.pauses > 0 || !sc.captions.empty(); }

void script_go_on() { sc.band.paused = false; }

std::string script_title(bool french) {
    return sc.titles.empty() ? "" : chosen(sc.titles, 0, sc.titles.size(), french);
}

int64_t script_pace_ms(int flags, bool& input) {
    size_t n = sc.cmds.size();
    input = true;
    if (flags & PLAT_WANT_KEY) {
        int64_t ms = sc.pace_ms;
        for (size_t i = sc.pc; i < n; i++) {
            const Cmd& c = sc.cmds[i];
            if (c.op == KEY || c.op == TYPE || c.op == CAPTION || c.op == PAUSE) return ms;
            if (c.op == WAIT) ms += wait_ms(c);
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
    if (sc.pc < n && sc.cmds[sc.pc].op == WAIT) {
        input = false;
        return -1;
    }
    return sc.pace_ms;
}

bool script_parse(const std::string& text, int& bad_line, std::string& message) {
    sc = Script{};
    Reader r;
    if (feed(r, text.data(), text.size()) && finish(r)) return true;
    bad_line = r.number;
    message = r.message;
    sc = Script{};
    return false;
}

const Platform* script_from_text(const char* name, const std::string& text, const PlatSink& in) {
    int line = 0;
    std::string message;
    if (script_parse(text, line, message)) return taken(name, in);
    std::fprintf(stderr, "%s:%d: %s\n", name, line, message.c_str());
    return nullptr;
}

const Platform* script_platform(const char* path, const PlatSink& in) {
    FILE* f = file_open(path, "rb");
    if (!f) {
        std::fprintf(stderr, "sinostra: cannot read script %s: %s\n", path, std::strerror(errno));
        return nullptr;
    }
    sc = Script{};
    Reader r;
    char buf[65536];
    bool good = true;
    size_t n;
    while (good && (n = std::fread(buf, 1, sizeof buf, f)) > 0) good = feed(r, buf, n);
    int err = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (good && err) {
        // A folder, a device that refuses reads: not an empty script.
        std::fprintf(stderr, "sinostra: cannot read script %s: %s\n", path, std::strerror(err));
        sc = Script{};
        return nullptr;
    }
    if (good && finish(r)) return taken(path, in);
    std::fprintf(stderr, "%s:%d: %s\n", path, r.number, r.message.c_str());
    sc = Script{};
    return nullptr;
}
