#pragma once
// The script backend: no window; the mouse and the keyboard are fed from a
// script, and the screen is saved as PNG where the script asks.
#include <cstdint>
#include <string>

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

// SIGINT, SIGTERM and SIGHUP end the script as its end would, after the
// poll they came at, so that a recorded session is whole; a signal the
// shell ignores stays ignored.
void script_quit_on_signals();
// Where the script read last stands (its pauses counted once read); played
// in a window, the layer that plays it reads the same through the
// backend's script (platform.h: PlatScript).
const PlatCue& script_cue();
// The script's title in French or in English, the same way; empty if it has none.
std::string script_title(Lang lang);
