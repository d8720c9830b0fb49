/*
 * Turns packed RGB rows into a PNG with libpng, inside a callback that file_write or
 * file_write_new runs with the stream; the callback's bool reports whether encoding succeeded.
 */
#include "platform/png_write.h"

#include <png.h>

#include <cstdio>

#include "platform/file_write.h"

namespace {

struct PngJob {
    FILE* f = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

bool write_rows(PngJob& j, int w, int h, const uint8_t* rgb) {
    // A libpng error in any call below jumps back here and becomes false; encode's frame, which
    // owns j, is still live then.
    if (setjmp(png_jmpbuf(j.png))) return false;
    png_init_io(j.png, j.f);
    png_set_IHDR(j.png, j.info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(j.png, j.info);
    // Widened before multiplying: at 30000 x 30000 the last offset, near 2.7e9, would overflow
    // int.
    for (int y = 0; y < h; y++) png_write_row(j.png, rgb + size_t(y) * size_t(w) * 3);
    png_write_end(j.png, j.info);
    return true;
}

// The picture through libpng into f.
bool encode(FILE* f, int w, int h, const uint8_t* rgb) {
    PngJob j;
    j.f = f;
    j.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    j.info = j.png ? png_create_info_struct(j.png) : nullptr;
    bool ok = j.info && write_rows(j, w, h, rgb);
    // Reached after success and failure alike; null pointers are accepted, and f stays open.
    png_destroy_write_struct(&j.png, &j.info);
    return ok;
}

}  // namespace

bool png_write_rgb(const char* path, int w, int h, const uint8_t* rgb) {
    return file_write(path, [&](FILE* f) { return encode(f, w, h, rgb); });
}

std::string png_write_new(const std::string& stem, int w, int h, const uint8_t* rgb, const std::string& ext,
                          std::string* error) {
    return file_write_new(stem, ext, [&](FILE* f) { return encode(f, w, h, rgb); }, error);
}
