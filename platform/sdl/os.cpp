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

#else

std::string os_pictures_folder() { return ""; }

#endif
