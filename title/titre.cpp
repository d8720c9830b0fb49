#include "title/titre.h"

void Aff_pre_QUOREL() {}
