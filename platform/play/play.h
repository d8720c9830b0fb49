#pragma once
// Playing a demonstration: the program in a window (or a page), its input
// from a script at the pace the script was recorded, until the script ends
// or the user presses a key or a button; then the window's own input takes
// over where the demonstration stopped. The key or press that ends playing
// does nothing else. Every wait lasts its recorded time, the last one too.
// A file sent by someone else must not touch the user's files: the pictures
// the script asks for go into plat_pictures_folder() under plain names only,
// as new files. A lesson's captions and pauses are shown in a band below the
// picture, a layer this one adds to the frames going down to the window; at
// a pause the user's key or click goes on, Escape or the right button hands
// over.
#include "caption/band.h"
#include "platform/platform.h"
#include "text/language.h"

// The sinks to give the window and the demonstration's script backend when
// they are selected: the user's input is held back while the demonstration
// plays; what goes on goes to in. Called first.
struct PlaySinks {
    const PlatSink* window;
    const PlatSink* demo;
};
PlaySinks play_sinks(const PlatSink& in);
// script is the script backend with the demonstration read. title(true)
// says in the window that a demonstration plays, title(false) that it no
// longer does. The caption band (the layer "caption") comes with the first
// frame when the script has captions or pauses, and goes when the user takes
// over. Captions are in the language lang.
const Platform* play_platform(const Platform* window, const Platform* script, void (*title)(bool playing),
                              Lang lang);
// The demonstration plays: the user has not taken over, nor has its script ended.
bool play_playing();
// It waits at a pause for the user's key or click.
bool play_paused();
