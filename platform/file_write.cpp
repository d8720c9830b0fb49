#include "platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/file_path.h"

namespace fs = std::filesystem;

namespace {

// Says why path was not written, on stderr and in *error if asked.
bool fail(const std::string& path, const char* why, std::string* error) {
    std::string message = "cannot write " + path + ": " + why;
    std::fprintf(stderr, "sinostra: %s\n", message.c_str());
    if (error) *error = message;
    return false;
}

// A file made at path, failing if anything is there; it gets the rights any
// new file gets.
int create_new(const fs::path& path) {
#ifdef _WIN32
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
#endif
}

// A recording's file: created, failing if anything is there, or opened as
// it is. Windows' C library would end lines with CR LF.
int open_stream(const fs::path& path, bool create) {
#ifdef _WIN32
    return _wopen(path.c_str(), _O_WRONLY | _O_BINARY | (create ? _O_CREAT | _O_EXCL : 0), _S_IREAD | _S_IWRITE);
#else
    return open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0), 0666);
#endif
}

// Why anything at path but a regular file is left as it is, or null.
const char* not_a_file(const std::string& path) {
    std::error_code ec;
    auto st = fs::symlink_status(file_path(path), ec);
    if (!fs::exists(st) || fs::is_regular_file(st)) return nullptr;
    return fs::is_symlink(st) ? "a symbolic link is there (left as it is)"
                              : "something other than a file is there (left as it is)";
}

void remove_file(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// The contents in a temporary file beside path, made under a name of its own
// (so never a file someone else has).
bool write_temporary(const std::string& path, const FileBody& body, fs::path& tmp, std::string* error) {
    std::random_device random;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; tries++) {
        tmp = file_path(path).parent_path() / (".sinostra-" + std::to_string(random() % 1000000000));
        fd = create_new(tmp);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(path, std::strerror(errno), error);
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        int err = errno;
        close(fd);
        remove_file(tmp);
        return fail(path, std::strerror(err), error);
    }
    errno = 0;
    bool ok = body(f);
    ok = (std::fclose(f) == 0) && ok;
    if (ok) return true;
    int err = errno;
    remove_file(tmp);
    return fail(path, err ? std::strerror(err) : "the contents could not be encoded", error);
}

// Unlike rename() on Windows, this replaces a file that is there.
bool put_in_place(const fs::path& tmp, const std::string& path, std::string* error) {
    std::error_code ec;
    fs::rename(tmp, file_path(path), ec);
    if (!ec) return true;
    remove_file(tmp);
    return fail(path, ec.message().c_str(), error);
}

}  // namespace

FILE* file_open(const std::string& name, const char* mode) {
#ifdef _WIN32
    std::wstring wide_mode(mode, mode + std::strlen(mode));
    return _wfopen(file_path(name).c_str(), wide_mode.c_str());
#else
    return std::fopen(name.c_str(), mode);
#endif
}

bool file_write(const char* path, const FileBody& body) {
    if (const char* why = not_a_file(path)) return fail(path, why, nullptr);
    fs::path tmp;
    return write_temporary(path, body, tmp, nullptr) && put_in_place(tmp, path, nullptr);
}

std::string file_write_new(const std::string& stem, const std::string& ext, const FileBody& body,
                           std::string* error) {
    fs::path tmp;
    if (!write_temporary(stem + ext, body, tmp, error)) return "";
    // The name is taken by creating it, which fails if anything is there:
    // the file then replaces only the empty one made here.
    for (int n = 1; n < 10000; n++) {
        std::string name = stem + (n > 1 ? "-" + std::to_string(n) : "") + ext;
        int fd = create_new(file_path(name));
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            int err = errno;
            remove_file(tmp);
            fail(name, std::strerror(err), error);
            return "";
        }
        close(fd);
        if (put_in_place(tmp, name, error)) return name;
        remove_file(file_path(name));
        return "";
    }
    remove_file(tmp);
    fail(stem + ext, "every name is taken", error);
    return "";
}

FileStream file_stream(const char* path, bool replace) {
    FileStream s{nullptr, false, not_a_file(path), false};
    if (s.why) return s;
    int fd = open_stream(file_path(path), true);
    s.created = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
        if (!replace) {
            s.exists = true;
            return s;
        }
        fd = open_stream(file_path(path), false);
    }
    if (fd < 0) {
        s.why = std::strerror(errno);
        return s;
    }
    // Only a regular file is emptied, once it is open.
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular || (!s.created && ftruncate(fd, 0) != 0) || !(s.f = fdopen(fd, "wb"))) {
        int err = errno;
        close(fd);
        if (s.created) remove_file(file_path(path));
        s.why = regular ? std::strerror(err) : "something other than a file is there (left as it is)";
        return s;
    }
    std::setvbuf(s.f, nullptr, _IONBF, 0);
    return s;
}

bool file_cut(FILE* f, long long size) {
    int fd = fileno(f);
    return fd >= 0 && ftruncate(fd, off_t(size)) == 0;
}
