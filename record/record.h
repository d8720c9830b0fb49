#pragma once
// Sessions as scripts. Every input the backends hand over through the ev_*
// calls passes here before the program sees it.
//
// Contract
// - Recording: rec_open() at start-up; from then on what arrives is written
//   as script commands, poll by poll: the input of one poll as one group
//   (pointer and buttons in their order, then the keys as one command), and
//   `wait N Tms` between groups, N the polls with no input and T the time
//   they took. The polls are counted so that running the file as a script
//   carries out each group at the poll where it came, whatever the program
//   was doing: a poll that waits for a key runs the script on over its
//   waits, and the groups are written so that it stops where the session
//   did. Input of the poll at which the user quit had no effect and is not
//   written; a last wait makes the script end at that poll. The first
//   command says the speed of the run (`speed N`), so that the file plays
//   at the pace it was made at.
// - Writing: groups go to the file whole, whenever the program is about to
//   wait and at least once a second, so that a crash loses at most the last
//   second. The first write that fails is said at once on stderr; the file
//   is cut back to the last group written whole and recording stops, the
//   program going on; it then ends with exit code REC_FAILED. The file is
//   closed at exit, whichever way the program ends.
// - Playing: while recording.playing, input from the backend is the user's: a key
//   or a button press ends playing (recording.playing turns false) and is not
//   handed on; the pointer's moves are dropped. Input given between
//   rec_feed(true) and rec_feed(false) is the demonstration's and goes on to
//   the program; the end of its script (an ev_quit then) ends playing too.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

enum RecKind { REC_POINTER, REC_BUTTON, REC_KEY, REC_QUIT, REC_MEASURE };
enum { REC_GO_ON = 1, REC_HAND_OVER = 2 };

// The exit code of a session whose recording could not be written whole.
constexpr int REC_FAILED = 3;

struct RecordState {
    FILE* out;                    // the recording, or null
    std::string path;             // its file, if it has one
    bool created;                 // this start made that file: a failed start removes it
    std::string pending;          // whole groups not written yet
    long long kept;               // bytes of the file written whole
    uint64_t written_us;          // when pending was last written
    bool failed;                  // a write failed: the recording stopped there
    long idle;                    // polls with no input since the last group
    bool after_key;               // the script stops right after the last group
    uint64_t last_us;             // when that group came
    std::string moves;            // this poll's pointer and button commands
    bool move_last;               // its last line is a move
    size_t move_len;              // of that many bytes
    int from_x, from_y;           // where the pointer was before that move
    std::string keys;             // this poll's key codes
    bool playing;                 // a demonstration plays
    bool feeding;                 // the input comes from the demonstration
    bool paused;                  // the demonstration waits at a pause
    int answer;                   // to it: 0 none yet, REC_GO_ON or REC_HAND_OVER
    bool handlers;                // signals looked at
    volatile std::sig_atomic_t signalled;  // a signal asked the program to end
};
extern RecordState recording;

void rec_reset();

// Creates FILE for the recording (never over an existing one unless force,
// and never over anything but a regular file) and writes its first lines.
// False, having said why on stderr, if it cannot.
bool rec_open(const char* path, bool force);
// Writes what is left and closes the recording: 0, or REC_FAILED when it
// could not be written whole.
int rec_close();
// The program is about to wait: what was recorded goes to the file.
void rec_wait();
void rec_begin(FILE* out);        // records into out, a stream open for writing
// What was recorded so far, into the file: a script that runs up to the
// latest poll. Recording goes on.
void rec_flush();

// Called first by each ev_* call: true if the program is to see the input.
bool rec_event(RecKind kind, int a, int b);
// Called after each poll of the backend, with the poll's flags.
void rec_poll(int flags);
void rec_feed(bool on);
