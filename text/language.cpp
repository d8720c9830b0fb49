#include "text/language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

bool user_french() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return std::strncmp(v, "fr", 2) == 0;
    }
    return false;
}
