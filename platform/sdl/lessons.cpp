/*
 * Finds the installed script files, turns a name given by the user into a path, and lists them by
 * title. The folder search and the directory scan are done afresh for each lookup or listing, so
 * nothing is cached here. A listing runs each file through the script parser and shows either its
 * title or the reason it cannot be played. The title comes from the parser's own state, so it has
 * to be asked for right after that file's check.
 */
#include "platform/sdl/lessons.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "text/language.h"
#include "platform/file_path.h"
#include "platform/file_write.h"
#include "platform/script/script.h"
#include "platform/sdl/os.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* EXT = ".txt";

// Names are UTF-8, whatever the system's own encoding of paths (file_path.h).
std::string text_of(const fs::path& p) {
    std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The first candidate that is a directory wins, so a folder beside the program hides the shared
// one. Empty when neither exists, which names() turns into an empty list.
fs::path folder() {
    fs::path here = file_path(os_program_folder());
    std::error_code e;
    for (fs::path f : {here / "lessons", here / ".." / "share" / "sinostra" / "lessons"})
        if (fs::is_directory(f, e)) return f;
    return {};
}

// Stems sorted by byte, as a directory gives its entries in no set order. The extension must match
// exactly: "A.TXT" is left out.
std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code e;
    if (dir.empty()) return out;
    for (const fs::directory_entry& f : fs::directory_iterator(dir, e))
        if (f.path().extension() == EXT && f.is_regular_file(e)) out.push_back(text_of(f.path().stem()));
    std::sort(out.begin(), out.end());
    return out;
}

// A lesson's text; false if it cannot be read.
bool contents(const std::string& path, std::string& text) {
    FILE* f = file_open(path, "rb");
    if (!f) return false;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    // A read of 0 bytes means either the end or an error; only the stream can tell, and only
    // before it is closed.
    bool read = !std::ferror(f);
    std::fclose(f);
    return read;
}

// A file's name as a terminal should show it, padded to width characters
// (not bytes: an accent takes one column): control characters and bytes
// that are not UTF-8 escaped as \xHH, since a newline would split the list.
std::string column(const std::string& name, size_t width) {
    std::string shown;
    size_t chars = 0;
    for (size_t at = 0; at < name.size();) {
        size_t from = at;
        char32_t cp = 0;
        bool good = utf8_next(name, at, cp);
        if (!good) at++;
        // Code points 0x80 to 0x9F are control characters too. With width 20, "é" and a newline
        // count 1 + 4 ("\x0a"), so 15 spaces follow.
        if (good && cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
            shown.append(name, from, at - from);
            chars++;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", good ? unsigned(cp) : unsigned((unsigned char)name[from]));
        shown += hex;
        chars += std::strlen(hex);
    }
    return shown + std::string(chars < width ? width - chars : 0, ' ');
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& n : v) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "none is installed" : s;
}

}  // namespace

std::string lesson_path(const std::string& name) {
    std::error_code e;
    // A path is a file's; a plain word may be a lesson's name.
    if (name.find_first_of("/\\") != std::string::npos || fs::exists(file_path(name), e)) return name;
    fs::path dir = folder();
    std::vector<std::string> all = names(dir);
    // "intro.txt" gives "intro"; a bare ".txt" is kept whole, since its stem would be empty.
    std::string stem = name.size() > 4 && name.compare(name.size() - 4, 4, EXT) == 0 ? name.substr(0, name.size() - 4) : name;
    if (std::find(all.begin(), all.end(), stem) != all.end()) return text_of(dir / file_path(stem + EXT));
    std::fprintf(stderr, "sinostra: no file and no lesson '%s'; the lessons: %s\n", name.c_str(), joined(all).c_str());
    return "";
}

std::string lesson_fault(const std::string& path, const std::string& shown) {
    Lang lang = user_language();
    int line = 0;
    std::string text, message;
    if (!contents(path, text)) return text_in(lang, TEXT_LESSON_UNREADABLE);
    if (script_parse(text, line, message)) return "";
    return text_in(lang, TEXT_LESSON_BROKEN, {shown + ":" + std::to_string(line) + ": " + message});
}

std::vector<LessonEntry> lessons_list() {
    fs::path dir = folder();
    Lang lang = user_language();
    std::vector<LessonEntry> out;
    for (const std::string& n : names(dir)) {
        // Width 0 escapes the name without padding it, so that a fault reads "intro.txt:12: ...".
        std::string path = text_of(dir / file_path(n + EXT)), fault = lesson_fault(path, column(n, 0) + EXT);
        out.push_back({n, fault.empty() ? script_title(lang) : fault, path});
    }
    return out;
}

int lessons_print() {
    std::vector<LessonEntry> all = lessons_list();
    if (all.empty()) {
        std::fputs("sinostra: no lessons are installed\n", stderr);
        return 2;
    }
    for (const LessonEntry& l : all) std::printf("%s %s\n", column(l.name, 20).c_str(), l.title.c_str());
    return 0;
}
