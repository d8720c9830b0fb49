#pragma once
// Writing the plot's data (measure/data.h): the CSV file and, beside it, the
// small file of the program's version and the date; and the measure's readout. Each is written whole
// or not at all, as pictures are (platform/file_write.h).
#include <string>

// The data at path (and its companion file), replacing regular files there
// only. False, with the reason on stderr, if either was not written.
bool data_write(const char* path);
// The same under a name no file has yet: stem + ext, else stem + "-2" + ext
// and so on. The name written, or empty on a failure (said on stderr, and in
// *error if given).
std::string data_write_new(const std::string& stem, const std::string& ext = ".csv", std::string* error = nullptr);
// The measure's readout as UTF-8 text (measure/measure.h), the same two ways.
bool readout_write(const char* path);
std::string readout_write_new(const std::string& stem, const std::string& ext, std::string* error = nullptr);
