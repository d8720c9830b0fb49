// The command line takes any arguments: it goes on, ends with 0 (help,
// version) or rejects them with 2, and a run it accepts is well formed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Arguments are the NUL-separated pieces of the input.
    std::vector<std::string> args{"sinostra"};
    std::string cur;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += char(data[i]);
        }
    }
    if (!cur.empty()) args.push_back(cur);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    PlatOptions o;
    int pace = -7;
    int code = read_options(int(args.size()), argv.data(), o, pace);
    if (code != -1 && code != 0 && code != 2) std::abort();
    if (code == -1 && ((o.scale != 0 && (o.scale < 1 || o.scale > 10)) || (pace != -7 && (pace < 0 || pace > 100000))))
        std::abort();
    return 0;
}
