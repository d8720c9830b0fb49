#pragma once
// The desktop backend: a window through SDL2.
#include "platform/platform.h"

// Its input goes to in.
const Platform* sdl_platform(const PlatOptions& o, const PlatSink& in);
// The window's title says whether a demonstration plays.
void sdl_title(bool playing);
