#pragma once
// The program's only access to the mouse: six calls of the mouse service.
#include <cstdint>

struct SM {
    uint16_t x;                   // cursor column, screen pixels
    uint16_t y;                   // cursor row
    int16_t bg;                   // left button: 1 down, 0 up
    int16_t bc;                   // middle button
    int16_t bd;                   // right button
};

int Test_init_souris();           // resets the driver; 1 if a mouse answers, 0 if not
void Montre_souris();
void Cache_souris();
void Pos_b_souris();              // fills SOURIS
void Limit_X_souris(int Xmin, int Xmax);
void Limit_Y_souris(int Ymin, int Ymax);
