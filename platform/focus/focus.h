#pragma once
// The window by keyboard alone: a focus ring over the program's controls.
// Tab and Shift+Tab move it over the four buttons and, in the three-trace
// view, the nine panel lines; Enter or Space there is the user's click, so
// the program's own rules hold and a recording replays as ever. On a panel
// line Up and Down change its value by one, Page Up and Page Down by ten,
// Home and End go to its bounds, and digits start its typed entry; these
// go through the intents (input/intent.h). The ring is a layer over the
// picture, shown once Tab is pressed and hidden by Escape; the program
// never sees Tab, and sees every other key as before. With the ring, a
// strip under the picture holds the additions' functions, the view and the
// lessons, each with its label and its state: Tab goes on there after the
// program's controls, and Enter or Space does what its key does. F1 shows
// the keys in a band under the picture, F2 the installed lessons, one of
// which Enter plays in the program started again. The data's save (Alt+D,
// the data's entry) is this layer's: the file beside the saved pictures, or
// a message under the picture that says why not. While a demonstration
// plays, its input is the play layer's: the ring comes once the user has
// the controls.
#include "platform/platform.h"

// The sink the window hands its input to: it takes the ring's keys and
// passes the rest to `in`.
const PlatSink& focus_sink(const PlatSink& in);
// The layer around the window `below`: the ring in its frames, the ring's
// intents before the window's input.
const Platform* focus_layer(const Platform* below);
