// The catalogues: every text in every language, each with the same values
// to put in as the French one, so that a row left out of a language or a
// value lost in a translation shows here rather than on a pupil's screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "text/language.h"
#include "text/utf8.h"

namespace {

// The {n} a text takes, as it stands in its catalogue.
std::set<std::string> values_of(const std::string& t) {
    std::set<std::string> v;
    for (size_t at = t.find('{'); at != std::string::npos; at = t.find('{', at + 1))
        if (at + 2 < t.size() && t[at + 2] == '}' && t[at + 1] >= '1' && t[at + 1] <= '9') v.insert(t.substr(at, 3));
    return v;
}

TEST(Texts, EveryTextInEveryLanguageTakesTheSameValues) {
    for (int id = 0; id < TEXTS; id++) {
        // Asked for with no values, a text shows its {n} as they are.
        std::string fr = text_in(LANG_FR, TextId(id));
        for (int lang = 0; lang < LANGS; lang++) {
            std::string t = text_in(Lang(lang), TextId(id));
            std::u32string decoded;
            EXPECT_FALSE(t.empty()) << "text " << id << ", language " << lang;
            EXPECT_TRUE(utf8_decode(t, decoded)) << "text " << id << ", language " << lang << ": " << t;
            EXPECT_EQ(values_of(t), values_of(fr)) << "text " << id << ", language " << lang << ": " << t;
        }
    }
}

TEST(Texts, ValuesGoWhereTheTextSays) {
    EXPECT_EQ(text_in(LANG_FR, TEXT_MEAS_COLUMN, {"12", "3", "pas"}), "Colonne 12 : t = 3 pas");
    EXPECT_EQ(text_in(LANG_EN, TEXT_MARK_DT, {"4", "-1", "step"}), "Marker 4: \xCE\x94t = -1 step");
    EXPECT_EQ(text_in(LANG_EN, TEXT_MEAS_SUM, {"{1}"}), "sum = {1} px") << "a value is put in as it stands";
}

}  // namespace
