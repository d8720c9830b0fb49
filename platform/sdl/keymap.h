#pragma once
// Keys as the program knows them: the codes a PC keyboard handler gave,
// 1..255 for a character, 0 then a scan code for a key without one.
#include <SDL.h>

// The codes of a key press that brings no text of its own (printable keys
// arrive as text input instead): 0, 1 or 2 of them in out.
int keymap_keydown(SDL_Keycode key, Uint16 mod, int out[2]);

// The codes of a text-input string: each code point 1..255 as its Latin-1
// value, the others dropped. At most max codes in out; returns their number.
int keymap_text(const char* utf8, int* out, int max);
