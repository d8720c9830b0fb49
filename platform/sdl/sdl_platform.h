#pragma once
// The desktop backend: a window through SDL2.
#include "platform/platform.h"

// Its input goes to in.
const Platform* sdl_platform(const PlatOptions& o, const PlatSink& in);
// The window's title says whether a demonstration or a lesson plays.
void sdl_title(bool playing, bool lesson);
// The sound's device stops at once, until the program turns the sound on again.
void sdl_hold_sound();
