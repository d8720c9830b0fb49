#pragma once
// Playing a demonstration: the program in a window (or a page), its input
// from a script at the pace the script was recorded, until the script ends
// or the user presses a key or a button; then the window's own input takes
// over where the demonstration stopped. The key or press that ends playing
// does nothing else. Every wait lasts its recorded time, the last one too.
// A file sent by someone else must not touch the user's files: the pictures
// the script asks for go into plat_pictures_folder() under plain names only,
// as new files. A lesson's captions and pauses are shown in a band below the
// picture, a layer this one adds to the frames going down to the window. A
// lesson (a script with captions or pauses) is handed over by Escape or the
// right button only; at a pause any other key or click goes on, and the
// arrows go to the previous or the next pause.
#include "platform/caption/band.h"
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
// How the backend shows that a demonstration plays. title(true, lesson) says
// in the window that it plays, and how to take over (a lesson: Escape or the
// right button), title(false, lesson) that it no longer does. again(n), or
// null where the program cannot start again, starts it again from the
// beginning to replay the script up to pause n; it does not return.
struct PlayShow {
    void (*title)(bool playing, bool lesson);
    void (*again)(int pause);
};
// script is a backend that reads the demonstration (its script set, platform.h:
// PlatScript), through which it is played. The caption band
// (the layer "caption") comes with the first frame when the script has
// captions or pauses, and goes when the user takes over or acts after the
// lesson's end. Captions are in the language lang. With pause > 0 it starts
// at that pause, the script before it replayed without showing, as a script
// runs.
const Platform* play_platform(const Platform* window, const Platform* script, const PlayShow& show, Lang lang,
                              int pause = 0);
// The program started again, with its state as at load: the script replays
// up to pause n.
void play_from(int pause);
// What again() throws on the desktop, for main to start the program again.
struct PlayAgain {
    int pause;
};
// The demonstration plays: the user has not taken over, nor has its script ended.
bool play_playing();
// It waits at a pause for the user's key or click.
bool play_paused();
