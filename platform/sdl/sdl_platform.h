#pragma once
// The desktop backend: an SDL2 window.
#include "platform/platform.h"

const Platform* sdl_platform(const PlatOptions& o);
