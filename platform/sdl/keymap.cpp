#include "platform/sdl/keymap.h"

#include <string_view>

#include "text/utf8.h"

namespace {

struct ScanKey {
    SDL_Keycode key;
    int scan;
};

// The PC scan codes of the keys that have no character.
constexpr ScanKey SCAN_KEYS[] = {
    {SDLK_F1, 59},       {SDLK_F2, 60},       {SDLK_F3, 61},     {SDLK_F4, 62},
    {SDLK_F5, 63},       {SDLK_F6, 64},       {SDLK_F7, 65},     {SDLK_F8, 66},
    {SDLK_F9, 67},       {SDLK_F10, 68},      {SDLK_F11, 133},   {SDLK_F12, 134},
    {SDLK_UP, 72},       {SDLK_DOWN, 80},     {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},
    {SDLK_HOME, 71},     {SDLK_END, 79},      {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81},
    {SDLK_INSERT, 82},   {SDLK_DELETE, 83},
};

// Without Num Lock the keypad is a second set of cursor keys; with it, its
// digits come as text.
constexpr ScanKey KEYPAD_KEYS[] = {
    {SDLK_KP_8, 72}, {SDLK_KP_2, 80}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77},
    {SDLK_KP_7, 71}, {SDLK_KP_1, 79}, {SDLK_KP_9, 73}, {SDLK_KP_3, 81},
    {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
};

int scan_of(SDL_Keycode key, Uint16 mod) {
    for (auto s : SCAN_KEYS)
        if (s.key == key) return s.scan;
    if (!(mod & KMOD_NUM))
        for (auto s : KEYPAD_KEYS)
            if (s.key == key) return s.scan;
    return 0;
}

}  // namespace

int keymap_keydown(SDL_Keycode key, Uint16 mod, int out[2]) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Alt+Enter belongs to the window (full screen), not to the program.
        if (mod & KMOD_ALT) return 0;
        out[0] = 13;
        return 1;
    case SDLK_BACKSPACE: out[0] = 8; return 1;
    case SDLK_TAB:
        // Shift+Tab is a key without a character, as on a PC.
        if (!(mod & KMOD_SHIFT)) {
            out[0] = 9;
            return 1;
        }
        out[0] = 0;
        out[1] = 15;
        return 2;
    case SDLK_ESCAPE: out[0] = 27; return 1;
    default: break;
    }
    // Control letters bring no text; with Alt too it may be AltGr, which does.
    if (key >= SDLK_a && key <= SDLK_z && (mod & KMOD_CTRL) && !(mod & KMOD_ALT)) {
        out[0] = key - SDLK_a + 1;
        return 1;
    }
    int scan = scan_of(key, mod);
    if (scan == 0) return 0;
    out[0] = 0;
    out[1] = scan;
    return 2;
}

int keymap_text(const char* utf8, int* out, int max) {
    std::string_view text(utf8);
    int n = 0;
    for (size_t at = 0; at < text.size() && n < max;) {
        char32_t cp;
        if (!utf8_next(text, at, cp)) {
            at++;  // a byte that starts no character
            continue;
        }
        if (cp >= 1 && cp <= 255) out[n++] = int(cp);
    }
    return n;
}
