#pragma once
// The command line. With no arguments the program runs as it always did.
#include <string>
#include <string_view>

#include "platform/platform.h"

// Fills o from the arguments, and pace when --speed gives it. Returns -1 to go on, or the
// exit code to end with at once (0 after --help or --version, 2 after a usage
// error, which it has reported on stderr).
int read_options(int argc, char** argv, PlatOptions& o, int& pace);

// A whole number as the command line and scripts write it: decimal digits,
// a '-' in front when lo is negative, no '+', no spaces; leading zeros are
// allowed. False when s is not one or lies outside lo..hi.
bool whole_number(std::string_view s, long lo, long hi, long& out);

// Input quoted in a message: at most 40 bytes, anything but printable ASCII
// as \xHH, and "..." where it was cut.
std::string quoted(std::string_view s);
