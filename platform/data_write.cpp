#include "platform/data_write.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "measure/data.h"
#include "measure/measure.h"
#include "platform/file_path.h"
#include "platform/file_write.h"

namespace {

FileBody text(const std::string& s) {
    return [s](FILE* f) { return std::fwrite(s.data(), 1, s.size(), f) == s.size(); };
}

// The companion's extension for the data's: m.csv goes with m.txt, m.dat with m.dat.txt.
std::string companion_ext(const std::string& ext) { return data_info_path(ext); }

// A companion file replaces only an earlier one, which starts with the
// program's name: a text of the user's that happens to have its name (notes.txt
// beside notes.csv) is left as it is.
bool companion_may_replace(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_path(path), ec)) return true;
    FILE* f = file_open(path, "rb");
    if (!f) return true;
    char head[9] = {};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n == sizeof head && std::memcmp(head, "SINOSTRA ", sizeof head) == 0) return true;
    std::fprintf(stderr, "sinostra: cannot write %s: a file that is not the data's companion is there (left as it is)\n",
                 path.c_str());
    return false;
}

}  // namespace

bool data_write(const char* path) {
    std::string info = data_info_path(path);
    if (!companion_may_replace(info)) return false;
    std::vector<FilePart> pair{{path, text(data_csv())}, {info, text(data_info())}};
    return files_write(pair);
}

std::string data_write_new(const std::string& stem, const std::string& ext, std::string* error) {
    return files_write_new(stem, {{ext, text(data_csv())}, {companion_ext(ext), text(data_info())}}, error);
}

bool readout_write(const char* path) { return file_write(path, text(measure_readout())); }

std::string readout_write_new(const std::string& stem, const std::string& ext, std::string* error) {
    return file_write_new(stem, ext, text(measure_readout()), error);
}
