#include "platform/png_write.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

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

bool fail(const std::string& path, const char* why) {
    std::fprintf(stderr, "sinostra: cannot write %s: %s\n", path.c_str(), why);
    return false;
}

// mkstemp makes a file for its owner only: the picture gets the rights any
// new file gets. Windows files have no such rights.
bool give_new_file_rights(int fd) {
#ifdef _WIN32
    (void)fd;
    return true;
#else
    mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
#endif
}

// The picture in a temporary file beside path, made with a name of its own
// (so never a file someone else has), with the rights a new file gets.
bool write_temporary(const std::string& path, int w, int h, const uint8_t* rgb, std::string& tmp) {
    tmp = (std::filesystem::path(path).parent_path() / ".sinostra-XXXXXX").string();
    int fd = mkstemp(tmp.data());
    if (fd < 0) return fail(path, std::strerror(errno));
    PngJob j;
    j.f = give_new_file_rights(fd) ? fdopen(fd, "wb") : nullptr;
    if (!j.f) {
        int err = errno;
        close(fd);
        unlink(tmp.c_str());
        return fail(path, std::strerror(err));
    }
    j.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    j.info = j.png ? png_create_info_struct(j.png) : nullptr;
    bool ok = j.info && write_rows(j, w, h, rgb);
    png_destroy_write_struct(&j.png, &j.info);
    ok = (std::fclose(j.f) == 0) && ok;
    if (ok) return true;
    int err = errno;
    unlink(tmp.c_str());
    return fail(path, err ? std::strerror(err) : "the picture could not be encoded");
}

// Unlike rename() on Windows, this replaces a file that is there.
bool put_in_place(const std::string& tmp, const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (!ec) return true;
    unlink(tmp.c_str());
    return fail(path, ec.message().c_str());
}

}  // namespace

bool png_write_rgb(const char* path, int w, int h, const uint8_t* rgb) {
    std::error_code ec;
    auto st = std::filesystem::symlink_status(path, ec);
    if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
        return fail(path, std::filesystem::is_symlink(st) ? "a symbolic link is there (left as it is)"
                                                          : "something other than a file is there (left as it is)");
    std::string tmp;
    return write_temporary(path, w, h, rgb, tmp) && put_in_place(tmp, path);
}

std::string png_write_new(const std::string& stem, int w, int h, const uint8_t* rgb) {
    std::string tmp;
    if (!write_temporary(stem + ".png", w, h, rgb, tmp)) return "";
    // The name is taken by creating it, which fails if anything is there:
    // the picture then replaces only the empty file made here.
    for (int n = 1; n < 10000; n++) {
        std::string name = stem + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            int err = errno;
            unlink(tmp.c_str());
            fail(name, std::strerror(err));
            return "";
        }
        close(fd);
        if (put_in_place(tmp, name)) return name;
        unlink(name.c_str());
        return "";
    }
    unlink(tmp.c_str());
    fail(stem + ".png", "every name is taken");
    return "";
}
