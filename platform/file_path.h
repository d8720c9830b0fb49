#pragma once
// The program's file names are UTF-8 on every system: the command line, the
// scripts, the folders the system names. This is the one place where such a
// name becomes the system's own path (on Windows its UTF-16; a char string
// would be taken there in the C library's code page, not as UTF-8), for
// whatever opens, tests, moves or removes a file.
#include <filesystem>
#include <string>

inline std::filesystem::path file_path(const std::string& name) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return std::filesystem::path(name);
#endif
}
