// The script reader takes any bytes: it accepts them or names the first bad
// line with a one-line message, and never crashes or hangs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int line = 0;
    std::string message;
    if (script_parse(text, line, message)) return 0;
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (line < 1 || size_t(line) > lines || message.empty() || message.find('\n') != std::string::npos) std::abort();
    return 0;
}
