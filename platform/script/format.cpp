/*
 * Turns script text into commands and writes input back as lines the same grammar reads. Bytes
 * enter through script_feed in pieces of any size, gather in the reader's line and go at each
 * newline through end_line to parse_line, which appends to the ScriptText. script_finish must
 * follow the last piece, since a final line with no newline is still waiting. Long operands live
 * in side lists (texts, captions, intents), and a command holds indexes into them, so these lists
 * only grow while reading. The writers at the end have to stay within the ranges and word order
 * that parse_line accepts.
 */
#include "platform/script/format.h"

#include <algorithm>
#include <cstring>

#include "control/options.h"
#include "extras/commands.h"
#include "platform/caption/band.h"
#include "text/utf8.h"

namespace {

constexpr size_t SCRIPT_MAX = 16u << 20;  // bytes in a script: enough for hours of input
constexpr size_t LINE_BYTES = 4096;       // bytes in a line (LINE_MAX is a macro of some C libraries)
const char BOM[] = "\xEF\xBB\xBF";        // an editor's UTF-8 mark, invisible on a terminal

constexpr long SOUND_MAX_S = 600;         // ten minutes of sound is 55 MB
constexpr int SECONDS_DIGITS = 12;        // of a fraction of a second that count
constexpr int SHOT_SCALE_MAX = 10;        // 6400x4800 pixels: a page printed at 600 dpi

// out is written only on success. The cast is unchecked, so lo and hi must themselves fit in an
// int32_t.
bool number(const std::string& w, long lo, long hi, int32_t& out) {
    long v = 0;
    if (!whole_number(w, lo, hi, v)) return false;
    out = int32_t(v);
    return true;
}

// Seconds as digits with a decimal point or not; a whole number of samples,
// the nearest (a half up), at least one. Read as the decimal it is: the C
// library's reader of floating-point numbers would be most of the page's
// script reader.
bool seconds(const std::string& w, int32_t& samples) {
    size_t point = w.find('.');
    std::string whole = w.substr(0, point);
    std::string part = point == std::string::npos ? "" : w.substr(point + 1);
    // Either side of the point may be missing: ".5" and "5." are good, "." alone is not.
    if (whole.empty() && part.empty()) return false;
    long s = 0;
    if (!whole.empty() && !whole_number(whole, 0, SOUND_MAX_S, s)) return false;
    // The fraction in units of 1e-12 s, far under a sample; later digits cannot count.
    int64_t frac = 0, unit = 1;
    // Digits past the twelfth add nothing but are still checked, so a stray letter far along is
    // refused too.
    for (size_t i = 0; i < part.size(); i++) {
        if (part[i] < '0' || part[i] > '9') return false;
        if (i < SECONDS_DIGITS) frac = frac * 10 + (part[i] - '0');
    }
    // One power of ten for each digit kept: ".25" gives frac 25 over unit 100.
    for (size_t i = std::min(part.size(), size_t(SECONDS_DIGITS)); i > 0; i--) unit *= 10;
    // Judged on the digits kept: a value whose first twelve decimals are zero counts as zero and
    // is refused.
    if ((s == 0 && frac == 0) || (s == SOUND_MAX_S && frac > 0)) return false;
    // Adding half a unit before dividing rounds to the nearest. At a rate of 1000, ".0015" is frac
    // 15 over unit 10000, so (15000 + 5000) / 10000 = 2 samples. frac stays under 1e12, which
    // leaves the product room in 64 bits for rates up to some nine million.
    int64_t n = int64_t(s) * PLAT_SOUND_RATE + (frac * PLAT_SOUND_RATE + unit / 2) / unit;
    samples = int32_t(std::max(int64_t(1), n));
    return true;
}

// The numbers must match the order of the names in script_button, or a recorded press would play
// back as another button. -1 marks any other word, and parse_line turns it into an error.
int button_number(const std::string& w) {
    if (w == "left") return 0;
    if (w == "right") return 1;
    if (w == "middle") return 2;
    return -1;
}

// UTF-8 to key codes; characters beyond 255 have no key.
bool decode_keys(const std::string& in, std::string& out) {
    // Decoded whole before any key is given out, so malformed UTF-8 adds nothing to out. Each
    // character becomes one byte, its code: U+00E9, two bytes in the script, is the single key
    // 233.
    std::u32string all;
    if (!utf8_decode(in, all)) return false;
    for (char32_t c : all) {
        if (c > 255) return false;
        out += char(c);
    }
    return true;
}

// Several codes are one command: the keys of one moment.
bool parse_keys(const std::vector<std::string>& args, ScriptCmd& c, ScriptText& s) {
    if (args.empty()) return false;
    std::string keys;
    for (const std::string& w : args) {
        // c.a serves as scratch here; with a single code it is left holding that key, as CMD_KEY
        // wants.
        if (!number(w, 0, 255, c.a)) return false;
        keys += char(c.a);
    }
    c.op = CMD_KEY;
    if (keys.size() == 1) return true;
    // "key 65" stays a CMD_KEY with a = 65, while "key 27 65" becomes a CMD_TYPE whose a is an
    // index into texts.
    c.op = CMD_TYPE;
    c.a = int32_t(s.texts.size());
    s.texts.push_back(keys);
    return true;
}

bool parse_wait(const std::vector<std::string>& args, ScriptCmd& c) {
    if (args.empty() || args.size() > 2 || !number(args[0], 0, SCRIPT_WAIT_MAX, c.a)) return false;
    // -1 says that no time was recorded, which differs from "0ms"; the player then works one out
    // from the number of polls.
    c.b = -1;
    if (args.size() == 2) {
        const std::string& t = args[1];
        // At least three characters means a digit's place before "ms", and keeps size() - 2 from
        // wrapping round. "250ms" is read as 250; "250 ms" makes a third word and is refused.
        if (t.size() < 3 || t.compare(t.size() - 2, 2, "ms") || !number(t.substr(0, t.size() - 2), 0, SCRIPT_WAIT_MAX, c.b))
            return false;
    }
    c.op = CMD_WAIT;
    return true;
}

// "[fr|en] TEXT" after a caption's or a title's verb: empty message when it is good.
std::string parse_said(const std::string& line, const std::string& verb, std::vector<ScriptSaid>& into, size_t from) {
    // The text is cut from the line rather than rebuilt from words, so runs of blanks inside it
    // survive.
    size_t at = line.find_first_not_of(" \t", verb.size());
    std::string text = at == std::string::npos ? "" : line.substr(at);
    char lang = 0;
    size_t word = text.find_first_of(" \t");
    std::string first = text.substr(0, word);
    // A language counts only with something after it; "french toast" keeps its first word as text.
    if ((first == "fr" || first == "en") && word != std::string::npos) {
        lang = first[0] == 'f' ? 'f' : 'e';
        text.erase(0, text.find_first_not_of(" \t", word));
    }
    if (text.empty() || text == "fr" || text == "en") return "expected '" + verb + " TEXT' or '" + verb + " fr|en TEXT'";
    std::string message;
    // Called for its message alone: a text the band cannot take is refused while reading, not when
    // it is played.
    band_wrap(text, message);
    if (!message.empty()) return message;
    // from is where the group starts: the current run of captions, or 0 for titles, which are
    // unique over the whole script. No language counts as a language of its own, so a group has at
    // most three entries.
    for (size_t i = from; i < into.size(); i++)
        if (into[i].lang == lang)
            return lang ? "two " + verb + "s in " + first + " side by side" : "two " + verb + "s side by side in no language";
    into.push_back({lang, text});
    return "";
}

// The additions' command of that word, or null.
const ExtraCommand* scripted(const std::string& verb) {
    // Rows may have no word; the null test must come first, since comparing a std::string with a
    // null pointer is undefined.
    for (int i = 0; i < EXTRA_COMMAND_COUNT; i++)
        if (EXTRA_COMMANDS[i].word && verb == EXTRA_COMMANDS[i].word) return &EXTRA_COMMANDS[i];
    return nullptr;
}

// An addition's word that writes its layer as a PNG, or null.
const ExtraCommand* pictured(const std::string& verb) {
    for (int i = 0; i < EXTRA_COMMAND_COUNT; i++)
        if (EXTRA_COMMANDS[i].picture_word && verb == EXTRA_COMMANDS[i].picture_word) return &EXTRA_COMMANDS[i];
    return nullptr;
}

// A picture's FILE [SCALE]: the file is texts[c.a], the line c.b, the scale c.c.
std::string parse_picture(const std::string& line, const std::string& verb, const std::vector<std::string>& args,
                          int line_number, ScriptCmd& c, ScriptText& s) {
    if (args.empty()) return "expected '" + verb + " FILE' or '" + verb + " FILE SCALE'";
    c.a = int32_t(s.texts.size());
    c.b = line_number;
    // FILE runs to the end of the line and may hold blanks.
    std::string file = line.substr(line.find_first_not_of(" \t", verb.size()));
    c.c = 1;
    // A last word of digits is the scale.
    if (args.size() > 1 && args.back().find_first_not_of("0123456789") == std::string::npos) {
        // Digits out of range are an error, not part of the name: "shot plan 12" is refused. A
        // lone "shot 2" never comes here and writes a file named 2.
        if (!number(args.back(), 1, SHOT_SCALE_MAX, c.c)) return "a " + verb + "'s SCALE is a whole number from 1 to 10";
        // Drops the scale and the blanks before it. For "my fig 3" the search starts at index 6,
        // finds the g at 5 and keeps 6 characters, "my fig". This relies on parse_line having
        // trimmed the end of the line.
        file = file.substr(0, file.find_last_not_of(" \t", file.size() - args.back().size() - 1) + 1);
    }
    s.texts.push_back(file);
    return "";
}

// An addition's command: its words after the verb are one of its row's, or
// the number it takes alone. c.c is its id.
std::string parse_extra(const ExtraCommand& x, const std::vector<std::string>& args, ScriptCmd& c) {
    // Joined by single spaces, so that tabs or wide gaps still match a row's words.
    std::string joined;
    for (const std::string& a : args) {
        if (!joined.empty()) joined += ' ';
        joined += a;
    }
    int numbered = -1;
    c = {CMD_EXTRA, -1, 0, x.id};
    for (int i = 0; i < EXTRA_ARGS_MAX && x.args[i]; i++) {
        // "#" in a row stands for a number. It cannot clash with a typed word, because parse_line
        // has already cut the line at any '#'.
        bool number_here = std::string(x.args[i]) == "#";
        if (number_here) numbered = i;
        if (!number_here && joined == x.args[i]) c.a = i;
    }
    std::string expected = "expected '" + std::string(x.word) + " " + x.usage + "'";
    // An exact match of words wins over the number.
    if (c.a >= 0) return "";
    if (numbered < 0 || args.size() != 1) return expected;
    if (!number(args[0], x.lo, x.hi, c.b))
        return expected + " with " + x.number + " from " + std::to_string(x.lo) + " to " + std::to_string(x.hi);
    c.a = numbered;
    return "";
}

// One line: empty message when it is good.
std::string parse_line(std::string line, bool first, int line_number, ScriptText& s) {
    // Cut before anything else is looked at, so no TEXT or FILE can contain a '#'.
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    // Returns before captioning is touched: blank and comment lines between two captions do not
    // part them.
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
    ScriptCmd c{};
    bool captioning = s.captioning;
    // Cleared by every line with words and set again only by a good caption, so even a title,
    // which adds no command, ends a group.
    s.captioning = false;
    std::vector<Intent> intents;
    std::string wrong;
    // Tried before the verbs below, so a form it takes, such as "sound on", never reaches the
    // branch for the same verb.
    if (intent_words(words, intents, wrong)) {
        if (!wrong.empty()) return wrong;
        s.cmds.push_back({CMD_INTENT, int32_t(s.intents.size()), int32_t(intents.size()), line_number});
        s.intents.insert(s.intents.end(), intents.begin(), intents.end());
        return "";
    }
    if (verb == "caption") {
        // A caption that joins adds no command but lengthens the last one's run. "caption fr A"
        // then "caption en B" leave one command with a = 0 and b = 2, if they are the script's
        // first.
        bool joined = captioning && !s.cmds.empty() && s.cmds.back().op == CMD_CAPTION;
        size_t from = joined ? size_t(s.cmds.back().a) : s.captions.size();
        std::string message = parse_said(line, verb, s.captions, from);
        if (!message.empty()) return message;
        s.captioning = true;
        if (joined) {
            s.cmds.back().b++;
            return "";
        }
        c = {CMD_CAPTION, int32_t(from), 1, line_number};
    } else if (verb == "title") {
        return parse_said(line, verb, s.titles, 0);
    } else if (verb == "pause") {
        if (!want(0)) return "expected 'pause' alone";
        c.op = CMD_PAUSE;
        c.c = line_number;
        s.pauses++;
    } else if (verb == "mouse") {
        if (!want(1) || args[0] != "none") return "expected 'mouse none'";
        if (!first) return "'mouse none' must be the first command";
        s.no_mouse = true;
        return "";
    } else if (verb == "speed") {
        if (!want(1) || !number(args[0], 0, 100000, c.a)) return "expected 'speed N' with N from 0 to 100000";
        // Any command already stored, even a wait or a shot, makes this too late.
        if (!s.cmds.empty() || s.speed >= 0) return "'speed' comes once, before the script's input";
        s.speed = c.a;
        return "";
    } else if (verb == "move") {
        if (!want(2) || !number(args[0], -32768, 32767, c.a) || !number(args[1], -32768, 32767, c.b))
            return "expected 'move X Y' with X and Y whole numbers from -32768 to 32767";
        c.op = CMD_MOVE;
    } else if (verb == "press" || verb == "release") {
        if (!want(1) || button_number(args[0]) < 0) return "expected '" + verb + " left|middle|right'";
        c.op = verb == "press" ? CMD_PRESS : CMD_RELEASE;
        c.a = button_number(args[0]);
    } else if (verb == "key") {
        if (!parse_keys(args, c, s)) return "expected 'key N...' with each N from 0 to 255";
    } else if (verb == "type") {
        size_t at = line.find_first_of(" \t");
        // Just one blank is taken as the separator; further ones are keys to type.
        std::string text = at == std::string::npos ? "" : line.substr(at + 1);
        if (text.empty()) return "expected 'type TEXT'";
        std::string keys;
        if (!decode_keys(text, keys)) return "'type' takes characters with codes up to 255 only";
        c.op = CMD_TYPE;
        c.a = int32_t(s.texts.size());
        s.texts.push_back(keys);
    } else if (verb == "wait") {
        if (!parse_wait(args, c)) return "expected 'wait N' or 'wait N Tms' with N and T from 0 to 1000000000";
    } else if (verb == "shot") {
        std::string message = parse_picture(line, verb, args, line_number, c, s);
        if (!message.empty()) return message;
        c.op = CMD_SHOT;
    } else if (const ExtraCommand* p = pictured(verb)) {
        std::string message = parse_picture(line, verb, args, line_number, c, s);
        if (!message.empty()) return message;
        c.op = CMD_LAYER_SHOT;
        // Must directly follow the file pushed by parse_picture, as the player looks for the layer
        // at texts[a + 1].
        s.texts.push_back(p->layer);
    } else if (verb == "data" || verb == "readout") {
        if (args.empty()) return "expected '" + verb + " FILE'";
        c.op = verb == "data" ? CMD_DATA : CMD_READOUT;
        c.a = int32_t(s.texts.size());
        c.b = line_number;
        s.texts.push_back(line.substr(line.find_first_not_of(" \t", verb.size())));
    } else if (verb == "sound") {
        if (args.size() < 2 || !seconds(args[0], c.a))
            return "expected 'sound on|off', or 'sound SECONDS FILE' with SECONDS above 0 and up to 600";
        c.op = CMD_SOUND;
        c.b = int32_t(s.texts.size());
        // Steps to SECONDS, past it, then to FILE: in "sound 1.5 my take.wav" these are 6, 9 and
        // 10. The test for two arguments above guarantees that each search finds something.
        size_t at = line.find_first_not_of(" \t", line.find_first_of(" \t", line.find_first_not_of(" \t", verb.size())));
        s.texts.push_back(line.substr(at));
    } else if (const ExtraCommand* x = scripted(verb)) {
        std::string message = parse_extra(*x, args, c);
        if (!message.empty()) return message;
    } else if (verb.compare(0, 3, BOM) == 0) {
        return "a UTF-8 byte order mark inside the script";
    } else {
        return "unknown command '" + quoted(verb) + "'";
    }
    s.cmds.push_back(c);
    return "";
}

bool end_line(ScriptReader& r) {
    // Done before parsing, or the mark would become part of the first verb.
    if (r.number == 1 && r.line.compare(0, 3, BOM) == 0) r.line.erase(0, 3);
    size_t before = r.out.cmds.size();
    bool was_no_mouse = r.out.no_mouse;
    r.message = parse_line(r.line, r.first, r.number, r.out);
    // A noted error clears message, so the reading goes on as if the line were blank.
    if (!r.message.empty() && r.keep_going) {
        r.errors.push_back({r.number, r.message});
        r.message.clear();
    }
    if (!r.message.empty()) return false;
    // Only a stored command or "mouse none" itself ends the first place; "speed", titles and blank
    // lines may come before "mouse none".
    if (r.out.cmds.size() != before || r.out.no_mouse != was_no_mouse) r.first = false;
    r.line.clear();
    return true;
}

}  // namespace

bool script_feed(ScriptReader& r, const char* p, size_t n) {
    // bytes never passes SCRIPT_MAX, so the subtraction cannot wrap, whereas bytes + n could for a
    // huge n. This error and the two below stop the reading even with keep_going.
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
        // Checked before appending, which bounds the memory a file without newlines can take. The
        // count includes comments and a carriage return, but not the newline.
        if (r.line.size() + take > LINE_BYTES) {
            r.message = "a line longer than " + std::to_string(LINE_BYTES) + " bytes";
            return false;
        }
        r.line.append(p, take);
        p += take;
        // The piece ended inside a line; what there is of it waits in r.line for the next call.
        if (!nl) break;
        if (!end_line(r)) return false;
        // Counted only after the line is accepted, so that on failure number is still the bad
        // line's.
        r.number++;
        p++;
    }
    return true;
}

bool script_finish(ScriptReader& r) { return r.line.empty() || end_line(r); }
// Keys that `type` gives back as they stand: printable ASCII, no comment
// sign, no space at either end (the reader would drop or join it).
bool script_typable(const std::string& keys) {
    if (keys.empty()) return false;
    // Bytes above 127 are refused whether char is signed (below ' ') or not (above '~').
    for (char c : keys)
        if (c < ' ' || c > '~' || c == '#') return false;
    return keys.front() != ' ' && keys.back() != ' ';
}

std::string script_keys(const std::string& keys) {
    if (script_typable(keys)) return "type " + keys + "\n";
    std::string line = "key";
    // Without the cast, byte 233 could be written as -23, which parse_keys refuses.
    for (char c : keys) line += " " + std::to_string((unsigned char)c);
    return line + "\n";
}

std::string script_move(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

std::string script_button(int button, bool down) {
    // button indexes this directly and must be 0, 1 or 2.
    const char* names[] = {"left", "right", "middle"};
    return std::string(down ? "press " : "release ") + names[button] + "\n";
}


// Both values must lie from 0 to SCRIPT_WAIT_MAX for parse_wait to take the line back.
std::string script_wait(long polls, long ms) {
    return "wait " + std::to_string(polls) + " " + std::to_string(ms) + "ms\n";
}

// To be read back, this line has to come once, ahead of any input, with steps from 0 to 100000.
std::string script_speed(int steps) { return "speed " + std::to_string(steps) + "\n"; }
