#pragma once
// Writing the files the backends save (pictures, sounds, data). A file is
// written into a new temporary file of its own in the target's folder and
// then put in place, so that a failure never leaves a truncated file nor
// touches anything but that file; a signal that ends the program meanwhile
// (SIGINT, SIGTERM, SIGHUP) takes the temporary file away first.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// fopen for one of the program's file names (file_path.h).
FILE* file_open(const std::string& name, const char* mode);

// Writes a file's contents; false on a failure, with errno set if it was the system's.
using FileBody = std::function<bool(FILE*)>;

// The file at path, replacing a regular file there that the user may write
// to (as a shell's > would), which keeps its permissions and, where the
// system lets the user give it, its owner. Anything else at path (a folder,
// a device, a FIFO, a symbolic link, a file the user may not write to, a
// file kept by file_keep) is left as it is and the write fails. False, with
// the reason on stderr, if the file was not written.
bool file_write(const char* path, const FileBody& body);

// A file of several: its path and its contents.
struct FilePart {
    std::string path;
    FileBody body;
};
// Files written together, as file_write writes one: each is checked and
// written in full before any is put in place, so that none is replaced
// unless all can be.
bool files_write(const std::vector<FilePart>& parts);

// The same under a name no file has yet: stem + ext, else stem + "-2" + ext,
// "-3" and so on. The name written, or empty on a failure (said on stderr,
// and in *error if given).
std::string file_write_new(const std::string& stem, const std::string& ext, const FileBody& body,
                           std::string* error = nullptr);
// Files under one new name together: stem + each part's path (an extension),
// all free, else stem + "-2" + each, and so on; all written or none. The
// first file's name, or empty on a failure.
std::string files_write_new(const std::string& stem, const std::vector<FilePart>& parts, std::string* error = nullptr);

// The file at path (the script that runs, the recording being made) is never
// replaced by a write nor by a stream; why says so, as "it is the script
// being run (left as it is)".
void file_keep(const std::string& path, const char* why);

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

// The size of the file at path, 0 if it cannot be told; the file at path
// removed, if it can be.
unsigned long long file_size(const std::string& path);
void file_remove(const std::string& path);
