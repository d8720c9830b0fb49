// The page has no file system: what it offers is downloads (downloads.cpp).
// A write that a played script or a layer asks of a file fails here, said as
// the desktop says a failed write, and nothing is ever there to keep, cut,
// measure or remove.
#include <cerrno>
#include <cstdio>

#include "platform/file_write.h"
#include "text/format.h"

namespace {

const char* const NO_FILES = "the page writes no files (it offers downloads)";

}  // namespace

FILE* file_open(const std::string&, const char*) {
    errno = ENOENT;
    return nullptr;
}

bool file_write(const char* path, const FileBody&) {
    format_out(stderr, "sinostra: cannot write %s: %s\n", path, NO_FILES);
    return false;
}

void file_keep(const std::string&, const char*) {}

FileStream file_stream(const char*, bool) { return {nullptr, false, NO_FILES, false}; }

bool file_cut(FILE*, long long) {
    errno = EBADF;
    return false;
}

unsigned long long file_size(const std::string&) { return 0; }

void file_remove(const std::string&) {}
