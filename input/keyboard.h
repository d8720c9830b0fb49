#pragma once
// The console keyboard: a buffer of key codes 0..255 filled by the backend.
#include <cstdint>

int kbhit();                      // non-zero while a key waits; never waits, never takes one (a poll)
int getch();                      // the next key, waiting for one; no echo

constexpr int KBD_SIZE = 1024;    // keys held while the program draws; more are dropped

struct Keyboard {
    uint8_t buf[KBD_SIZE];
    int head, len;
};
extern Keyboard kbd;

void kbd_reset();
bool kbd_waiting();               // a key waits, without polling
