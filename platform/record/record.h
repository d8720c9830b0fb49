#pragma once
// Sessions as scripts: the recorder is a platform around the backend it
// records. The backend hands its input to the recorder's sink (rec_sink),
// which writes it and passes it on; the recorder's poll passes the poll on,
// then writes what came at it as one group.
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
// - The pointer's place, against which a move is written only if it goes
//   somewhere else, is where the cursor was first shown, then where the
//   moves and the warps put it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

// The exit code of a session whose recording could not be written whole.
constexpr int REC_FAILED = 3;

struct RecordState {
    const Platform* backend;      // the backend recorded
    const PlatSink* in;           // where its input goes on to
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
    bool placed;                  // the pointer has a place:
    int hand_x, hand_y;           // this one
    std::string keys;             // this poll's key codes
    bool quit;                    // the user asked to quit since the last poll
    bool polled;                  // the program has polled: it started
    bool mark;                    // the user asked for a pause here
};
extern RecordState recording;

void rec_reset();

// The sink to give the backend that is recorded: its input is written, then
// goes on to in.
const PlatSink& rec_sink(const PlatSink& in);
// Creates FILE for the recording (never over an existing one unless force,
// and never over anything but a regular file) and writes its first lines.
// The recorder around backend, or null, having said why on stderr, if it
// cannot. Its end() writes what is left and closes the recording: 0, or
// REC_FAILED when it could not be written whole.
const Platform* rec_open(const Platform* backend, const char* path, bool force);
// Records backend into out, a stream open for writing.
const Platform* rec_begin(const Platform* backend, FILE* out);
// A pause for a lesson, at the poll under way (the window's Alt+P): the
// recording gets a comment with the state then (the nine parameters, t, the
// view), lines for its captions and a `pause`.
void rec_mark();
// What was recorded so far, into the file: a script that runs up to the
// latest poll. Recording goes on.
void rec_flush();
