#pragma once
// Writing the sound to a file, for the script backend.
#include <cstddef>
#include <cstdint>

// A mono 16-bit PCM WAV of n samples at rate, written as the pictures are
// (file_write.h): it replaces a regular file only. False, with the reason on
// stderr, if the file was not written.
bool wav_write_mono16(const char* path, int rate, const int16_t* samples, size_t n);
