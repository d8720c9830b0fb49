#pragma once
// The window's own icon: the desktop entry's 64-pixel one, built into the
// program, for the window lists and task bars that read it from the window.
#include <SDL.h>

// Leaves SDL's default icon if the built-in picture cannot be read.
void set_window_icon(SDL_Window* win);
