/*
 * Builds the whole WAV in memory, a 44-byte header and then the samples, and hands it to
 * file_write in one piece.
 */
#include "platform/wav_write.h"

#include <cstdio>
#include <vector>

#include "platform/file_write.h"

namespace {

void put16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void tag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(t[i]));
}

}  // namespace

bool wav_write_mono16(const char* path, int rate, const int16_t* samples, size_t n) {
    // The file format is little-endian whatever the machine.
    std::vector<uint8_t> b;
    b.reserve(44 + n * 2);
    uint32_t data = uint32_t(n * 2);
    tag(b, "RIFF");
    // This size leaves out the first 8 of the 44 header bytes: 100 samples make 200 data bytes, so
    // 236 here.
    put32(b, 36 + data);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);                  // PCM
    put16(b, 1);                  // mono
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate) * 2); // bytes a second
    put16(b, 2);                  // bytes a sample
    put16(b, 16);                 // bits a sample
    tag(b, "data");
    put32(b, data);
    // The cast keeps a negative sample's two's complement bits: -2 becomes 0xFFFE, stored as FE
    // FF.
    for (size_t i = 0; i < n; i++) put16(b, uint16_t(samples[i]));
    return file_write(path, [&](FILE* f) { return std::fwrite(b.data(), 1, b.size(), f) == b.size(); });
}
