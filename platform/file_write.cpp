#include "platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <pthread.h>
#endif
#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <system_error>

#include "platform/file_path.h"

namespace fs = std::filesystem;

namespace {

constexpr int PARTS_MAX = 2;           // files written together: the data and their companion
constexpr size_t PATH_UNITS = 4096;    // of a temporary's path, in the system's own units

// What a write holds: the files it must never replace, and the temporary
// files being written, for a signal's handler to take away (plain arrays:
// a handler may not allocate).
struct Writes {
    std::vector<std::pair<std::string, const char*>> kept;  // a path, and why
    fs::path::value_type temporary[PARTS_MAX][PATH_UNITS];
    bool handled[3];                   // the handler below was put on this signal
};
Writes writes;

const int SIGNALS[] = {SIGINT, SIGTERM,
#ifdef SIGHUP
                       SIGHUP,
#endif
};

void remove_native(const fs::path::value_type* path) {
#ifdef _WIN32
    _wunlink(path);
#else
    unlink(path);
#endif
}

// A signal that would end the program mid-write: the temporaries go, then
// the program ends as the signal would have ended it.
extern "C" void end_on_signal(int sig) {
    for (auto& t : writes.temporary)
        if (t[0]) remove_native(t);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// While files are written, a signal left to its default (which ends the
// program there and then) removes the temporaries first; one that the
// program or its caller handles or ignores is left as it is.
void guard_signals(bool on) {
    for (size_t i = 0; i < std::size(SIGNALS); i++) {
        if (!on) {
            if (writes.handled[i]) std::signal(SIGNALS[i], SIG_DFL);
            writes.handled[i] = false;
            continue;
        }
        void (*before)(int) = std::signal(SIGNALS[i], end_on_signal);
        writes.handled[i] = before == SIG_DFL;
        if (!writes.handled[i] && before != SIG_ERR) std::signal(SIGNALS[i], before);
    }
}

// Signals held back while temporaries are made, named and put in place, so
// that a handler never sees a name half recorded nor a pair half placed.
struct HeldSignals {
#ifndef _WIN32
    sigset_t before;
    HeldSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : SIGNALS) sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, &before);
    }
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
#else
    HeldSignals() {}  // Windows has no signal masks: its Ctrl+C handler runs in a thread of its own
#endif
};

// Says why path was not written, on stderr and in *error if asked.
bool fail(const std::string& path, const std::string& why, std::string* error) {
    std::string message = "cannot write " + path + ": " + why;
    std::fprintf(stderr, "sinostra: %s\n", message.c_str());
    if (error) *error = message;
    return false;
}

// A file made at path, failing if anything is there; with these rights
// (before the umask).
int create_new(const fs::path& path, int rights = 0666) {
#ifdef _WIN32
    (void)rights;
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, rights);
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

// Why the file at path is one never replaced, or null.
const char* kept_file(const std::string& path) {
    std::error_code ec;
    for (const auto& [kept, why] : writes.kept)
        if (fs::equivalent(file_path(path), file_path(kept), ec)) return why;
    return nullptr;
}

void remove_file(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// A file that a write replaces: whether one is there, and what it keeps.
struct Replaced {
    bool there;
    struct stat st;
};

// Why the file at path may not be replaced (empty if it may): anything but
// a regular file, a file kept, or one the user could not open for writing.
std::string check_target(const std::string& path, Replaced& r) {
    r.there = false;
    if (const char* why = not_a_file(path)) return why;
    if (const char* why = kept_file(path)) return why;
#ifdef _WIN32
    int fd = _wopen(file_path(path).c_str(), _O_WRONLY | _O_BINARY);
#else
    int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
#endif
    if (fd < 0) return errno == ENOENT ? "" : std::string(std::strerror(errno)) + " (left as it is)";
    r.there = fstat(fd, &r.st) == 0;
    close(fd);
    return "";
}

// A temporary file that replaces another takes that file's rights and,
// where the system lets the user give it, its owner and group.
void keep_rights(int fd, const Replaced& r) {
#ifdef _WIN32
    (void)fd;
    (void)r;
#else
    if (!r.there) return;
    // Only root may give a file away: otherwise it is the writer's, with its
    // group kept where the writer is in it (as cp -p does). A mode refused
    // leaves it private, never more open than it was.
    if (fchown(fd, r.st.st_uid, r.st.st_gid) != 0) (void)!fchown(fd, uid_t(-1), r.st.st_gid);
    (void)!fchmod(fd, r.st.st_mode & 0777);
#endif
}

// The contents in a temporary file beside path, made under a name of its own
// (so never a file someone else has), in slot of the temporaries.
bool write_temporary(const std::string& path, const FileBody& body, const Replaced& r, int slot, fs::path& tmp,
                     std::string* error) {
    std::random_device random;
    int fd = -1;
    {
        HeldSignals held;
        for (int tries = 0; fd < 0 && tries < 100; tries++) {
            tmp = file_path(path).parent_path() / (".sinostra-" + std::to_string(random() % 1000000000));
            // Private while it is written: a replaced file's rights come at the end.
            fd = create_new(tmp, r.there ? 0600 : 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd >= 0 && slot < PARTS_MAX && tmp.native().size() < PATH_UNITS)
            std::copy_n(tmp.c_str(), tmp.native().size() + 1, writes.temporary[slot]);
    }
    if (fd < 0) return fail(path, std::strerror(errno), error);
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        int err = errno;
        close(fd);
        return fail(path, std::strerror(err), error);
    }
    errno = 0;
    bool ok = body(f);
    ok = std::fflush(f) == 0 && ok;
    if (ok) keep_rights(fd, r);
    ok = (std::fclose(f) == 0) && ok;
    if (ok) return true;
    int err = errno;
    return fail(path, err ? std::strerror(err) : "the contents could not be encoded", error);
}

// The temporaries of a write that did not end in place go.
void drop_temporaries(const std::vector<fs::path>& tmps) {
    HeldSignals held;
    for (const fs::path& t : tmps) remove_file(t);
    for (auto& t : writes.temporary) t[0] = 0;
}

// Unlike rename() on Windows, this replaces a file that is there.
bool put_in_place(const fs::path& tmp, const std::string& path, std::string* error) {
    std::error_code ec;
    fs::rename(tmp, file_path(path), ec);
    return !ec || fail(path, ec.message(), error);
}

// Each part's contents in a temporary of its own, each target checked
// first; the temporaries, or false (having said why) with none left.
bool write_all(const std::vector<FilePart>& parts, const std::string& stem, bool replace, std::vector<fs::path>& tmps,
               std::string* error) {
    std::vector<Replaced> targets(parts.size());
    for (size_t i = 0; i < parts.size(); i++) {
        std::string why = replace ? check_target(parts[i].path, targets[i]) : "";
        if (!why.empty()) return fail(parts[i].path, why, error);
    }
    guard_signals(true);
    for (size_t i = 0; i < parts.size(); i++) {
        fs::path tmp;
        bool ok = write_temporary(stem + parts[i].path, parts[i].body, targets[i], int(i), tmp, error);
        std::error_code ec;
        if (!tmp.empty() && fs::exists(tmp, ec)) tmps.push_back(tmp);
        if (!ok) {
            drop_temporaries(tmps);
            guard_signals(false);
            return false;
        }
    }
    return true;
}

// A name for every part, stem + n + its extension, all taken at once by
// creating them (which fails if anything is there): the files then replace
// only the empty ones made here. The suffix, or false.
bool take_names(const std::string& stem, const std::vector<FilePart>& parts, std::string& suffix, std::string* error) {
    for (int n = 1; n < 10000; n++) {
        suffix = n > 1 ? "-" + std::to_string(n) : "";
        size_t made = 0;
        int err = 0;
        for (; made < parts.size(); made++) {
            int fd = create_new(file_path(stem + suffix + parts[made].path));
            if (fd < 0) {
                err = errno;
                break;
            }
            close(fd);
        }
        if (made == parts.size()) return true;
        for (size_t i = 0; i < made; i++) remove_file(file_path(stem + suffix + parts[i].path));
        if (err != EEXIST) return fail(stem + suffix + parts[made].path, std::strerror(err), error);
    }
    return fail(stem + parts[0].path, "every name is taken", error);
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

void file_keep(const std::string& path, const char* why) { writes.kept.emplace_back(path, why); }

bool files_write(const std::vector<FilePart>& parts) {
    std::vector<fs::path> tmps;
    if (!write_all(parts, "", true, tmps, nullptr)) return false;
    bool ok = true;
    {
        HeldSignals held;
        for (size_t i = 0; i < parts.size() && ok; i++) ok = put_in_place(tmps[i], parts[i].path, nullptr);
        drop_temporaries(ok ? std::vector<fs::path>{} : tmps);
    }
    guard_signals(false);
    return ok;
}

bool file_write(const char* path, const FileBody& body) { return files_write({{path, body}}); }

std::string files_write_new(const std::string& stem, const std::vector<FilePart>& parts, std::string* error) {
    std::vector<fs::path> tmps;
    if (!write_all(parts, stem, false, tmps, error)) return "";
    std::string suffix;
    bool ok;
    {
        HeldSignals held;
        bool named = take_names(stem, parts, suffix, error);
        ok = named;
        for (size_t i = 0; i < parts.size() && ok; i++) ok = put_in_place(tmps[i], stem + suffix + parts[i].path, error);
        // Both or neither: the new names made here go again.
        if (named && !ok)
            for (const FilePart& p : parts) remove_file(file_path(stem + suffix + p.path));
        drop_temporaries(ok ? std::vector<fs::path>{} : tmps);
    }
    guard_signals(false);
    return ok ? stem + suffix + parts[0].path : "";
}

std::string file_write_new(const std::string& stem, const std::string& ext, const FileBody& body, std::string* error) {
    return files_write_new(stem, {{ext, body}}, error);
}

FileStream file_stream(const char* path, bool replace) {
    FileStream s{nullptr, false, not_a_file(path), false};
    if (!s.why && replace) s.why = kept_file(path);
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

unsigned long long file_size(const std::string& path) {
    std::error_code ec;
    uintmax_t bytes = fs::file_size(file_path(path), ec);
    return ec ? 0 : bytes;
}

void file_remove(const std::string& path) { remove_file(file_path(path)); }

bool file_cut(FILE* f, long long size) {
    int fd = fileno(f);
    return fd >= 0 && ftruncate(fd, off_t(size)) == 0;
}
