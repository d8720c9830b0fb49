#include "input/keyboard.h"

#include "input/poll.h"
#include "platform/platform.h"

Keyboard kbd;

void kbd_reset() { kbd = Keyboard{}; }

bool kbd_waiting() { return kbd.len > 0; }

int kbhit() {
    poll_input();
    return kbd.len > 0;
}

int getch() {
    while (kbd.len == 0) poll_input(PLAT_WANT_KEY);
    int c = kbd.buf[kbd.head];
    kbd.head = (kbd.head + 1) % KBD_SIZE;
    kbd.len--;
    polls.quiet = -1;  // the program is answering it: the next two polls are not idle
    return c;
}

void ev_key(int code) {
    if (code < 0 || code > 255 || kbd.len == KBD_SIZE) return;
    kbd.buf[(kbd.head + kbd.len) % KBD_SIZE] = uint8_t(code);
    kbd.len++;
}
