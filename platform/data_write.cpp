#include "platform/data_write.h"

#include "measure/data.h"
#include "measure/measure.h"
#include "platform/file_write.h"

namespace {

FileBody text(const std::string& s) {
    return [s](FILE* f) { return std::fwrite(s.data(), 1, s.size(), f) == s.size(); };
}

}  // namespace

bool data_write(const char* path) {
    return file_write(data_info_path(path).c_str(), text(data_info())) && file_write(path, text(data_csv()));
}

std::string data_write_new(const std::string& stem, const std::string& ext, std::string* error) {
    std::string name = file_write_new(stem, ext, text(data_csv()), error);
    if (!name.empty() && !file_write(data_info_path(name).c_str(), text(data_info()))) return "";
    return name;
}

bool readout_write(const char* path) { return file_write(path, text(measure_readout())); }

std::string readout_write_new(const std::string& stem, const std::string& ext, std::string* error) {
    return file_write_new(stem, ext, text(measure_readout()), error);
}
