#pragma once
// Writing pictures of the screen, shared by the backends that save them.
#include <cstdint>

// An 8-bit RGB PNG of w x h pixels from rgb (3 bytes a pixel). False, with
// errno-style reason on stderr, if the file cannot be written; a failed
// write leaves no file behind.
bool png_write_rgb(const char* path, int w, int h, const uint8_t* rgb);
