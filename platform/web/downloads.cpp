// What the page offers as downloads, where the desktop writes files: the
// pictures, data and readout a played script asks for, each under the
// file's own name (a plain one: the script sees to it), which the browser
// keeps from replacing another; the page's "Données" and its table.
#include <emscripten.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "measure/data.h"
#include "measure/measure.h"
#include "platform/data_write.h"
#include "platform/png_write.h"
#include "text/format.h"

extern "C" {
void web_save_png(const char* name, const uint8_t* rgb, int w, int h);
void web_download(const char* name, const char* text, size_t size);
}

namespace {

std::string table;                // web_data_csv's

}  // namespace

std::string png_write_new(const std::string& stem, int w, int h, const uint8_t* rgb, const std::string& ext,
                          std::string*) {
    web_save_png((stem + ext).c_str(), rgb, w, h);
    return stem + ext;
}

// Only a script run writes to a path, and a page only plays.
bool png_write_rgb(const char* path, int w, int h, const uint8_t* rgb) {
    return !png_write_new(path, w, h, rgb, "").empty();
}

// The data a played script asks for are a download too, the CSV alone.
std::string data_write_new(const std::string& stem, const std::string& ext, std::string*) {
    std::string csv = data_csv();
    web_download((stem + ext).c_str(), csv.data(), csv.size());
    return stem + ext;
}

bool data_write(const char* path) { return !data_write_new(path, "").empty(); }

// And the measure's readout, as its text.
std::string readout_write_new(const std::string& stem, const std::string& ext, std::string*) {
    std::string text = measure_readout();
    web_download((stem + ext).c_str(), text.data(), text.size());
    return stem + ext;
}

bool readout_write(const char* path) { return !readout_write_new(path, "").empty(); }

// The page's "Données": the plot's data as sinostra-DATE-TIME.csv.
extern "C" EMSCRIPTEN_KEEPALIVE void web_data_download() {
    std::time_t t = std::time(nullptr);
    std::string stem = "sinostra";
    // Written by hand: the runtime's strftime is 4.5 KB of JavaScript for this one name.
    if (const std::tm* tm = std::localtime(&t))
        stem = format_text("sinostra-%04d%02d%02d-%02d%02d%02d", tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday,
                           tm->tm_hour, tm->tm_min, tm->tm_sec);
    data_write_new(stem, ".csv");
}

// The page's table of the data: the same CSV, as text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_data_csv() {
    table = data_csv();
    return table.c_str();
}

