#pragma once
// The script backend: no window; the mouse and the keyboard are fed from a
// script, and the screen is saved as PNG where the script asks.
#include <cstdint>
#include <string>

#include "caption/band.h"
#include "platform/platform.h"
#include "text/language.h"

// Reads and checks the whole script, piece by piece (at most 16 MiB, lines of
// at most 4096 bytes). On an error prints "NAME:LINE: message", or why the
// file cannot be read, on stderr and returns null. The script's input goes
// to in.
const Platform* script_platform(const char* path, const PlatSink& in);
const Platform* script_from_text(const char* name, const std::string& text, const PlatSink& in);

// --check: reads the script without playing it and prints, line by line,
// every error and each pause with its caption in French and in English and
// how many of the band's lines it takes; then one line of summary. 0 when
// it has no error, else 2.
int script_check(const char* path);

// The check alone: false with the first bad line's number and message.
bool script_parse(const std::string& text, int& bad_line, std::string& message);

// Playing in a window: how long after the last poll that carried out input
// the next poll with these flags came when recorded (-1: no time); input:
// it carries out input, or ends the script.
int64_t script_pace_ms(int flags, bool& input);
// SIGINT, SIGTERM and SIGHUP end the script as its end would, after the
// poll they came at, so that a recorded session is whole; a signal the
// shell ignores stays ignored.
void script_quit_on_signals();
// Playing in a window, which plays the sound: 'sound' commands pass by.
void script_sound_heard();

// Playing in a window as a demonstration: a pause stops the commands of its
// poll until script_go_on() and the next poll; captions are chosen in French
// or in English (French where the script has no caption in that language);
// 'shot' writes new files under plain names only, in folder (ending in a
// separator, or "" for the current one).
void script_play(Lang lang, const std::string& folder);
const BandState& script_band();   // what the caption band says now
bool script_has_band();           // the script has captions or pauses
void script_go_on();
// Played again from its start (the program started again): its first
// command next, its band as at the start. While replaying, it writes no file.
void script_restart();
void script_replaying(bool on);
// The script's title in French or in English, the same way; empty if it has none.
std::string script_title(Lang lang);
