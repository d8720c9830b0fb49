#pragma once
// The window's sound device: opened when the sound is first asked for, fed
// by SDL's audio thread from snd_fill() whatever the program does, paused
// once the sound has faded out, closed at exit after the fade-out played.
#include <cstdio>

bool audio_sound(bool on);        // the backend's sound()
void audio_hold();                // the device stops at once, its callback returned
void audio_rest();                // the device stops once the sound has faded out: a paused device costs nothing
bool audio_fading();              // the sound fades out: the device can stop once the fade has played
void audio_write_stats(FILE* f);  // the callback's figures, if the device was opened
