#include "platform/sdl/os.h"

#ifdef _WIN32

#include <windows.h>
#include <shlobj.h>

#include <cstdio>

namespace {

// Started from the Explorer, the program opens no console; started from one,
// its messages (the help, errors, "Pas de souris !") go to that console,
// unless they were redirected. Done before main, so that nothing is missed.
struct ParentConsole {
    ParentConsole() {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
        reopen(STD_OUTPUT_HANDLE, stdout);
        reopen(STD_ERROR_HANDLE, stderr);
    }
    static void reopen(DWORD which, FILE* f) {
        HANDLE h = GetStdHandle(which);
        if (h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) return;
        if (!std::freopen("CONOUT$", "w", f)) return;
        std::setvbuf(f, nullptr, _IONBF, 0);
    }
} parent_console;

}  // namespace

// The user's Pictures folder, where Windows puts its own screenshots; the
// current folder is often the program's, on a key or a read-only share.
std::string os_pictures_folder() {
    PWSTR wide = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &wide) == S_OK) {
        int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            folder.resize(size_t(n - 1));
            WideCharToMultiByte(CP_ACP, 0, wide, -1, folder.data(), n, nullptr, nullptr);
            folder += '\\';
        }
    }
    CoTaskMemFree(wide);
    return folder;
}

void os_quit_on_signals() {}

bool os_french() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH; }

std::string os_program_folder() {
    wchar_t wide[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, wide, MAX_PATH);
    if (n == 0 || n == MAX_PATH) return "";
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, int(n), nullptr, 0, nullptr, nullptr);
    std::string path(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, int(n), path.data(), bytes, nullptr, nullptr);
    return path.substr(0, path.find_last_of("\\/") + 1);
}

#else

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

std::string os_pictures_folder() { return ""; }

// The first of the variables that set the messages' language, as the C library reads them.
bool os_french() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return std::strncmp(v, "fr", 2) == 0;
    }
    return false;
}

std::string os_program_folder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || size_t(n) == sizeof path) return "";
    std::string p(path, size_t(n));
    return p.substr(0, p.rfind('/') + 1);
}

// SDL's own handlers only set a flag that the next look at the events reads:
// a signal that came just before an idle wait, or to another thread, went
// unseen until some input. Here every thread started later inherits the
// signals blocked, and one thread takes them and pushes SDL_QUIT, which
// wakes the wait.
void os_quit_on_signals() {
    static sigset_t quit_signals;
    static bool done;
    if (done) return;
    done = true;
    sigemptyset(&quit_signals);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&quit_signals, sig);
    pthread_sigmask(SIG_BLOCK, &quit_signals, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::thread([] {
        for (;;) {
            int sig;
            if (sigwait(&quit_signals, &sig) != 0) continue;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }).detach();
}

#endif
