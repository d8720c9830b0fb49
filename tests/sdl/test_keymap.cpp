// Key presses and text input to the program's key codes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/keymap.h"

namespace {

// Returns just the codes keymap_keydown reports, so a case checks their number as well as their
// values. The count must stay within 0 to 2, the size of out; a key that gives no code yields an
// empty vector.
std::vector<int> keydown(SDL_Keycode k, Uint16 mod) {
    int out[2] = {-1, -1};
    int n = keymap_keydown(k, mod, out);
    return std::vector<int>(out, out + n);
}

// Same for text input. max is the room the mapping is told it has, and must not exceed the 32
// entries of out.
std::vector<int> text(const char* s, int max = 32) {
    int out[32];
    int n = keymap_text(s, out, max);
    return std::vector<int>(out, out + n);
}

// A plain key gives one code, an extended one a 0 followed by its scan code, as getch does under
// DOS. Keys that also arrive as text must give nothing here, or they would be typed twice; that is
// why keypad 8 depends on Num Lock. Ctrl with a letter gives its place in the alphabet, so Ctrl+C
// is 3, but Ctrl+Alt is left to the text path.
TEST(Keymap, KeyDown) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        std::vector<int> codes;
    } cases[] = {
        {"Enter", SDLK_RETURN, KMOD_NONE, {13}},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, {13}},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
        {"Tab", SDLK_TAB, KMOD_NONE, {9}},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, {0, 15}},
        {"Escape", SDLK_ESCAPE, KMOD_NONE, {27}},
        {"F1", SDLK_F1, KMOD_NONE, {0, 59}},
        {"F10", SDLK_F10, KMOD_NONE, {0, 68}},
        {"F11", SDLK_F11, KMOD_NONE, {0, 133}},
        {"F12", SDLK_F12, KMOD_NONE, {0, 134}},
        {"Up", SDLK_UP, KMOD_NONE, {0, 72}},
        {"Down", SDLK_DOWN, KMOD_NONE, {0, 80}},
        {"Left", SDLK_LEFT, KMOD_NONE, {0, 75}},
        {"Right", SDLK_RIGHT, KMOD_NONE, {0, 77}},
        {"Home", SDLK_HOME, KMOD_NONE, {0, 71}},
        {"End", SDLK_END, KMOD_NONE, {0, 79}},
        {"Page Up", SDLK_PAGEUP, KMOD_NONE, {0, 73}},
        {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, {0, 81}},
        {"Insert", SDLK_INSERT, KMOD_NONE, {0, 82}},
        {"Delete", SDLK_DELETE, KMOD_NONE, {0, 83}},
        {"Shift+Up", SDLK_UP, KMOD_LSHIFT, {0, 72}},
        {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, {0, 72}},
        {"keypad . without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, {0, 83}},
        {"keypad 8 with Num Lock (text)", SDLK_KP_8, KMOD_NUM, {}},
        {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, {}},
        {"Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, {}},
        {"Alt alone", SDLK_LALT, KMOD_LALT, {}},
        {"a (text)", SDLK_a, KMOD_NONE, {}},
        {"Shift+a (text)", SDLK_a, KMOD_LSHIFT, {}},
        {"1 (text)", SDLK_1, KMOD_NONE, {}},
        {"space (text)", SDLK_SPACE, KMOD_NONE, {}},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, {1}},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, {3}},
        {"Ctrl+Z", SDLK_z, KMOD_RCTRL, {26}},
        {"Ctrl+Alt+e (AltGr, text)", SDLK_e, KMOD_LCTRL | KMOD_LALT, {}},
        {"Alt+Enter (the window's)", SDLK_RETURN, KMOD_LALT, {}},
        {"Alt+keypad Enter (the window's)", SDLK_KP_ENTER, KMOD_RALT, {}},
    };
    // EXPECT lets the remaining cases run after a failure, and the label tells which one failed.
    for (const auto& c : cases) EXPECT_EQ(keydown(c.key, c.mod), c.codes) << c.what;
}

// Codes are Latin-1 values decoded from UTF-8: C3 A9 is 3 * 64 + 41 = 233. Characters above 255
// and malformed bytes are dropped without disturbing their neighbours.
TEST(Keymap, Text) {
    struct Case {
        const char* text;
        std::vector<int> codes;
    } cases[] = {
        {"1", {49}},
        {"A", {65}},
        {"\xC3\xA9", {233}},                  // é
        {"\xC3\xBF", {255}},                  // ÿ, the last Latin-1 one
        {"\xC2\xA0", {160}},                  // no-break space
        {"\xE2\x82\xAC", {}},                 // € is not Latin-1
        {"\xF0\x9F\x98\x80", {}},             // nor is an emoji
        {"a\xE2\x82\xAC" "b", {97, 98}},      // a dropped one leaves its neighbours
        {"\xC3\xA7\xC3\xA0", {231, 224}},     // çà
        {"\xA9x", {120}},                     // a stray continuation byte
        {"\xC3", {}},                         // a sequence cut short
        {"\xC1\x81" "b", {98}},               // an overlong "A" is no character
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.text), c.codes) << c.text;
}

// The count returned is what was stored, not what the whole text would need: six letters with room
// for three give 3.
TEST(Keymap, TextStopsAtTheRoomGiven) {
    EXPECT_EQ(text("abcdef", 3), (std::vector<int>{97, 98, 99}));
}

}  // namespace
