/*
 * Reads the user's language from the environment and fills in a text from that language's
 * catalogue. The catalogues are constant tables indexed by Lang, then by TextId.
 */
#include "text/language.h"

#include <cstdlib>
#include <cstring>

extern const char* const TEXTS_FR[TEXTS];
extern const char* const TEXTS_EN[TEXTS];

namespace {

// Same order as Lang: LANG_FR is 0, so the French table comes first.
const char* const* const CATALOGUES[LANGS] = {TEXTS_FR, TEXTS_EN};

}  // namespace

Lang user_language() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // An empty variable counts as unset, but the first non-empty one decides: LC_ALL=C gives
        // English even with LANG=fr_FR.
        if (v && *v) return std::strncmp(v, "fr", 2) == 0 ? LANG_FR : LANG_EN;
    }
    return LANG_EN;
}

std::string text_in(Lang lang, TextId id, std::initializer_list<std::string> values) {
    std::string out;
    for (const char* p = CATALOGUES[lang][id]; *p; p++) {
        size_t n = size_t(p[1] - '1');
        // The test on n comes before p[2] is read: a "{" that ends the text makes n huge, so
        // nothing past the terminator is touched. A number with no value, such as {3} with two
        // values, is copied as it stands.
        if (*p == '{' && n < values.size() && p[2] == '}') {
            out += values.begin()[n];
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}
