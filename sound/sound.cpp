#include "sound/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "extras/commands.h"
#include "extras/extras.h"
#include "model/globals.h"
#include "platform/platform.h"

SndState snd;

namespace {

constexpr double RATE = PLAT_SOUND_RATE;
// Cycles a sample at period p are 440 * 100 / (p * 48000) = 11 / (12 p): the
// reference phase of each voice is the whole number 11 n mod 12 p.
static_assert(PLAT_SOUND_RATE * 11 == 440 * SND_PERIOD_LA * 12);
constexpr int64_t STEP = 11, CYCLE = 12;
constexpr double GAIN_STEP = SND_UNIT * 30 / (0.020 * RATE);  // a full amplitude change in 20 ms
constexpr double MASTER_STEP = 1 / (0.010 * RATE);            // on and off in 10 ms
// A voice out of step with another of the same period glides back with a
// time constant of 10 ms (in step within 50 ms): a passing change of pitch,
// never a jump.
const double GLIDE = std::exp(-1 / (0.010 * RATE));
constexpr double PI = std::numbers::pi;

double reference(const SndVoice& v) {
    return 2 * PI * double(v.count) / double(CYCLE * v.periode) + v.phase * PI / 180;
}

double wrap(double a) { return a - 2 * PI * std::floor(a / (2 * PI) + 0.5); }

double towards(double from, double to, double step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

// A voice takes the parameters in force when they are in range (a typed
// value being refused is not) and keeps its phase running through the change.
void follow(SndVoice& v, int onde) {
    int p = snd.periode[onde].load(std::memory_order_relaxed), ph = snd.phase[onde].load(std::memory_order_relaxed);
    if (p < 5 || p > 400 || ph < 0 || ph > 359 || (p == v.periode && ph == v.phase)) return;
    bool running = v.periode != 0;
    double was = running ? reference(v) + v.drift : 0;
    v.periode = p;
    v.phase = ph;
    v.count = int64_t(snd.n % uint64_t(CYCLE * p)) * STEP % (CYCLE * p);
    v.drift = running ? wrap(was - reference(v)) : 0;
}

double amplitude(int onde) {
    int a = snd.maxi[onde].load(std::memory_order_relaxed);
    return a < 0 || a > 30 ? -1 : a * SND_UNIT;
}

// Only a voice sharing its period with another one heard needs its phase
// kept against it; alone it simply runs on.
bool shared(int onde, const double* target) {
    for (int o = 0; o < 3; o++)
        if (o != onde && snd.v[o].periode == snd.v[onde].periode && (snd.v[o].gain > 0 || target[o] > 0))
            return true;
    return false;
}

void update() {
    bool on = snd.wanted && snd.screen;
    if (on == snd.on.load()) return;
    // Playing before the backend is told: it may take its first block at once.
    snd.on.store(on);
    if (!plat->sound(on) && on) {
        snd.wanted = false;
        snd.on.store(false);
    }
}

}  // namespace

void snd_reset() {
    snd.wanted = snd.screen = false;
    for (int o = 0; o < 3; o++) {
        snd.maxi[o].store(0);
        snd.periode[o].store(0);
        snd.phase[o].store(0);
        snd.v[o] = SndVoice{};
    }
    snd.on.store(false);
    snd.n = 0;
    snd.master = 0;
}

void snd_publish() {
    for (int o = 0; o < 3; o++) {
        snd.maxi[o].store(maxi[o], std::memory_order_relaxed);
        snd.periode[o].store(periode[o], std::memory_order_relaxed);
        snd.phase[o].store(phase[o], std::memory_order_relaxed);
    }
}

void snd_voices(int v[9]) {
    for (int o = 0; o < 3; o++) {
        v[3 * o] = snd.maxi[o].load(std::memory_order_relaxed);
        v[3 * o + 1] = snd.periode[o].load(std::memory_order_relaxed);
        v[3 * o + 2] = snd.phase[o].load(std::memory_order_relaxed);
    }
}

void snd_want(bool on) {
    snd.wanted = on;
    update();
}

void snd_screen(bool up) {
    snd.screen = up;
    update();
}

void ev_sound() { snd_want(!snd.wanted); }

namespace {
void sound_command(int, int, int) { ev_sound(); }
bool sound_shortcut(int, int, int&, int&) { return true; }
bool sound_on() { return snd.wanted; }
}  // namespace

extern const Addition SOUND_ADDITION = {snd_reset,     snd_publish,    nullptr,     nullptr,
                                        sound_command, sound_shortcut, EXTRA_SOUND, sound_on};

bool snd_fill(int16_t* out, int n) {
    double target[3];
    bool glide[3];
    for (int o = 0; o < 3; o++) {
        follow(snd.v[o], o);
        double a = amplitude(o);
        target[o] = a < 0 ? snd.v[o].gain : a;
    }
    for (int o = 0; o < 3; o++) glide[o] = shared(o, target);
    bool on = snd.on.load();
    double master_target = on ? 1 : 0;
    for (int i = 0; i < n; i++) {
        snd.master = towards(snd.master, master_target, MASTER_STEP);
        double s = 0;
        for (int o = 0; o < 3; o++) {
            SndVoice& v = snd.v[o];
            if (v.periode == 0) continue;
            v.gain = towards(v.gain, target[o], GAIN_STEP);
            s += v.gain * std::cos(reference(v) + v.drift);
            v.count += STEP;
            if (v.count >= CYCLE * v.periode) v.count -= CYCLE * v.periode;
            if (glide[o]) v.drift *= GLIDE;
        }
        out[i] = int16_t(std::lround(std::clamp(snd.master * s, -32767.0, 32767.0)));
    }
    snd.n += uint64_t(n);
    return on || snd.master > 0;
}
