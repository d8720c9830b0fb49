#include "platform/png_write.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct PngJob {
    FILE* f = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

bool write_rows(PngJob& j, int w, int h, const uint8_t* rgb) {
    if (setjmp(png_jmpbuf(j.png))) return false;
    png_init_io(j.png, j.f);
    png_set_IHDR(j.png, j.info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(j.png, j.info);
    for (int y = 0; y < h; y++) png_write_row(j.png, rgb + size_t(y) * size_t(w) * 3);
    png_write_end(j.png, j.info);
    return true;
}

}  // namespace

bool png_write_rgb(const char* path, int w, int h, const uint8_t* rgb) {
    // Written beside the target, then renamed, so that a failure never leaves
    // a truncated picture under the asked name.
    std::string tmp = std::string(path) + ".part";
    PngJob j;
    j.f = std::fopen(tmp.c_str(), "wb");
    if (!j.f) {
        std::fprintf(stderr, "sinostra: cannot write %s: %s\n", path, std::strerror(errno));
        return false;
    }
    j.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    j.info = j.png ? png_create_info_struct(j.png) : nullptr;
    bool ok = j.info && write_rows(j, w, h, rgb);
    png_destroy_write_struct(&j.png, &j.info);
    ok = (std::fclose(j.f) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path) != 0) ok = false;
    if (!ok) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "sinostra: cannot write %s: %s\n", path, std::strerror(errno));
    }
    return ok;
}
