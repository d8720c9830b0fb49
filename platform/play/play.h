#pragma once
// Playing a demonstration: the program in a window (or a page), its input
// from a script at the pace the script was recorded, until the script ends
// or the user presses a key or a button; then the window's own input takes
// over where the demonstration stopped. The key or press that ends playing
// does nothing else. Every wait lasts its recorded time, the last one too.
// A file sent by someone else must not touch the user's files: the pictures
// the script asks for go into plat_pictures_folder() under plain names only,
// as new files.
#include "platform/platform.h"

// script is the script backend with the demonstration read. title(true)
// says in the window that a demonstration plays, title(false) that it no
// longer does.
const Platform* play_platform(const Platform* window, const Platform* script, void (*title)(bool playing));
