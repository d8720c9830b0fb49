#include "platform/sdl/os.h"

#ifdef _WIN32

#include <windows.h>
#include <shlobj.h>

#include <cstdio>

namespace {

// Started from the Explorer, the program opens no console; started from one,
// its messages (the help, errors, "Pas de souris !") go to that console,
// unless they were redirected. Done before main, so that nothing is missed.
// The messages are UTF-8, as the file names they hold: the console shows them
// so (its own code page, 850 in a French one, would garble every accent),
// and gets its code page back when the program ends.
struct ParentConsole {
    UINT code_page = 0;
    ParentConsole() {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
        code_page = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
        reopen(STD_OUTPUT_HANDLE, stdout);
        reopen(STD_ERROR_HANDLE, stderr);
    }
    ~ParentConsole() {
        if (code_page) SetConsoleOutputCP(code_page);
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
        // In the program's own file names, UTF-8.
        int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            folder.resize(size_t(n - 1));
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, folder.data(), n, nullptr, nullptr);
            folder += '\\';
        }
    }
    CoTaskMemFree(wide);
    return folder;
}

void os_quit_on_signals() {}

#else

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <thread>

std::string os_pictures_folder() { return ""; }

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
