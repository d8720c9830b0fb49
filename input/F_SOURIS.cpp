/*
 * Wraps the mouse service: every call fills a zeroed register block, puts the function number in
 * ax and reads any answer back from the same block. Pos_b_souris copies its answer into the shared
 * SOURIS, which stays as it was until the next call.
 */
#include "input/F_SOURIS.h"

#include "input/mouse.h"
#include "model/globals.h"

int Test_init_souris() {
    MouseRegs registres{};
    registres.ax = 0;
    mouse_service(registres);
    return registres.ax != 0 ? 1 : 0;
}

void Montre_souris() {
    MouseRegs registres{};
    registres.ax = 1;
    mouse_service(registres);
}

void Cache_souris() {
    MouseRegs registres{};
    registres.ax = 2;
    mouse_service(registres);
}

void Pos_b_souris() {
    MouseRegs registres{};
    registres.ax = 3;
    mouse_service(registres);
    SOURIS.x = registres.cx;
    SOURIS.y = registres.dx;
    // The button word orders left, right, middle: bx = 5 gives bg = 1, bc = 1, bd = 0.
    SOURIS.bg = (registres.bx & 1) ? 1 : 0;
    SOURIS.bc = (registres.bx & 4) ? 1 : 0;
    SOURIS.bd = (registres.bx & 2) ? 1 : 0;
}

void Limit_X_souris(int Xmin, int Xmax) {
    MouseRegs registres{};
    registres.ax = 7;
    registres.cx = uint16_t(Xmin);
    registres.dx = uint16_t(Xmax);
    mouse_service(registres);
}

void Limit_Y_souris(int Ymin, int Ymax) {
    MouseRegs registres{};
    registres.ax = 8;
    registres.cx = uint16_t(Ymin);
    registres.dx = uint16_t(Ymax);
    mouse_service(registres);
}
