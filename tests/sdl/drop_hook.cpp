// Loaded before the program (LD_PRELOAD) to stand for a file manager, which
// Xvfb has none of: once the file DROP_WHEN names exists, the file DROP_FILE
// names is dropped on the window, as SDL hands on a real drop. The program
// started again by the drop does not inherit it.
#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Plain pointers: a std::string here might be built after start() has run.
const char* when;
const char* file;

void* watch(void*) {
    while (access(when, F_OK) != 0) usleep(50000);
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(file);
    SDL_PushEvent(&e);
    return nullptr;
}

__attribute__((constructor)) void start() {
    const char* w = std::getenv("DROP_WHEN");
    const char* f = std::getenv("DROP_FILE");
    if (!w || !f) return;
    when = strdup(w);
    file = strdup(f);
    unsetenv("DROP_WHEN");
    unsetenv("DROP_FILE");
    unsetenv("LD_PRELOAD");
    pthread_t t;
    if (pthread_create(&t, nullptr, watch, nullptr) == 0) pthread_detach(t);
}

}  // namespace
