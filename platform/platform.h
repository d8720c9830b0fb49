#pragma once
// The platform boundary: the only header that backends implement and the only
// way the program reaches a display, a pointer or a keyboard.
//
// Contract
// - The program owns every pixel. It hands the backend a PlatFrame that points
//   into its own framebuffer; the pointers stay valid until the next open() or
//   close(), and the backend only reads them.
// - open(w, h) shows a display of w x h screen pixels (640x350 or 640x480);
//   close() takes it away. present() says that the visible picture (or the
//   cursor over it) changed: the backend may show it later, but must have shown
//   the latest frame before it waits in poll().
// - A frame says what changed since the previous present(): everything when
//   all is set (a new mode, the palette, the page shown), else its rects, which
//   together cover every pixel whose colour on the screen may differ, the
//   cursor's old and new places included. A backend that shows less often
//   than it is given frames joins their changes (gfx/damage.h); what the
//   window system loses (a resize, an expose) it shows again whole.
// - Input goes to the sink the backend was given when it was selected
//   (PlatSink below), never to the program's ev_* calls directly: a layer
//   between them (the recorder, a played demonstration's gate) may write it,
//   hold it back or pass it on.
// - poll(flags) is called once for every poll the program makes (a mouse status
//   read, a kbhit, a getch on an empty buffer). It hands over what arrived
//   to its sink. With PLAT_IDLE set, nothing was drawn and
//   no input was taken over the last two polls, and no input is pending;
//   PLAT_WANT_KEY: the program cannot go on without a key. With either, the
//   program cannot go on without input: the backend shows the latest frame,
//   then blocks until input comes or the window must be drawn again, with no
//   periodic wake-up. It may wake for its own needs (feeding sound, say) and
//   then waits on; returning without input only costs the program one more
//   poll.
// - clock_us() is a steady clock in microseconds; sleep_until(us) shows the
//   latest frame, then waits until that time, handing over input that comes
//   meanwhile; it returns early only after a quit. A backend that must
//   never sleep (the script) keeps a clock of its own that sleep_until moves on.
// - warp(x, y) puts the hand's pointer where the program's cursor now is, in
//   screen pixels, after the cursor was moved by a range change.
// - Positions given to the sink's pointer are screen pixels of the current
//   mode, inside the screen (the mouse service applies its ranges); buttons
//   are numbered as the bits of the mouse button word (0 left, 1 right,
//   2 middle); keys are the program's codes 0..255 (two-code keys are
//   two calls); quit asks the program to end as if the user quit; command
//   is one of the additions' commands, id a row of their table with its two
//   values (extras/commands.h; a key of a row becomes one through
//   ev_shortcut there).
// - sound(true) starts playing the program's sound: from then on the backend
//   takes blocks of samples from snd_fill() as its device needs them, whether
//   the program runs or waits in poll(); false with a line on stderr when
//   there is no audio device. sound(false) says the program went quiet:
//   snd_fill() fades out, then returns false, and the backend may stop its
//   device (waking from an idle wait for that). Until the first sound(true) a
//   backend opens no audio at all.
// - A frame carries the layers that additions and layers of the platform show
//   with the picture, never in it (never into the program's pixels, never
//   into a saved screen): over the picture (0 where it shows through), or in
//   a band below it, stacked in the frame's order, or beside it on its right.
//   Each has a name that says nothing of what it is but lets the page put its
//   text in its place, and a count of its changes; a backend shows any number
//   of them without knowing what they are. An overlay's changes are in the
//   frame's rects like the picture's; a band is shown again whenever its
//   count changes. A layer that is not in a frame is not shown.
// - end() is called once, as the program ends of itself: the backend
//   finishes what it must (a recorder its file) and gives the exit code, 0
//   unless something was lost.
// - A backend that reads a script (the script backend) says through script
//   where it stands, for a layer that plays it in a window (PlatScript);
//   every other backend leaves it null.
// - Nothing here may block except poll() with PLAT_IDLE or PLAT_WANT_KEY, and
//   sleep_until().
#include <cstdint>
#include <string>

#include "text/language.h"

struct PlatRect {
    int x, y, w, h;               // screen pixels, inside the screen
};

enum { PLAT_OVER, PLAT_BELOW, PLAT_BESIDE };
constexpr int PLAT_LAYERS_MAX = 8;
constexpr int PLAT_LAYER_COLOURS = 16;
constexpr int PLAT_BAND_W = 640;  // a band's width below the picture

struct PlatLayer {
    const char* name;             // the page puts its text (or its pixels) in the place of that name
    int where;                    // PLAT_OVER, PLAT_BELOW or PLAT_BESIDE
    int w, h;                     // over: w is the screen's, h at least its; below: PLAT_BAND_W wide
    const uint8_t* pix;           // w*h colours of rgb, row after row; over, 0 is none
    const uint8_t (*rgb)[3];      // its colours, up to PLAT_LAYER_COLOURS
    int colours;
    const char* text;             // what it says, UTF-8 lines, or null
    long changes;                 // changes whenever its pixels or its text do
};

struct PlatFrame {
    int w, h;                     // screen size of the mode
    const uint8_t* pix;           // w*h palette indices, row after row
    const uint8_t (*rgb)[3];      // 16 colours, 0..255 a channel
    bool cursor;                  // the mouse cursor is shown
    int cx, cy;                   // its hot spot, screen pixels
    bool all;                     // everything changed since the previous present()
    int nrects;                   // else these changed (none: nothing did)
    const PlatRect* rects;        // valid until the next present()
    int nlayers = 0;              // up to PLAT_LAYERS_MAX, in the order they are stacked
    const PlatLayer* layers = nullptr;  // valid until the next present()
};


enum { PLAT_IDLE = 1, PLAT_WANT_KEY = 2 };

constexpr int PLAT_SOUND_RATE = 48000;   // samples a second of the sound: mono, signed 16 bits

// Where a script stands: what it says now and its pauses.
struct PlatCue {
    std::string caption;          // shown now, UTF-8, in the language played (empty: none yet)
    int pause;                    // pauses reached so far
    int pauses;                   // in the whole script
    bool paused;                  // it waits at pause number `pause`
};

// What a script backend offers the layer that plays its script in a window.
struct PlatScript {
    // Played in a window as a demonstration: a pause stops the commands of
    // its poll until go_on() and the next poll; captions are in lang (French
    // where the script has none in it); 'shot' writes new files under plain
    // names only, in folder (ending in a separator, or "" for the current one).
    void (*play)(Lang lang, const std::string& folder);
    void (*sound_heard)();        // the window plays the sound: 'sound' commands pass by
    bool (*cued)();               // the script has captions or pauses
    const PlatCue* cue;           // where it stands, kept up to date
    // How long after the last poll that carried out input the next poll
    // with these flags came when recorded (-1: no time); input: it carries
    // out input, or ends the script.
    int64_t (*pace_ms)(int flags, bool& input);
    void (*go_on)();              // on from the pause
    // Played again from its start (the program started again): its first
    // command next, where it stands as at the start.
    void (*restart)();
    void (*replaying)(bool on);   // while replaying up to a pause it writes no file
};

struct Platform {
    bool (*pointer)();                 // a display and a pointing device are there; says why not on stderr
    bool (*open)(int w, int h);        // false if the display cannot be opened; says why on stderr
    void (*close)();
    void (*present)(const PlatFrame& f);
    void (*poll)(int flags);
    void (*warp)(int x, int y);
    uint64_t (*clock_us)();
    void (*sleep_until)(uint64_t us);
    bool (*sound)(bool on);            // false if there is no audio device; says why on stderr
    int (*end)();                      // the program ends: the exit code
    const PlatScript* script = nullptr;  // a script backend's, else null
};

// Where a backend hands its input.
struct PlatSink {
    void (*pointer)(int x, int y);
    void (*button)(int button, bool down);
    void (*key)(int code);
    void (*quit)();
    void (*command)(int id, int a, int b);  // an addition's command (ev_command below)
};

struct PlatOptions {
    const char* script;           // run from this script file, without a window
    int scale;                    // window scale factor, 0 for automatic
    bool fullscreen;
    const char* play;             // play this script in the window, then hand over
    const char* record;           // record the session into this file
    bool force;                   // the recording may replace an existing file
    bool sound;                   // start with the sound on
    bool lessons;                 // list the installed lessons and end
    int pause;                    // with play: start at this pause (from 1), 0 from the start
    const char* setup;            // start in this state (A1=20&T2=37&view=phasor...)
    int speed;                    // the continuous run's pace asked for, steps a second; -1: none
    char** check;                 // check these scripts without playing them, and end
    int checks;
};

// Each build links one backend set that provides these: the backend with
// the layers over it (platform/stack.h), which hand their input to in. Null
// when it cannot start, having said why on stderr, with the exit code to end
// with in code.
const Platform* plat_select(const PlatOptions& o, const PlatSink& in, int& code);
// Where a played demonstration's files go: the folder where the user's
// pictures are saved, ending in a separator, or "" for the current folder.
std::string plat_pictures_folder();

extern const Platform* plat;      // the running backend

// What the program offers its backends: its own sink, program_input, made of
// the ev_* calls.
extern const PlatSink program_input;
void ev_pointer(int x, int y);
void ev_button(int button, bool down);
void ev_key(int code);
void ev_quit();
void ev_speed(int steps);         // a script says the continuous run's pace it was made at, steps a second
void ev_command(int id, int a, int b);  // an addition's command
// The next n samples of the sound, as the program last polled; false, with
// silence in out, once the program has gone quiet and its fade-out is over.
// Any one thread may call it (an audio callback), even while the program runs.
bool snd_fill(int16_t* out, int n);
// The oscillations the sound plays, as the program last polled: the
// amplitude, period and phase of each, for a backend whose audio thread
// makes the samples itself (the page's).
void snd_voices(int v[9]);
