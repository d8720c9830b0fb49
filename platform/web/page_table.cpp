// Writes the numbers the page shares with the program, from the program's
// own headers, at build time: the page's table (page_table.js, loaded before
// the scripts that read it: TABLE, under the names they give them) and the
// web library's (evaluated as the library is built: its {{{ TABLE.X }}} are
// replaced by the numbers).
#include <cstdio>
#include <initializer_list>
#include <string>

#include "describe/describe.h"
#include "input/intent.h"
#include "platform/web/page_table.h"
#include "screen/geometry.h"

namespace {

struct Field {
    const char* name;
    std::string value;
};
Field field(const char* name, int v) { return {name, std::to_string(v)}; }

std::string object(std::initializer_list<Field> fields) {
    std::string s;
    for (const Field& f : fields) s += std::string(s.empty() ? "" : ",") + f.name + ":" + f.value;
    return "{" + s + "}";
}

std::string pair(int a, int b) { return "[" + std::to_string(a) + "," + std::to_string(b) + "]"; }

// Where a click on a button lands, as [x, y].
std::string click(int b) {
    const Region& r = BUTTON_REGIONS[b].hit;
    return pair(region_cx(r), region_cy(r));
}

bool write(const char* path, const std::string& text) {
    std::FILE* f = std::fopen(path, "w");
    bool ok = f && std::fputs(text.c_str(), f) >= 0;
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "page_table: cannot write %s\n", path);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: page_table PAGE.js LIBRARY.js\n");
        return 2;
    }
    const IntentRange* r = INTENT_RANGES;
    const std::string ranges =
        "[" + pair(r[0].min, r[0].max) + "," + pair(r[1].min, r[1].max) + "," + pair(r[2].min, r[2].max) + "]";
    const std::string values = "[" + std::to_string(SLOT_MAXI) + "," + std::to_string(SLOT_PERIODE) + "," +
                               std::to_string(SLOT_PHASE) + "]";
    const std::string page = object({
        field("SCREEN", SLOT_SCREEN), field("ZOOM", SLOT_ZOOM), field("T", SLOT_T), {"VALUES", values},
        field("RUN", SLOT_RUNNING), field("ENTRY", SLOT_ENTRY), field("SOUND", SLOT_SOUND),
        field("PLOTTED", SLOT_PLOTTED), field("Y", SLOT_Y), field("TREND", SLOT_TREND), field("ANGLE", SLOT_ANGLE),
        field("TITLE", DESC_TITLE), field("MAIN", DESC_MAIN),
        {"BUTTON", object({{"continue", click(BUTTON_CONTINUE)}, {"quitter", click(BUTTON_QUITTER)}})},
        {"INTENT", object({field("set", INTENT_SET), field("pas", INTENT_STEP), field("raz", INTENT_RESET)})},
        {"RANGE", ranges},
        {"EVENT", object({field("pointer", EV_POINTER), field("button", EV_BUTTON), field("key", EV_KEY),
                          field("sound", EV_SOUND), field("shortcut", EV_SHORTCUT), field("intent", EV_INTENT)})},
    });
    const std::string library = object({
        field("EV_POINTER", EV_POINTER), field("SLOT_MAXI", SLOT_MAXI), field("SLOT_PHASE", SLOT_PHASE),
        field("SLOT_COUNT", SLOT_COUNT),
    });
    return write(argv[1], "var TABLE=" + page + ";\n") && write(argv[2], "globalThis.TABLE=" + library + ";\n") ? 0 : 1;
}
