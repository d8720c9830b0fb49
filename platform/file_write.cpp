#include "platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

bool fail(const std::string& path, const char* why) {
    std::fprintf(stderr, "sinostra: cannot write %s: %s\n", path.c_str(), why);
    return false;
}

// mkstemp makes a file for its owner only: the file gets the rights any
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

// The contents in a temporary file beside path, made with a name of its own
// (so never a file someone else has), with the rights a new file gets.
bool write_temporary(const std::string& path, const FileBody& body, std::string& tmp) {
    tmp = (std::filesystem::path(path).parent_path() / ".sinostra-XXXXXX").string();
    int fd = mkstemp(tmp.data());
    if (fd < 0) return fail(path, std::strerror(errno));
    FILE* f = give_new_file_rights(fd) ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        int err = errno;
        close(fd);
        unlink(tmp.c_str());
        return fail(path, std::strerror(err));
    }
    errno = 0;
    bool ok = body(f);
    ok = (std::fclose(f) == 0) && ok;
    if (ok) return true;
    int err = errno;
    unlink(tmp.c_str());
    return fail(path, err ? std::strerror(err) : "the contents could not be encoded");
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

bool file_write(const char* path, const FileBody& body) {
    std::error_code ec;
    auto st = std::filesystem::symlink_status(path, ec);
    if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
        return fail(path, std::filesystem::is_symlink(st) ? "a symbolic link is there (left as it is)"
                                                          : "something other than a file is there (left as it is)");
    std::string tmp;
    return write_temporary(path, body, tmp) && put_in_place(tmp, path);
}

std::string file_write_new(const std::string& stem, const std::string& ext, const FileBody& body) {
    std::string tmp;
    if (!write_temporary(stem + ext, body, tmp)) return "";
    // The name is taken by creating it, which fails if anything is there:
    // the file then replaces only the empty one made here.
    for (int n = 1; n < 10000; n++) {
        std::string name = stem + (n > 1 ? "-" + std::to_string(n) : "") + ext;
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
    fail(stem + ext, "every name is taken");
    return "";
}
