// The additions' commands as the window's keyboard shows them: each row's
// label and key, which the ring's strip and the keys band draw in the band's
// font on a 640-pixel line, and the state each addition gives the strip.
#include <gtest/gtest.h>

#include <string>

#include "extras/commands.h"
#include "extras/extras.h"
#include "platform/caption/band.h"
#include "text/language.h"
#include "text/utf8.h"
#include "support.h"

namespace {

// The characters of a text the band's font lacks, or "" (not UTF-8: "?").
std::string missing_glyphs(const std::string& text) {
    std::u32string cps;
    if (!utf8_decode(text, cps)) return "?";
    std::string out;
    for (char32_t c : cps)
        if (c != '\n' && !band_glyph(c)) out += "U+" + std::to_string(uint32_t(c)) + " ";
    return out;
}

size_t longest_line(const std::string& text) {
    size_t longest = 0, at = 0;
    while (at <= text.size()) {
        size_t nl = std::min(text.find('\n', at), text.size());
        std::u32string line;
        utf8_decode(text.substr(at, nl - at), line);
        longest = std::max(longest, line.size());
        at = nl + 1;
    }
    return longest;
}

}  // namespace

TEST(Commands, EveryLabelAndKeyIsInBothLanguagesAndTheBandsFont) {
    for (int i = 0; i < EXTRA_COMMAND_COUNT; i++) {
        const ExtraCommand& x = EXTRA_COMMANDS[i];
        ASSERT_NE(x.label, TEXTS) << "row " << i << " has no label for the ring's strip";
        ASSERT_NE(x.shortcut, nullptr) << "row " << i << " has no key the window gives it by";
        if (x.keys[0].name) {
            EXPECT_STREQ(x.shortcut, x.keys[0].name) << "row " << i << ": its shown key is not its first";
        }
        for (Lang lang : {LANG_FR, LANG_EN}) {
            std::string label = text_in(lang, x.label);
            EXPECT_FALSE(label.empty()) << "row " << i;
            EXPECT_EQ(missing_glyphs(label), "") << label;
        }
    }
}

TEST(Commands, TheKeysBandsLinesFitTheBandInBothLanguages) {
    for (Lang lang : {LANG_FR, LANG_EN})
        for (TextId id : {TEXT_KEYS, TEXT_KEYS_MORE, TEXT_LABEL_VIEW, TEXT_LABEL_LESSONS, TEXT_VIEW_TRACES,
                          TEXT_VIEW_PHASOR, TEXT_ON, TEXT_OFF}) {
            std::string text = text_in(lang, id);
            EXPECT_LE(longest_line(text), size_t(BAND_LINE_CHARS)) << text;
            EXPECT_EQ(missing_glyphs(text), "") << text;
        }
}

// The strip says on or off as the addition is: the sound as the user asked
// it, the measure and the figure as their commands left them.
TEST(Commands, EachAdditionSaysWhetherItIsOn) {
    use_recorder();
    EXPECT_EQ(extra_on(EXTRA_DATA), -1) << "the data have no on and off";
    struct Case {
        int id;
        int on_a;                 // the command's a that turns it on (the sound's toggles)
    };
    for (Case c : {Case{EXTRA_MEASURE, 1}, Case{EXTRA_FIGURE, 1}, Case{EXTRA_SOUND, 0}}) {
        EXPECT_EQ(extra_on(c.id), 0) << "id " << c.id << " at start";
        ev_command(c.id, c.on_a, 0);
        EXPECT_EQ(extra_on(c.id), 1) << "id " << c.id << " turned on";
    }
}

// The ring's strip holds the view, each row's label with its longer state,
// and the lessons, two characters apart, on one line of the band.
TEST(Commands, TheStripsEntriesFitOneLineInBothLanguages) {
    for (Lang lang : {LANG_FR, LANG_EN}) {
        auto longer = [lang](TextId label, TextId a, TextId b) {
            return std::max(longest_line(text_in(lang, TEXT_ENTRY, {text_in(lang, label), text_in(lang, a)})),
                            longest_line(text_in(lang, TEXT_ENTRY, {text_in(lang, label), text_in(lang, b)})));
        };
        size_t chars = longer(TEXT_LABEL_VIEW, TEXT_VIEW_TRACES, TEXT_VIEW_PHASOR) +
                       longest_line(text_in(lang, TEXT_LABEL_LESSONS));
        for (int i = 0; i < EXTRA_COMMAND_COUNT; i++) {
            const ExtraCommand& x = EXTRA_COMMANDS[i];
            chars += 2 + (extra_on(x.id) < 0 ? longest_line(text_in(lang, x.label)) : longer(x.label, TEXT_ON, TEXT_OFF));
        }
        chars += 2;
        EXPECT_LE(chars, size_t(BAND_LINE_CHARS)) << "language " << lang;
    }
}
