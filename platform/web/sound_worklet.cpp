// The page's sound on the browser's audio rendering thread: the core's
// synthesis alone, built as a WebAssembly module of its own that the page's
// AudioWorklet (sound_worklet.js) runs. The program posts it only its
// parameters; nothing the page's main thread does reaches the samples.
#include <emscripten.h>

#include <algorithm>

#include "platform/platform.h"
#include "sound/sound.h"

namespace {
constexpr int QUANTUM = 128;      // samples an AudioWorklet makes at a time
int16_t block[QUANTUM];
}  // namespace

extern "C" {

// The parameters of oscillation onde as the program has them.
EMSCRIPTEN_KEEPALIVE void sound_set(int onde, int amplitude, int period, int phase) {
    snd.maxi[onde].store(amplitude);
    snd.periode[onde].store(period);
    snd.phase[onde].store(phase);
}

EMSCRIPTEN_KEEPALIVE void sound_on(int on) { snd.on.store(on != 0); }

EMSCRIPTEN_KEEPALIVE int16_t* sound_block() { return block; }

// The next n samples into the block; 0 once the sound has faded out.
EMSCRIPTEN_KEEPALIVE int sound_fill(int n) { return snd_fill(block, std::min(n, QUANTUM)); }
}
