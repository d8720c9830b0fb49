#pragma once
// A user's intent (a parameter set, steps, a run, a reset, a view, the
// sound) turned into the input a user would give the program for it: the
// clicks on its buttons and panel lines, the digits and Enter of a typed
// entry, a key for the view, the right button that ends a run. The
// program's own rules therefore hold (its ranges, no edit during a run) and
// its pictures are its own. Scripts' words, the page's panel and setups
// (--setup, the page's address) all come through here.
//
// A backend that takes intents keeps an Intents of its own and calls
// intent_poll at each of its polls before it hands over any other input;
// or it is wrapped in the intent layer, which does so for it.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "text/language.h"

enum IntentOp { INTENT_SET, INTENT_STEP, INTENT_RUN, INTENT_RESET, INTENT_VIEW, INTENT_SOUND, INTENT_MEASURE };

struct Intent {
    IntentOp op;
    int line;                     // set: the panel line, kind * 3 + oscillation (describe.h's DESC_*);
                                  // measure: the op (measure.h's MEASURE_*)
    int value;                    // set: the value; step, run: time steps; view: 0 traces, 1 phasor;
                                  // sound: 0 off, 1 on; measure: the column
};

// The parameters as a teacher writes them: A1..A3, T1..T3, P1..P3.
extern const char* const INTENT_PARAMETERS[9];
struct IntentRange { int min, max; };
// Each kind's, as the program takes them: amplitude, period, phase.
constexpr IntentRange INTENT_RANGES[3] = {{0, 30}, {5, 400}, {0, 359}};
IntentRange intent_range(int line);

// One line of the words (`set A1 20 T2 37`, `step`, `step 5`, `run 400`,
// `reset`, `view traces|phasor`, `sound on|off`), split into words: false
// when its verb is not one of them; else the intents it says, in order, or
// why it cannot be (the message, empty when it is good).
bool intent_words(const std::vector<std::string>& words, std::vector<Intent>& out, std::string& message);
// The same intent as a line of words, with its end of line (measure: the script's own command).
std::string intent_line(const Intent& i);

// A setup as a link or --setup carries it: fields joined by '&', such as
// A1=20&T2=37&P3=90&view=phasor&sound=on&measure=on&cursor=120&mark=20.
// The good fields' intents in order; each bad one's complaint in bad, in
// French or in English.
std::vector<Intent> setup_parse(const std::string& setup, std::vector<std::string>& bad, Lang lang);
// The setup string of what the program shows now.
std::string setup_now();

// Intents waiting, and the one under way.
struct Intents {
    std::vector<Intent> queue;    // to do, oldest first
    bool busy;                    // queue[0] is under way:
    int stage;                    // how far it went
    int done;                     // steps made, or the digits given
    long steps_at;                // the program's step count when a run began
    int zoom_before;              // the view before an edit needed the traces
    std::string refused;          // why the last intent was not carried out, until taken
};

// At a poll of the backend with its flags: the input that the first intent
// waiting needs next, handed to `to`. True while intents are under way or
// waiting: the backend then gives the program no input of its own at this
// poll. An intent that the program's state does not allow now is dropped,
// with why in refused.
bool intent_poll(Intents& q, int flags, const PlatSink& to);

// The intent layer around a backend: at each poll it gives the intents
// pushed to it to `in`, before the backend's own input, and the backend
// does not wait meanwhile. Setups and the page's panel come through it.
const Platform* intent_layer(const Platform* below, const PlatSink& in);
void intent_push(const Intent& i);
