#pragma once
// Writing the files the backends save (pictures, sounds). A file is written
// into a new temporary file of its own in the target's folder and then put in
// place, so that a failure never leaves a truncated file nor touches anything
// but that file.
#include <cstdio>
#include <functional>
#include <string>

// fopen for one of the program's file names (file_path.h).
FILE* file_open(const std::string& name, const char* mode);

// Writes a file's contents; false on a failure, with errno set if it was the system's.
using FileBody = std::function<bool(FILE*)>;

// The file at path, replacing a regular file there. Anything else at path (a
// folder, a device, a FIFO, a symbolic link) is left as it is and the write
// fails. False, with the reason on stderr, if the file was not written.
bool file_write(const char* path, const FileBody& body);

// The same under a name no file has yet: stem + ext, else stem + "-2" + ext,
// "-3" and so on. The name written, or empty on a failure (said on stderr,
// and in *error if given).
std::string file_write_new(const std::string& stem, const std::string& ext, const FileBody& body,
                           std::string* error = nullptr);

// A file written in parts as they come (a recording), with no buffer of the
// C library's and the same bytes on every system (no CR LF): made new at
// path, never over anything, or with replace a regular file there emptied.
// Anything but a regular file is left as it is. Opening never follows a link
// nor waits on a FIFO put there meanwhile.
struct FileStream {
    FILE* f;                      // null if it could not be opened:
    bool exists;                  // a file is there and replace was not asked,
    const char* why;              // or this is why
    bool created;                 // the file is new
};
FileStream file_stream(const char* path, bool replace);
// Cuts the file of a stream back to its first size bytes; false with errno
// set if it cannot.
bool file_cut(FILE* f, long long size);
