#pragma once
// The mouse cursor as the mouse service shows it, and the composition of a
// presented frame: palette applied, cursor drawn over it (never into the
// program's framebuffer).
#include "platform/platform.h"

// f.w * f.h pixels, 3 bytes each (R, G, B); the cursor only if f.cursor and with_cursor.
void frame_rgb24(const PlatFrame& f, uint8_t* out, bool with_cursor);
