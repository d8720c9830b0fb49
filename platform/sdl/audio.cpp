#include "platform/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl/os.h"

namespace {

constexpr int AUDIO_BLOCK = PLAT_SOUND_RATE / 50;  // 20 ms a device period: an edit is heard within 40 ms

struct Audio {
    SDL_AudioDeviceID device;     // 0 until the sound is first asked for
    bool sound_on;                // the program's sound plays, or fades out when not
    bool running;                 // the device is not paused
    std::atomic<bool> faded;      // the callback's: the sound has faded out
    // The callback's figures.
    Uint64 called_at;             // its last block, 0 when the device starts
    long long fed;                // samples given in all
    long underruns;               // blocks asked for after the device's two had played
    Uint64 longest;               // ticks of the longest block made
};
Audio audio;

// SDL's audio thread asks for each block as the device needs it: the sound
// goes on whatever the program's thread does. A device holds two blocks
// (SDL's own drivers do): asked for more than two blocks after the last, it
// has run dry.
void SDLCALL play(void*, Uint8* stream, int len) {
    Uint64 now = SDL_GetPerformanceCounter();
    int n = len / int(sizeof(int16_t));
    if (!snd_fill(reinterpret_cast<int16_t*>(stream), n)) audio.faded = true;
    audio.longest = std::max(audio.longest, SDL_GetPerformanceCounter() - now);
    Uint64 two = 2 * Uint64(n) * SDL_GetPerformanceFrequency() / PLAT_SOUND_RATE;
    if (audio.called_at && now - audio.called_at > two) audio.underruns++;
    audio.called_at = now;
    audio.fed += n;
}

// The fade-out of a program that quits plays to its end (two blocks at most)
// before the device closes.
void close_audio() {
    for (int i = 0; i < 10 && audio.running && !audio.sound_on && !audio.faded; i++) SDL_Delay(5);
    SDL_CloseAudioDevice(audio.device);
}

// The audio libraries tell of every device they try on stderr (ALSA's a
// dozen lines on a machine without a sound card): the program says it once.
SDL_AudioDeviceID open_device_quietly(const SDL_AudioSpec& want) {
    int saved = os_stderr_off();
    SDL_AudioDeviceID id = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // SDL converts to what the device takes.
        id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!id) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    os_stderr_back(saved);
    return id;
}

bool open_audio() {
    SDL_AudioSpec want{};
    want.freq = PLAT_SOUND_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = AUDIO_BLOCK;
    want.callback = play;
    audio.device = open_device_quietly(want);
    if (!audio.device) {
        std::fprintf(stderr, "sinostra: no sound: %s\n", SDL_GetError());
        return false;
    }
    // Its thread stops before the program's exit frees what it uses.
    std::atexit(close_audio);
    return true;
}

}  // namespace

void audio_rest() {
    if (!audio.running || audio.sound_on || !audio.faded) return;
    SDL_PauseAudioDevice(audio.device, 1);
    audio.running = false;
}

void audio_hold() {
    audio.sound_on = false;
    if (!audio.running) return;
    // SDL's callback has returned when this does.
    SDL_PauseAudioDevice(audio.device, 1);
    audio.running = false;
}

bool audio_fading() { return audio.running && !audio.sound_on; }

bool audio_sound(bool on) {
    audio.sound_on = on;
    if (!on) return true;     // snd_fill fades out, then the device rests
    if (!audio.device && !open_audio()) {
        audio.sound_on = false;
        return false;
    }
    if (!audio.running) {
        // The callback is not running while the device is paused.
        audio.faded = false;
        audio.called_at = 0;
        SDL_PauseAudioDevice(audio.device, 0);
        audio.running = true;
    }
    return true;
}


void audio_write_stats(FILE* f) {
    if (audio.device)
        std::fprintf(f, "audio_samples %lld\naudio_underruns %ld\naudio_block_max_us %llu\n", audio.fed, audio.underruns,
                     (unsigned long long)(audio.longest * 1000000 / SDL_GetPerformanceFrequency()));
}
