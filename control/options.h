#pragma once
// The command line. With no arguments the program runs as it always did.
#include "platform/platform.h"

// Fills o and the run's pace from the arguments. Returns -1 to go on, or the
// exit code to end with at once (0 after --help or --version, 2 after a usage
// error, which it has reported on stderr).
int lire_options(int argc, char** argv, PlatOptions& o, int& pace);
