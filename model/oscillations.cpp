#include "model/oscillations.h"

void C_pulsation() {}
