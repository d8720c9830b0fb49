#pragma once
// The sound of the composition: the resultant of the three oscillations, each
// a cosine whose frequency is inversely proportional to its period (period
// 100 sounds at 440 Hz), made in blocks on request (snd_fill in the platform
// header) for the backend to play. It plays while the user wants it and the
// main screen is up.
//
// The program publishes its parameters at every poll; snd_fill reads only
// what was published, so that a backend may call it from its audio thread
// while the program runs or waits.
#include <atomic>
#include <cstdint>

constexpr int SND_PERIOD_LA = 100;   // the period heard as 440 Hz
constexpr double SND_UNIT = 320.0;   // sample units per pixel of amplitude: 90 stays below full scale

struct SndVoice {
    int periode, phase;           // the parameters it runs at, in range; periode 0 before any
    int64_t count;                // 11 n mod 12 periode: its reference phase, exactly
    double drift;                 // its phase minus its reference, radians
    double gain;                  // sample units, ramped towards the amplitude
};

struct SndState {
    // The program's side.
    bool wanted;                  // the user asked for the sound
    bool screen;                  // the main screen is up
    // Published: each value is good on its own, so none needs a lock.
    std::atomic<int> maxi[3], periode[3], phase[3];
    std::atomic<bool> on;         // playing: the backend was told to play
    // The synthesis: only the thread that calls snd_fill touches it.
    uint64_t n;                   // samples made so far
    double master;                // 0..1, ramped towards on
    SndVoice v[3];
};
extern SndState snd;

void snd_reset();
void snd_publish();               // the parameters in force, for snd_fill
void snd_want(bool on);           // the user's choice (the command line, ev_sound)
void snd_screen(bool up);         // the main screen came up or went
void ev_sound();                  // the user turns the sound on or off
