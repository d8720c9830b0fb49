// The lessons: each plays to its end without a window, and at each of its
// pauses the screen shows what the caption there says, read as pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

#include "gfx/graphics.h"
#include "lissajous/figure.h"
#include "measure/measure.h"
#include "model/globals.h"
#include "platform/caption/band.h"
#include "platform/script/script.h"
#include "sound/sound.h"
#include "support.h"
#include "theory/perpendicular.h"

namespace {

std::string lesson(const std::string& name) {
    std::ifstream f(std::string(SINOSTRA_LESSONS) + "/" + name + ".txt");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

// The lesson up to its n-th pause (from 1), which is its last line.
std::string up_to_pause(const std::string& text, int n) {
    std::string out;
    for (const std::string& line : lines_of(text)) {
        out += line + "\n";
        if (line == "pause" && --n == 0) return out;
    }
    ADD_FAILURE() << "the lesson has fewer pauses";
    return out;
}

constexpr int AXIS = 382;             // the sum's time axis
constexpr int FIRST = 15, LAST = 404;  // columns of a run of 390 steps after R-A-Z: step t at column 15 + t
constexpr int SUM = 5;                // the sum's colour

// The highest and lowest points of the sum in column x, pixels above its axis.
int top(int x) {
    for (int y = AXIS - 90; y <= AXIS + 90; y++)
        if (getpixel(x, y) == SUM) return AXIS - y;
    return 0;
}
int bottom(int x) {
    for (int y = AXIS + 90; y >= AXIS - 90; y--)
        if (getpixel(x, y) == SUM) return AXIS - y;
    return 0;
}
int reach(int x) { return std::max(top(x), -bottom(x)); }

// The largest reach of the sum over the run.
int amplitude() {
    int a = 0;
    for (int x = FIRST; x <= LAST; x++) a = std::max(a, reach(x));
    return a;
}

// The sum's curve repeats after p columns, to a pixel or two.
bool repeats(int p) {
    for (int x = FIRST + 2; x + p <= LAST; x++)
        if (std::abs(top(x) - top(x + p)) > 2 || std::abs(bottom(x) - bottom(x + p)) > 2) return false;
    return true;
}

// Where the envelope of the sum is lowest between two columns.
int node(int from, int to, int half) {
    int best = from, low = 1000;
    for (int x = from; x <= to; x++) {
        int e = 0;
        for (int d = -half; d <= half; d++) e = std::max(e, reach(std::clamp(x + d, FIRST, LAST)));
        if (e < low) {
            low = e;
            best = x;
        }
    }
    return best;
}

// The enlarged diagram: how far its pixels of a colour reach from its origin, and how many there are.
constexpr int BIG_X = 215, BIG_Y = 159;
double big_reach(int colour) {
    double r = 0;
    for (int y = 32; y <= 285; y++)
        for (int x = 80; x <= 350; x++)
            if (getpixel(x, y) == colour) r = std::max(r, std::hypot(x - BIG_X, y - BIG_Y));
    return r;
}
int big_count(int colour) { return count(colour, 80, 32, 350, 285); }
bool enlarged() { return getpixel(80, BIG_Y) == 1 && getpixel(350, BIG_Y) == 1 && getpixel(20, 118) != 2; }

// The perpendicular figure of the first two oscillations, as the theory
// says the parameters in force trace it, and the trail's pixels in the panel.
FigureKind figure_kind() { return figure_of(maxi[0], periode[0], phase[0], maxi[1], periode[1], phase[1]).kind; }
int figure_trail() { return int(std::count(fig.trail.begin(), fig.trail.end(), 1)); }
// The trail's pixels off the line y = slope x (panel pixels, y upwards), by more than two.
int off_line(double slope) {
    int off = 0;
    for (int y = 0; y < FIGURE_W; y++)
        for (int x = 0; x < FIGURE_W; x++)
            if (fig.trail[size_t(y) * FIGURE_W + size_t(x)] && std::abs((FIGURE_C - y) - slope * (x - FIGURE_C)) > 3) off++;
    return off;
}

// The position mark of oscillation k's period slider.
bool period_mark(int k, int p) { return getpixel(p + 16, 118 + 81 * k) == 1 && getpixel(p + 16, 116 + 81 * k) == 1; }

struct Pause {
    const char* lesson;
    int n;                            // its pause, from 1
    std::function<void()> check;      // what its caption says
};

const Pause PAUSES[] = {
    {"battements", 1, [] {
         EXPECT_TRUE(period_mark(0, 20));
         EXPECT_TRUE(period_mark(1, 22));
         EXPECT_EQ(getpixel(427, 239), 0) << "the third amplitude is 0";
     }},
    {"battements", 2, [] {
         int a = node(FIRST + 60, FIRST + 170, 12), b = node(FIRST + 270, LAST, 12);
         EXPECT_NEAR(a - FIRST, 110, 6);
         EXPECT_NEAR(b - a, 220, 6) << "the beat period";
         EXPECT_GE(amplitude(), 58) << "the envelope's top: 30 + 30";
         std::string r = measure_readout();
         EXPECT_NE(r.find("\xCE\x94t = 220 "), std::string::npos) << "the marker 220 steps back: " << r;
         EXPECT_TRUE(r.find("every 220 steps") != std::string::npos || r.find("tous les 220 pas") != std::string::npos)
             << "the theory's beat period: " << r;
     }},
    {"battements", 3, [] {
         EXPECT_TRUE(enlarged());
         EXPECT_GT(big_count(2), 10);
         EXPECT_GT(big_count(3), 10);
     }},
    {"opposition", 1, [] {
         EXPECT_NEAR(amplitude(), 60, 1);
         EXPECT_TRUE(repeats(100));
     }},
    {"opposition", 2, [] { EXPECT_LE(amplitude(), 1) << "a flat sum"; }},
    {"opposition", 3, [] {
         EXPECT_NEAR(amplitude(), 42, 1) << "30 x sqrt 2";
         EXPECT_TRUE(repeats(100));
     }},
    {"resultante", 1, [] {
         // Each amplitude's slider bar at its height.
         EXPECT_EQ(getpixel(427, 78 - 29), 2);
         EXPECT_EQ(getpixel(427, 159 - 19), 3);
         EXPECT_NE(getpixel(427, 159 - 21), 3);
         EXPECT_EQ(getpixel(427, 240 - 9), 4);
         EXPECT_NE(getpixel(427, 240 - 11), 4);
     }},
    {"resultante", 2, [] {
         EXPECT_NEAR(amplitude(), 28, 1);
         EXPECT_TRUE(repeats(100));
         // 45 degrees ahead of the red one: its peaks 12.5 steps before the red's (at 0, 100...).
         EXPECT_NEAR(top(FIRST + 88), 28, 1);
         EXPECT_LE(top(FIRST + 12), 1);
     }},
    {"resultante", 3, [] {
         EXPECT_TRUE(enlarged());
         EXPECT_NEAR(big_reach(5), 28.3 * 7 / 5, 2.5) << "the resultant's length, enlarged 7/5";
     }},
    {"resultante", 4, [] { EXPECT_NEAR(big_reach(5), 28.3 * 7 / 5, 2.5); }},
    {"equilibre", 1, [] { EXPECT_NEAR(amplitude(), 90, 1); }},
    {"equilibre", 2, [] { EXPECT_LE(amplitude(), 1) << "a flat sum"; }},
    {"equilibre", 3, [] {
         EXPECT_TRUE(enlarged());
         for (int c = 2; c <= 4; c++) EXPECT_GT(big_count(c), 20) << "the triangle's side in colour " << c;
         EXPECT_LE(big_reach(5), 3) << "a closed chain: no resultant";
         EXPECT_GE(std::max({big_reach(2), big_reach(3), big_reach(4)}), 40);
     }},
    {"harmoniques", 1, [] {
         EXPECT_NEAR(amplitude(), 30, 1);
         EXPECT_TRUE(repeats(120));
         EXPECT_FALSE(repeats(60));
     }},
    {"harmoniques", 2, [] {
         EXPECT_TRUE(repeats(120));
         EXPECT_NEAR(top(FIRST), 45, 1);
     }},
    {"harmoniques", 3, [] {
         EXPECT_TRUE(repeats(120));
         EXPECT_FALSE(repeats(60));
         EXPECT_NEAR(amplitude(), 55, 1) << "30 + 15 + 10";
     }},
    {"harmoniques", 4, [] {
         EXPECT_TRUE(repeats(120)) << "the same period";
         int hi = 0, lo = 0;
         for (int x = FIRST; x <= LAST; x++) hi = std::max(hi, top(x)), lo = std::min(lo, bottom(x));
         EXPECT_NEAR(hi, -lo, 2) << "a sawtooth swings as far up as down";
         EXPECT_NEAR(hi, 43, 1) << "another shape: the sawtooth's top is 43, not 55";
     }},
    {"amplitude-periode", 1, [] {
         EXPECT_NEAR(amplitude(), 30, 1);
         EXPECT_TRUE(repeats(100));
         EXPECT_FALSE(repeats(50));
     }},
    {"amplitude-periode", 2, [] {
         EXPECT_NEAR(amplitude(), 15, 1);
         EXPECT_TRUE(repeats(100));
         EXPECT_FALSE(repeats(50));
     }},
    {"amplitude-periode", 3, [] {
         EXPECT_NEAR(amplitude(), 15, 1);
         EXPECT_TRUE(repeats(50));
         EXPECT_FALSE(repeats(25));
         EXPECT_TRUE(period_mark(0, 50));
     }},
    {"lissajous", 1, [] {
         EXPECT_TRUE(fig.shown) << "the figure beside the picture";
         EXPECT_EQ(figure_kind(), FIGURE_SEGMENT);
         EXPECT_GT(figure_trail(), 100);
         EXPECT_EQ(off_line(20.0 / 30), 0) << "a segment of slope A2/A1";
     }},
    {"lissajous", 2, [] {
         EXPECT_EQ(phase[1], 180);
         EXPECT_EQ(off_line(-20.0 / 30), 0) << "a segment of slope -A2/A1";
         EXPECT_GT(figure_trail(), 100);
     }},
    {"lissajous", 3, [] {
         EXPECT_EQ(figure_kind(), FIGURE_ELLIPSE);
         EXPECT_EQ(phase[1], 90);
         int right = 0;
         for (int x = FIGURE_C; x < FIGURE_W; x++)
             if (fig.trail[size_t(FIGURE_C) * FIGURE_W + size_t(x)]) right = x - FIGURE_C;
         EXPECT_NEAR(right, FIGURE_SCALE * 29, FIGURE_SCALE) << "the half-axis A1 = 30 on x";
     }},
    {"lissajous", 4, [] {
         EXPECT_EQ(figure_kind(), FIGURE_ELLIPSE);
         EXPECT_EQ(phase[1], 45);
         EXPECT_GT(off_line(20.0 / 30), 200) << "no segment";
     }},
    {"lissajous", 5, [] {
         EXPECT_EQ(figure_kind(), FIGURE_CIRCLE);
         EXPECT_EQ(maxi[1], 30);
     }},
    {"lissajous", 6, [] {
         EXPECT_EQ(figure_kind(), FIGURE_CLOSED);
         Figure f = figure_of(maxi[0], periode[0], phase[0], maxi[1], periode[1], phase[1]);
         EXPECT_EQ(f.ti * 10 + f.tj, 21);
         EXPECT_EQ(f.period, 200);
     }},
    {"lissajous", 7, [] {
         Figure f = figure_of(maxi[0], periode[0], phase[0], maxi[1], periode[1], phase[1]);
         EXPECT_EQ(f.kind, FIGURE_CLOSED);
         EXPECT_EQ(f.ti * 10 + f.tj, 32);
         EXPECT_EQ(f.period, 300);
     }},
};

}  // namespace

TEST(Lessons, EachPauseShowsWhatItsCaptionSays) {
    for (const Pause& p : PAUSES) {
        SCOPED_TRACE(std::string(p.lesson) + ", pause " + std::to_string(p.n));
        run_script_here(up_to_pause(lesson(p.lesson), p.n));
        p.check();
    }
}

TEST(Lessons, EveryPauseIsChecked) {
    std::map<std::string, int> checked;
    for (const Pause& p : PAUSES) checked[p.lesson] = std::max(checked[p.lesson], p.n);
    for (const auto& f : std::filesystem::directory_iterator(SINOSTRA_LESSONS)) {
        std::string name = f.path().stem().string();
        int line = 0;
        std::string message;
        ASSERT_TRUE(script_parse(lesson(name), line, message)) << name << ":" << line << ": " << message;
        EXPECT_EQ(script_cue().pauses, checked[name]) << name;
        EXPECT_GE(script_cue().pauses, 2) << name << ": a lesson stops where the class should think";
    }
    EXPECT_EQ(checked.size(), 7u);
}

// Captions side by side in French and in English, each within the band's two
// lines at its font and width; a title in each language.
TEST(Lessons, EveryCaptionAndTitleIsInBothLanguagesAndFitsTheBand) {
    for (const auto& f : std::filesystem::directory_iterator(SINOSTRA_LESSONS)) {
        std::string name = f.path().stem().string();
        std::vector<std::string> lines = lines_of(lesson(name));
        int captions = 0;
        for (size_t i = 0; i < lines.size(); i++) {
            const std::string& l = lines[i];
            for (const char* verb : {"caption ", "title "}) {
                std::string fr = std::string(verb) + "fr ", en = std::string(verb) + "en ";
                if (l.rfind(verb, 0) != 0 || l.rfind(en, 0) == 0) continue;
                ASSERT_EQ(l.rfind(fr, 0), 0u) << name << ": " << l << ": French comes first";
                ASSERT_LT(i + 1, lines.size());
                EXPECT_EQ(lines[i + 1].rfind(en, 0), 0u) << name << ": no English beside " << l;
                for (const std::string& said : {l.substr(fr.size()), lines[i + 1].substr(en.size())}) {
                    std::string message;
                    EXPECT_FALSE(band_wrap(said, message).empty()) << name << ": " << said;
                    EXPECT_EQ(message, "") << name << ": " << said;
                }
                captions += verb[0] == 'c';
            }
        }
        EXPECT_GE(captions, 4) << name;
        int line = 0;
        std::string message;
        ASSERT_TRUE(script_parse(lesson(name), line, message));
        EXPECT_NE(script_title(LANG_FR), script_title(LANG_EN)) << name << ": a title in each language";
    }
}

// The sound as the program makes it after n pauses of a lesson: the strength
// of each of its first three harmonics of the period in steps (a second of
// sound, once the new parameters have faded in).
std::array<double, 3> harmonics_heard(const std::string& name, int n, int period) {
    run_script_here(up_to_pause(lesson(name), n));
    snd_want(true);
    snd_publish();
    std::vector<int16_t> s(size_t(PLAT_SOUND_RATE) * 2);
    snd_fill(s.data(), int(s.size()));
    std::array<double, 3> out{};
    double f = 440.0 * SND_PERIOD_LA / period;
    for (int k = 1; k <= 3; k++) {
        double re = 0, im = 0;
        for (size_t i = s.size() / 2; i < s.size(); i++) {
            double w = 2 * std::numbers::pi * k * f * double(i) / PLAT_SOUND_RATE;
            re += s[i] * std::cos(w);
            im += s[i] * std::sin(w);
        }
        out[size_t(k - 1)] = std::hypot(re, im) / double(s.size() / 4);
    }
    return out;
}

// The harmonics lesson says the phases change the shape, not the sound: its
// spectrum after the phases changed is the one before.
TEST(Lessons, ThePhasesOfTheHarmonicsChangeTheShapeNotTheSound) {
    std::array<double, 3> before = harmonics_heard("harmoniques", 3, 120), after = harmonics_heard("harmoniques", 4, 120);
    for (size_t k = 0; k < 3; k++) {
        EXPECT_GT(before[k], 1000) << "harmonic " << k + 1 << " is heard";
        EXPECT_NEAR(after[k], before[k], before[k] * 0.01) << "harmonic " << k + 1;
    }
    EXPECT_NEAR(before[0] / before[1], 2, 0.05) << "amplitudes 30 and 15";
    EXPECT_NEAR(before[0] / before[2], 3, 0.05) << "amplitudes 30 and 10";
}

// A colour alone does not name an oscillation for a colour-blind student, nor
// on a black and white print: its number comes with it, just before.
TEST(Lessons, ACaptionNamesAnOscillationByItsNumberWithItsColour) {
    const std::pair<const char*, char> COLOURS[] = {{"rouge", '1'}, {"vert", '2'}, {"bleu", '3'},
                                                    {"red", '1'},   {"green", '2'}, {"blue", '3'}};
    for (const auto& f : std::filesystem::directory_iterator(SINOSTRA_LESSONS)) {
        std::string name = f.path().stem().string();
        for (const std::string& l : lines_of(lesson(name))) {
            if (l.rfind("caption ", 0) != 0) continue;
            std::string lower = l;
            for (char& c : lower) c = char(std::tolower((unsigned char)c));
            for (const auto& [colour, number] : COLOURS)
                for (size_t at = lower.find(colour); at != std::string::npos; at = lower.find(colour, at + 1)) {
                    // The word itself (verte, bleue), not "predict" or "prévert".
                    size_t end = at + std::strlen(colour);
                    if (end < lower.size() && lower[end] == 'e') end++;
                    if ((at > 0 && std::isalpha((unsigned char)lower[at - 1])) ||
                        (end < lower.size() && std::isalpha((unsigned char)lower[end])))
                        continue;
                    std::string before = lower.substr(at < 24 ? 0 : at - 24, std::min<size_t>(at, 24));
                    EXPECT_NE(before.find(number), std::string::npos) << name << ": " << colour << " without "
                                                                      << number << ": " << l;
                }
        }
    }
}

TEST(Lessons, EachPlaysToItsEndWithoutAWindow) {
    for (const auto& f : std::filesystem::directory_iterator(SINOSTRA_LESSONS)) {
        SCOPED_TRACE(f.path().filename().string());
        std::string text = lesson(f.path().stem().string());
        EXPECT_NO_THROW(run_script_here(text));
        EXPECT_EQ(gfx.h, 480) << "it ends on the main screen";
    }
}

#ifndef _WIN32  // a newline in a file's name
// --lessons, run from a copy of the program with lessons of its own beside
// it: names padded by characters, a control character shown escaped, and a
// lesson that cannot be played says why in place of its title.
TEST(Lessons, TheListShowsEveryNameInItsColumnAndWhyOneCannotBePlayed) {
    namespace fs = std::filesystem;
    std::string dir = temp_dir();
    fs::copy_file(SINOSTRA_BIN, dir + "/sinostra");
    fs::create_directory(dir + "/lessons");
    std::ofstream(dir + "/lessons/\xC3\xA9l\xC3\xA8ve.txt") << "title fr \xC3\x89l\xC3\xA8ve\ntitle en Pupil\nkey 32\n";
    std::ofstream(dir + "/lessons/a\nb.txt") << "title Two\n";
    std::ofstream(dir + "/lessons/broken.txt") << "title X\njump\n";
    struct Case { const char* lang; const char* list; } cases[] = {
        {"C", "a\\x0ab               Two\n"
              "broken               (cannot be played: broken.txt:2: unknown command 'jump')\n"
              "\xC3\xA9l\xC3\xA8ve                Pupil\n"},
        {"fr_FR.UTF-8", "a\\x0ab               Two\n"
                        "broken               (ne peut pas \xC3\xAAtre jou\xC3\xA9" "e : broken.txt:2: unknown command 'jump')\n"
                        "\xC3\xA9l\xC3\xA8ve                \xC3\x89l\xC3\xA8ve\n"},
    };
    for (const Case& c : cases) {
        std::string out = dir + "/out.txt";
        std::string cmd = "LC_ALL= LC_MESSAGES= LANG=" + std::string(c.lang) + " " + dir + "/sinostra --lessons >" + out;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << c.lang;
        std::ifstream f(out);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), {}), c.list) << c.lang;
    }
    fs::remove_all(dir);
}
#endif
