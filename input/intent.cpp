/*
 * Carries out queued commands by feeding the program the keys, clicks and extra commands a user
 * would give, a stage at a time from poll to poll. intent_words and setup_parse turn text into
 * Intent records and intent_push queues them. The layer's poll then hands the queue to
 * intent_poll, which reads the program's state with describe and lets advance move the front
 * intent on until it is done or refused. Queue and stage live in one static layer, which
 * intent_layer replaces, so it has to run before intent_push. setup_now goes the other way,
 * writing the current state in the syntax setup_parse reads.
 */
#include "input/intent.h"

#include "control/options.h"
#include "describe/describe.h"
#include "extras/commands.h"
#include "extras/extras.h"
#include "model/history.h"
#include "screen/geometry.h"

// The index is an intent's line: 0 to 2 amplitudes, 3 to 5 periods, 6 to 8 phases. intent_range
// and setup_now rely on these groups of three, and PANEL_REGIONS is indexed by the same number.
const char* const INTENT_PARAMETERS[9] = {"A1", "A2", "A3", "T1", "T2", "T3", "P1", "P2", "P3"};

namespace {

constexpr int VIEW_KEY = ' ';             // any key switches the view
constexpr int STEPS_MAX = 1000000;        // steps or a run's length in one command
// The index is the intent's value and is compared with the described zoom, so phasor has to stay
// at 1.
const char* const VIEWS[2] = {"traces", "phasor"};
const char* const ONOFF[2] = {"off", "on"};

// The match is exact, case included; -1 means no such word.
int word_index(const std::string& w, const char* const* names, int n) {
    for (int i = 0; i < n; i++)
        if (w == names[i]) return i;
    return -1;
}

// Where a user clicks: in the middle of a button or of a panel line.
void click(const PlatSink& to, const Region& r) {
    // The pointer moves first, so that the press and the release both fall on the region.
    to.pointer(region_cx(r), region_cy(r));
    to.button(0, true);
    to.button(0, false);
}

// 45 goes out as 4, 5, Enter; 120 as its three digits alone, since an Enter after them would come
// when the entry has already closed.
void type_value(const PlatSink& to, int v) {
    std::string digits = std::to_string(v);
    for (char c : digits) to.key((unsigned char)c);
    if (digits.size() < 3) to.key(13);  // three digits end an entry of themselves
}

// Stages of an intent under way.
enum { BEGIN, TRACES, CLICKED, TYPED, RUNNING, STOPPING, SETTLING };

// Why the program's state does not allow the intent now; empty if it does.
std::string not_now(const Intent& i, const Description& d) {
    // The view, the sound and the measure are left out: a continuous run allows them.
    bool edits = i.op == INTENT_SET || i.op == INTENT_STEP || i.op == INTENT_RUN || i.op == INTENT_RESET;
    if (edits && d.running) return "a continuous run goes on";
    // An open entry lets through only a set of its own line, which is typed straight into it.
    if (d.entry >= 0 && !(i.op == INTENT_SET && i.line == d.entry))
        return std::string("the typed entry of ") + INTENT_PARAMETERS[d.entry] + " waits for its value";
    return "";
}

// One poll's worth of the intent under way: true once it is done.
bool advance(Intents& q, const Intent& i, const Description& d, bool settled, bool key_wanted, const PlatSink& to) {
    switch (i.op) {
    case INTENT_SET:
        if (q.stage == BEGIN) {
            // The entry can be open already, as after a refused value: a new set of that line then
            // types without a click, which is why not_now lets it pass.
            if (d.entry == i.line) {
                type_value(to, i.value);
                q.stage = TYPED;
                return false;
            }
            // Remembered so that the view can be put back once the value is in.
            q.zoom_before = d.zoom;
            if (d.zoom) to.key(VIEW_KEY);
            q.stage = TRACES;
            return false;
        }
        if (q.stage == TRACES) {
            // The key that leaves the phasor view may take some polls to work; the panel line is
            // clicked only when the traces are back and the program waits.
            if (!settled || d.zoom) return false;
            click(to, PANEL_REGIONS[i.line].hit);
            q.stage = CLICKED;
            return false;
        }
        if (q.stage == CLICKED) {
            if (!settled) return false;
            // The click worked only if the program now waits for a key in this very line's entry.
            // Typing without that check would send the digits elsewhere, where a key can switch
            // the view.
            if (!key_wanted || d.entry != i.line) {
                q.refused = "the panel line did not answer";
                return true;
            }
            type_value(to, i.value);
            q.stage = TYPED;
            return false;
        }
        if (q.stage == TYPED) {
            if (!settled) return false;
            if (key_wanted && d.entry == i.line) {
                // Out of its range: the entry waits for another value, as the program does.
                q.refused = "the program refused " + std::to_string(i.value) + " for " + INTENT_PARAMETERS[i.line];
                return true;
            }
            if (!q.zoom_before) return true;
            to.key(VIEW_KEY);
            q.stage = SETTLING;
            return false;
        }
        break;
    case INTENT_STEP:
        // Each click waits for the program to settle, and so does the end: step 2 clicks on two
        // settled polls and finishes on a third.
        if (!settled) return false;
        if (q.done == i.value) return true;
        click(to, BUTTON_REGIONS[BUTTON_PAS].hit);
        q.done++;
        return false;
    case INTENT_RUN:
        // The right button ends the run after the step of the pass that sees it.
        if (q.stage == BEGIN) {
            click(to, BUTTON_REGIONS[BUTTON_CONTINUE].hit);
            // Steps are counted from here. With steps_at = 20, run 5 presses the right button once
            // history.steps reaches 24, and the pass that sees the press makes the 25th step.
            q.steps_at = history.steps;
            q.stage = RUNNING;
            // A run of one step leaves no step to wait for, so the right button goes down in the
            // same poll as the click.
            if (i.value == 1) {
                to.button(1, true);
                q.stage = STOPPING;
            }
            return false;
        }
        if (q.stage == RUNNING) {
            if (history.steps - q.steps_at >= i.value - 1) {
                to.button(1, true);
                // The step count is tested before the refusal below, so a run that has made its
                // steps is not reported as one that never started.
                q.stage = STOPPING;
            } else if (settled && !d.running) {
                q.refused = "the run did not start";
                return true;
            }
            return false;
        }
        if (q.stage == STOPPING) {
            // Released one poll after the press, so the button is held down in between for the
            // program to see.
            to.button(1, false);
            q.stage = SETTLING;
            return false;
        }
        break;
    case INTENT_RESET:
        if (q.stage != BEGIN) break;
        click(to, BUTTON_REGIONS[BUTTON_RAZ].hit);
        q.stage = SETTLING;
        return false;
    case INTENT_VIEW:
        // Already in the wanted view at the start, nothing is sent. After the key, a settled
        // program ends the intent, and so does a running one, which may not settle before its run
        // is over.
        if (d.zoom == i.value) return q.stage == BEGIN || settled || d.running;
        if (q.stage == BEGIN) {
            to.key(VIEW_KEY);
            q.stage = SETTLING;
            return false;
        }
        if (settled) q.refused = "the view did not change";
        return settled;
    case INTENT_SOUND:
        // The command carries no on or off, so it is sent only when the state differs from the
        // wanted one.
        if (d.sound != bool(i.value)) to.command(EXTRA_SOUND, 0, 0);
        return true;
    case INTENT_MEASURE:
        to.command(EXTRA_MEASURE, i.line, i.value);
        return true;
    }
    return settled;  // SETTLING: the program has drawn its answer
}

// Reads NAME VALUE pairs. On a bad pair it returns with message set and the earlier pairs still in
// the result; intent_words then queues none of them, so a set command is taken whole or not at
// all.
std::vector<Intent> sets(const std::vector<std::string>& args, std::string& message) {
    std::vector<Intent> out;
    if (args.empty() || args.size() % 2) {
        message = "expected 'set NAME VALUE...' with NAME one of A1..A3, T1..T3, P1..P3";
        return out;
    }
    for (size_t k = 0; k < args.size(); k += 2) {
        int line = word_index(args[k], INTENT_PARAMETERS, 9);
        if (line < 0) {
            message = "unknown parameter '" + quoted(args[k]) + "': A1..A3 (amplitudes), T1..T3 (periods), P1..P3 (phases)";
            return out;
        }
        IntentRange r = intent_range(line);
        long v = 0;
        if (!whole_number(args[k + 1], r.min, r.max, v)) {
            message = std::string(INTENT_PARAMETERS[line]) + " takes a whole number from " + std::to_string(r.min) +
                      " to " + std::to_string(r.max) + ", not '" + quoted(args[k + 1]) + "'";
            return out;
        }
        out.push_back({INTENT_SET, line, int(v)});
    }
    return out;
}

// No argument means one step; n is written only on success. The run command checks for its
// argument itself, because it has no default.
bool steps_of(const std::vector<std::string>& args, int& n) {
    long v = 1;
    if (args.size() > 1 || (args.size() == 1 && !whole_number(args[0], 1, STEPS_MAX, v))) return false;
    n = int(v);
    return true;
}

}  // namespace

IntentRange intent_range(int line) { return INTENT_RANGES[line / 3]; }

// False means the words are not a command handled here, true that they are, even if malformed:
// message is then filled and out is unchanged. A sound command without exactly on or off counts as
// not handled.
bool intent_words(const std::vector<std::string>& words, std::vector<Intent>& out, std::string& message) {
    if (words.empty()) return false;
    const std::string& verb = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    message.clear();
    int n = 0;
    if (verb == "set") {
        std::vector<Intent> s = sets(args, message);
        if (message.empty()) out.insert(out.end(), s.begin(), s.end());
    } else if (verb == "step") {
        if (steps_of(args, n)) out.push_back({INTENT_STEP, 0, n});
        else message = "expected 'step' or 'step N' with N from 1 to 1000000";
    } else if (verb == "run") {
        if (args.size() == 1 && steps_of(args, n)) out.push_back({INTENT_RUN, 0, n});
        else message = "expected 'run N', a continuous run of N steps (1 to 1000000)";
    } else if (verb == "reset") {
        if (args.empty()) out.push_back({INTENT_RESET, 0, 0});
        else message = "expected 'reset' alone";
    } else if (verb == "view") {
        n = args.size() == 1 ? word_index(args[0], VIEWS, 2) : -1;
        if (n >= 0) out.push_back({INTENT_VIEW, 0, n});
        else message = "expected 'view traces' or 'view phasor'";
    } else if (verb == "sound" && args.size() == 1 && word_index(args[0], ONOFF, 2) >= 0) {
        out.push_back({INTENT_SOUND, 0, word_index(args[0], ONOFF, 2)});
    } else {
        return false;
    }
    return true;
}

// Writes an intent as a command line ending in a newline. Except for the measure, whose text comes
// from extra_line, intent_words reads the line back to the same intent.
std::string intent_line(const Intent& i) {
    switch (i.op) {
    case INTENT_SET: return "set " + std::string(INTENT_PARAMETERS[i.line]) + " " + std::to_string(i.value) + "\n";
    case INTENT_STEP: return i.value == 1 ? "step\n" : "step " + std::to_string(i.value) + "\n";
    case INTENT_RUN: return "run " + std::to_string(i.value) + "\n";
    case INTENT_RESET: return "reset\n";
    case INTENT_VIEW: return std::string("view ") + VIEWS[i.value ? 1 : 0] + "\n";
    case INTENT_SOUND: return std::string("sound ") + ONOFF[i.value ? 1 : 0] + "\n";
    case INTENT_MEASURE:
        return extra_line(EXTRA_MEASURE, i.line, i.value);
    }
    return "";
}

// Splits the setup at each & and reads name=value fields. A bad field adds a message to bad, in
// the chosen language, and the others still count. Of repeated parameters the last one wins, since
// the sets are carried out in order.
std::vector<Intent> setup_parse(const std::string& setup, std::vector<std::string>& bad, Lang lang) {
    bool french = lang == LANG_FR;
    // Parameters are kept apart so that they run first wherever they stand in the string: setting
    // one needs the traces view, and a view asked for should hold at the end.
    std::vector<Intent> sets, rest;
    bool measure = false;
    int cursor = -1, mark = -1;
    // The last field ends at setup.size(), which moves at one past it and stops the loop; an empty
    // setup gives one empty field, which is skipped.
    for (size_t at = 0; at <= setup.size();) {
        size_t end = setup.find('&', at);
        if (end == std::string::npos) end = setup.size();
        std::string field = setup.substr(at, end - at);
        at = end + 1;
        if (field.empty()) continue;
        size_t eq = field.find('=');
        // Without an equals sign the whole field is the name and the value is empty, so a known
        // name is reported with what it takes.
        std::string name = field.substr(0, eq), value = eq == std::string::npos ? "" : field.substr(eq + 1);
        int line = word_index(name, INTENT_PARAMETERS, 9), n = -1;
        long v = 0;
        std::string why;  // what the field takes
        if (line >= 0) {
            IntentRange r = intent_range(line);
            if (whole_number(value, r.min, r.max, v)) sets.push_back({INTENT_SET, line, int(v)});
            else why = (french ? "un nombre entier de " : "a whole number from ") + std::to_string(r.min) +
                       (french ? " à " : " to ") + std::to_string(r.max);
        } else if (name == "view") {
            if ((n = word_index(value, VIEWS, 2)) >= 0) rest.push_back({INTENT_VIEW, 0, n});
            else why = french ? "traces ou phasor" : "traces or phasor";
        } else if (name == "sound" || name == "measure") {
            if ((n = word_index(value, ONOFF, 2)) < 0) why = french ? "on ou off" : "on or off";
            else if (name == "sound") rest.push_back({INTENT_SOUND, 0, n});
            else measure = n == 1;
        } else if (name == "cursor" || name == "mark") {
            // Both stay at -1 when not given, so column 0 remains a valid choice.
            if (whole_number(value, 0, HISTORY_COLUMNS - 1, v)) (name == "cursor" ? cursor : mark) = int(v);
            else why = french ? "une colonne des courbes de 0 à 399" : "a plot column from 0 to 399";
        } else {
            bad.push_back(french ? "« " + quoted(field) + " » ignoré : les champs sont A1..A3, T1..T3, P1..P3, view, "
                                   "sound, measure, cursor et mark"
                                 : "'" + quoted(field) + "' ignored: the fields are A1..A3, T1..T3, P1..P3, view, "
                                   "sound, measure, cursor and mark");
            continue;
        }
        if (why.empty()) continue;
        bad.push_back(french ? "« " + quoted(field) + " » ignoré : " + name + " prend " + why
                             : "'" + quoted(field) + "' ignored: " + name + " takes " + why);
    }
    // The measure last, over the plots as the rest leaves them; the marker, then the cursor.
    if (measure || cursor >= 0 || mark >= 0) {
        // A cursor or a mark turns the measure on even without measure=on. The marker is set where
        // the cursor stands, so cursor=120 with mark=40 gives: on, column 40, mark, column 120.
        const int on = extra_arg(EXTRA_MEASURE, "on"), at = extra_arg(EXTRA_MEASURE, "#");
        rest.push_back({INTENT_MEASURE, on, 0});
        if (mark >= 0) {
            rest.push_back({INTENT_MEASURE, at, mark});
            rest.push_back({INTENT_MEASURE, extra_arg(EXTRA_MEASURE, "mark"), 0});
        }
        if (cursor >= 0) rest.push_back({INTENT_MEASURE, at, cursor});
    }
    sets.insert(sets.end(), rest.begin(), rest.end());
    return sets;
}

// Writes all nine parameters and the view, but the sound only when it is on; extras_setup appends
// its own fields.
std::string setup_now() {
    Description d = describe(false);
    std::string s;
    for (int line = 0; line < 9; line++) {
        int v = line < 3 ? d.maxi[line] : line < 6 ? d.periode[line - 3] : d.phase[line - 6];
        s += std::string(line ? "&" : "") + INTENT_PARAMETERS[line] + "=" + std::to_string(v);
    }
    s += std::string("&view=") + VIEWS[d.zoom ? 1 : 0];
    if (d.sound) s += "&sound=on";
    extras_setup(s);
    return s;
}

// Moves the queue on by one poll. True tells the caller that intents are still under way or have
// just given input, so the backend should not be polled this time.
bool intent_poll(Intents& q, int flags, const PlatSink& to) {
    bool gave = false;
    while (!q.queue.empty()) {
        bool key_wanted = flags & PLAT_WANT_KEY;
        // A program waiting for a key has drawn its answer just as an idle one has; either flag
        // lets the next stage go on.
        bool settled = flags & (PLAT_IDLE | PLAT_WANT_KEY);
        Description d = describe(key_wanted);
        const Intent i = q.queue.front();
        if (!q.busy) {
            bool any_time = i.op == INTENT_SOUND || i.op == INTENT_MEASURE;
            // A user acts on what the screen shows: once the program waits,
            // or, for what a run allows, while it runs.
            if (!any_time && !settled && !d.running) return true;
            // Away from the main screen the intent stays queued and is tried again at the next
            // poll.
            if (!any_time && d.screen != DESC_MAIN) {
                if (d.screen == DESC_TITLE && settled) to.key(VIEW_KEY);  // the title is left with a key
                return true;
            }
            q.stage = BEGIN;
            q.done = 0;
            std::string why = any_time ? "" : not_now(i, d);
            if (!why.empty()) {
                // Said before the next intent of the queue is looked at, at the next poll.
                q.refused = why;
                q.queue.erase(q.queue.begin());
                return gave || !q.queue.empty();
            }
            q.busy = true;
        }
        // A changed stage or step count shows that input was given in this poll. Sound and measure
        // change neither, so a row of them is carried out in a single poll.
        int stage = q.stage, done = q.done;
        bool finished = advance(q, i, d, settled, key_wanted, to);
        gave = gave || q.stage != stage || q.done != done;
        if (!finished) return true;
        q.busy = false;
        q.queue.erase(q.queue.begin());
        // What the program has not answered yet, or a refusal to say, is for the next poll.
        if (gave || !q.refused.empty()) return gave || !q.queue.empty();
    }
    return gave;
}

namespace {

// What the layer works with: the backend it stands in front of, the sink that takes its input, and
// the queue. Both pointers are borrowed, so their targets must outlive the layer.
struct IntentLayer {
    const Platform* below;
    const PlatSink* in;
    Intents q;
};
IntentLayer layer;

// While intents are under way the backend below is not polled: its own
// input (a script's commands, the user's) waits until they are done.
void l_poll(int flags) {
    // What the program refuses it says itself (an entry waits again), and the page's panel says why.
    bool busy = intent_poll(layer.q, flags, *layer.in);
    // Cleared at each poll: a refusal left standing would make intent_poll stop after the next
    // finished intent.
    layer.q.refused.clear();
    if (!busy) layer.below->poll(flags);
}

bool l_pointer() { return layer.below->pointer(); }
bool l_open(int w, int h) { return layer.below->open(w, h); }
void l_close() { layer.below->close(); }
void l_present(const PlatFrame& f) { layer.below->present(f); }
void l_warp(int x, int y) { layer.below->warp(x, y); }
uint64_t l_clock() { return layer.below->clock_us(); }
void l_sleep_until(uint64_t us) { layer.below->sleep_until(us); }
bool l_sound(bool on) { return layer.below->sound(on); }
int l_end() { return layer.below->end(); }

// Filled by position, so the order must follow the fields of Platform. Apart from the poll, each
// function passes straight through to the backend below.
constexpr Platform LAYER = {l_pointer, l_open, l_close, l_present, l_poll, l_warp, l_clock, l_sleep_until, l_sound,
                            l_end};

}  // namespace

// Puts the layer in front of a backend; without one there is nothing to pass calls to, and null is
// returned. A second call replaces the first layer and drops its queued intents.
const Platform* intent_layer(const Platform* below, const PlatSink& in) {
    if (!below) return nullptr;
    layer = IntentLayer{below, &in, {}};
    return &LAYER;
}

// Only appends; the intent is taken up at a later poll, after those already queued.
void intent_push(const Intent& i) { layer.q.queue.push_back(i); }
