#pragma once
// Playing a demonstration: the program in a window (or a page), its input
// from a script at the pace the script was recorded, until the script ends
// or the user presses a key or a button; then the window's own input takes
// over where the demonstration stopped. The key or press that ends playing
// does nothing else. Pictures the script asks for are saved as in a script run.
#include "platform/platform.h"

// Reads and checks the script (its errors say "NAME:LINE: message" on
// stderr and give null). title(true) says in the window that a
// demonstration plays, title(false) that it no longer does.
const Platform* play_platform(const Platform* window, const char* path, void (*title)(bool playing));
