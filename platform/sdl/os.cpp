#include "platform/sdl/os.h"

#ifdef _WIN32

#include <windows.h>
#include <shlobj.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/file_path.h"

namespace {

// Writes UTF-8 text into the console as UTF-16, whatever its code page.
void write_console(HANDLE console, const std::string& text) {
    if (text.empty()) return;
    std::wstring wide(text.size(), L'\0');
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
    DWORD written;
    if (n > 0) WriteConsoleW(console, wide.data(), DWORD(n), &written, nullptr);
}

// The length of s without a character cut at its end.
size_t whole_characters(const std::string& s) {
    size_t n = s.size(), tail = 0;  // continuation bytes at the end
    while (tail < 3 && tail < n && (s[n - 1 - tail] & 0xC0) == 0x80) tail++;
    if (tail == n) return n;
    unsigned char lead = (unsigned char)s[n - 1 - tail];
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > tail + 1 ? n - tail - 1 : n;
}

// What comes through the pipe, into the console; a character cut between
// two reads waits for its end.
void copy_to_console(HANDLE pipe, HANDLE console) {
    std::string pending;
    char buf[4096];
    DWORD n;
    while (ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n > 0) {
        pending.append(buf, n);
        size_t whole = whole_characters(pending);
        write_console(console, pending.substr(0, whole));
        pending.erase(0, whole);
    }
    write_console(console, pending);
}

// Started from the Explorer, the program opens no console; started from one,
// its messages (the help, errors, "Pas de souris !") go to that console,
// unless they were redirected. Done before main, so that nothing is missed.
// The messages are UTF-8, as the file names they hold, which the C library
// would give the console in the console's code page (850 in a French one),
// garbling every accent: they go through a pipe to a thread that writes them
// into the console as UTF-16, and is waited for when the program ends.
struct ParentConsole {
    std::thread copier;
    int routed[2] = {-1, -1};  // the C library's files of stdout and stderr that go through the pipe

    ParentConsole() {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
        bool out = to_console(STD_OUTPUT_HANDLE), err = to_console(STD_ERROR_HANDLE);
        if (!out && !err) return;
        HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        HANDLE pipe_in, pipe_out;
        if (console == INVALID_HANDLE_VALUE || !CreatePipe(&pipe_in, &pipe_out, nullptr, 0)) return;
        int fd = _open_osfhandle(intptr_t(pipe_out), _O_WRONLY | _O_TEXT);
        if (fd < 0) return;
        if (out) routed[0] = route(fd, stdout, STD_OUTPUT_HANDLE);
        if (err) routed[1] = route(fd, stderr, STD_ERROR_HANDLE);
        _close(fd);
        copier = std::thread(copy_to_console, pipe_in, console);
    }
    ~ParentConsole() {
        if (!copier.joinable()) return;
        // The pipe's last writer gone, the thread ends once it has written all.
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd : routed)
            if (fd >= 0) _close(fd);
        copier.join();
    }
    // Whether what the program writes there belongs in the console: it is
    // the console itself, or nothing (a program without a console of its own).
    static bool to_console(DWORD which) {
        HANDLE h = GetStdHandle(which);
        DWORD mode;
        return !h || h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_UNKNOWN || GetConsoleMode(h, &mode);
    }
    // The stream's file made the pipe; that file, or -1.
    static int route(int pipe, FILE* f, DWORD which) {
        // Without a console of its own the program has no file there to replace yet.
        if ((_fileno(f) < 0 || _get_osfhandle(_fileno(f)) < 0) && !std::freopen("NUL", "w", f)) return -1;
        int fd = _fileno(f);
        if (_dup2(pipe, fd) != 0) return -1;
        SetStdHandle(which, HANDLE(_get_osfhandle(fd)));
        std::setvbuf(f, nullptr, _IONBF, 0);
        return fd;
    }
} parent_console;

// A name the system gives, in UTF-8 as the program's own file names are.
std::string utf8(const wchar_t* wide) {
    std::string s;
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
        s.resize(size_t(n - 1));
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, s.data(), n, nullptr, nullptr);
    }
    return s;
}

}  // namespace

// The user's Pictures folder, where Windows puts its own screenshots; the
// current folder is often the program's, on a key or a read-only share.
std::string os_pictures_folder() {
    PWSTR wide = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &wide) == S_OK) {
        folder = utf8(wide);
        if (!folder.empty()) folder += '\\';
    }
    CoTaskMemFree(wide);
    return folder;
}

void os_quit_on_signals() {}

void os_language() {
    const char* lang = std::getenv("LANG");
    if (lang && *lang) return;
    bool french = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH;
    _putenv_s("LANG", french ? "fr_FR.UTF-8" : "en_US.UTF-8");
}

std::string os_program_folder() {
    wchar_t wide[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, wide, MAX_PATH);
    if (n == 0 || n == MAX_PATH) return "";
    std::string path = utf8(wide);
    return path.substr(0, path.find_last_of("\\/") + 1);
}

bool os_start_again(const std::vector<std::string>& args) {
    wchar_t exe[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // Each argument quoted: a path may hold spaces, never a quotation mark.
    std::wstring line = L"\"" + std::wstring(exe) + L"\"";
    for (const std::string& a : args) line += L" \"" + file_path(a).wstring() + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (n == 0 || n == MAX_PATH || !CreateProcessW(exe, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::fprintf(stderr, "sinostra: cannot start the program again (error %lu)\n", GetLastError());
        return false;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

#else

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>

#include <cstring>
#include <thread>

#include <unistd.h>

std::string os_pictures_folder() { return ""; }

void os_language() {}

std::string os_program_folder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || size_t(n) == sizeof path) return "";
    std::string p(path, size_t(n));
    return p.substr(0, p.rfind('/') + 1);
}

extern char** environ;

bool os_start_again(const std::vector<std::string>& args) {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || size_t(n) == sizeof path) {
        std::fputs("sinostra: cannot start the program again: its file is not known\n", stderr);
        return false;
    }
    std::string self(path, size_t(n));
    std::vector<char*> argv;
    argv.push_back(self.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int e = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ);
    if (e != 0) std::fprintf(stderr, "sinostra: cannot start the program again: %s\n", std::strerror(e));
    return e == 0;
}
namespace {

struct QuitSignals {              // the signals that ask to quit
    sigset_t set;
    bool taken;                   // their thread is there
};
QuitSignals quit_signals;

}  // namespace

// SDL's own handlers only set a flag that the next look at the events reads:
// a signal that came just before an idle wait, or to another thread, went
// unseen until some input. Here every thread started later inherits the
// signals blocked, and one thread takes them and pushes SDL_QUIT, which
// wakes the wait.
void os_quit_on_signals() {
    if (quit_signals.taken) return;
    quit_signals.taken = true;
    sigemptyset(&quit_signals.set);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&quit_signals.set, sig);
    pthread_sigmask(SIG_BLOCK, &quit_signals.set, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::thread([] {
        for (;;) {
            int sig;
            if (sigwait(&quit_signals.set, &sig) != 0) continue;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }).detach();
}

#endif

// The same on every system.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

long long os_wall_ms() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

std::tm os_local_time(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string os_saved_stem() {
    std::tm tm = os_local_time(std::time(nullptr));
    char name[64];
    std::strftime(name, sizeof name, "sinostra-%Y%m%d-%H%M%S", &tm);
    return os_pictures_folder() + name;
}

#ifdef _WIN32
constexpr const char* NULL_DEVICE = "NUL";
#else
constexpr const char* NULL_DEVICE = "/dev/null";
#endif

int os_stderr_off() {
    std::fflush(stderr);
    int saved = dup(2), null = open(NULL_DEVICE, O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
    return saved;
}

void os_stderr_back(int saved) {
    if (saved < 0) return;
    dup2(saved, 2);
    close(saved);
}
