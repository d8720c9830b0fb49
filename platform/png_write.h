#pragma once
// Writing pictures of the screen, shared by the backends that save them.
// A picture is written into a new temporary file of its own in the target's
// folder and then put in place, so that a failure never leaves a truncated
// picture nor touches anything but that file.
#include <cstdint>
#include <string>

// An 8-bit RGB PNG of w x h pixels from rgb (3 bytes a pixel) at path,
// replacing a regular file there. Anything else at path (a folder, a device,
// a FIFO, a symbolic link) is left as it is and the write fails. False, with
// the reason on stderr, if the picture was not written.
bool png_write_rgb(const char* path, int w, int h, const uint8_t* rgb);

// The same under a name no file has yet: stem + ext, else stem + "-2" + ext,
// "-3" and so on. The name written, or empty on a failure (said on stderr,
// and in *error if given).
std::string png_write_new(const std::string& stem, int w, int h, const uint8_t* rgb, const std::string& ext = ".png",
                          std::string* error = nullptr);
