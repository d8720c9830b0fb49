// The sound: what the synthesis makes of the parameters, read as samples,
// in-process and through the script's WAV files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "model/globals.h"
#include "platform/platform.h"
#include "platform/script/format.h"
#include "platform/script/script.h"
#include "sound/sound.h"
#include "tests/support.h"

namespace {

constexpr int RATE = PLAT_SOUND_RATE;
// The largest value of a 16-bit sample, the scale for the silence and clipping limits.
constexpr int FULL = 32767;

using Samples = std::vector<int16_t>;

// The oscillations, all three set; the sound on and the main screen up.
void playing(std::array<int, 3> a, std::array<int, 3> per, std::array<int, 3> ph) {
    // The recorder is set up first, then the parameters, and the sound is started last, so the
    // first block is already made from the values given here. Phases are in degrees.
    use_recorder();
    for (int o = 0; o < 3; o++) {
        maxi[o] = a[o];
        periode[o] = per[o];
        phase[o] = ph[o];
    }
    // Both calls are needed: the sound plays only when it is wanted and the main screen is up.
    snd_want(true);
    snd_screen(true);
}

// The program polls (it publishes its parameters), then the device takes a block.
Samples take(int n, bool* more = nullptr) {
    // An edit of the globals reaches the synthesis through this call, so a test may change them
    // between two blocks and hear the change in the next one.
    snd_publish();
    // The buffer starts with a value that is not silence, so samples left unwritten by snd_fill
    // would show up in the peak.
    Samples s(size_t(n), 1234);
    bool m = snd_fill(s.data(), n);
    if (more) *more = m;
    return s;
}

// The length is cut to whole samples: 0.1013 s is 4862.4 and gives 4862. Successive calls continue
// the same sound, which is why some tests call this only to let time pass.
Samples seconds(double sec) { return take(int(sec * RATE)); }

// An empty block, or a start past its end, gives 0. Tests for silence on data read from a file
// therefore need a check of the size as well.
int peak(const Samples& s, size_t from = 0) {
    int p = 0;
    for (size_t i = from; i < s.size(); i++) p = std::max(p, std::abs(int(s[i])));
    return p;
}

// Only steps inside the block are seen. To check the seam between two blocks, the tests join them
// first.
int largest_step(const Samples& s) {
    int d = 0;
    for (size_t i = 1; i < s.size(); i++) d = std::max(d, std::abs(int(s[i]) - int(s[i - 1])));
    return d;
}

// The :: is needed to reach the three-argument function of the support code, which this one hides
// inside the namespace.
double frequency(const Samples& s) { return ::frequency(s, 0, s.size()); }

// Beats: the rate of the envelope's minima, the envelope taken as the peak
// of each 5 ms window.
double beat_rate(const Samples& s) {
    // 240 samples at 48000 a second. The loop below leaves out a last window that is not full.
    const size_t w = RATE / 200;
    std::vector<int> env;
    for (size_t i = 0; i + w <= s.size(); i += w) env.push_back(peak(Samples(s.begin() + long(i), s.begin() + long(i + w))));
    int top = *std::max_element(env.begin(), env.end());
    std::vector<double> minima;
    // A minimum must lie below a fifth of the highest window, which keeps out small ripples. With
    // <= on the left and < on the right, a flat bottom of several windows counts once, at its last
    // window. The first and last windows have only one neighbour and are skipped.
    for (size_t i = 1; i + 1 < env.size(); i++)
        if (env[i] < top / 5 && env[i] <= env[i - 1] && env[i] < env[i + 1]) minima.push_back(double(i));
    // One minimum gives no interval to measure, so the answer is 0 and not a division by zero.
    if (minima.size() < 2) return 0;
    // N minima enclose N - 1 beats. Two minima 22 windows apart give 1 / (22 x 240 / 48000) = 9.09
    // Hz.
    return double(minima.size() - 1) / ((minima.back() - minima.front()) * double(w) / RATE);
}

// The steepest a sum of cosines can change in one sample.
double slope(std::initializer_list<std::pair<int, int>> amplitude_period) {
    double d = 0;
    // A cosine changes by at most its amplitude times its angle per sample, and the sum takes
    // every term at its steepest together. Amplitude 30 at period 100 is 440 Hz, 0.0576 radians a
    // sample, so at most about 1.73 SND_UNIT.
    for (auto [a, p] : amplitude_period) d += a * SND_UNIT * 2 * std::numbers::pi * 44000.0 / p / RATE;
    return d;
}

TEST(Sound, ASingleOscillationSoundsAtItsPeriodsFrequency) {
    // From 44000 / 5 = 8800 Hz down to 44000 / 400 = 110 Hz.
    for (int per : {5, 37, 100, 250, 400}) {
        playing({30, 0, 0}, {per, 100, 100}, {0, 0, 0});
        Samples s = seconds(1);
        double want = 44000.0 / per;
        EXPECT_NEAR(frequency(s), want, want * 0.01) << "period " << per;
        EXPECT_NEAR(peak(s), 30 * SND_UNIT, 30 * SND_UNIT * 0.01) << "period " << per;
    }
}

TEST(Sound, TwoClosePeriodsBeatAtTheDifferenceOfTheirFrequencies) {
    // Equal amplitudes make the envelope go down to zero between beats, which beat_rate needs to
    // find its minima. Three seconds hold about 27 beats.
    playing({30, 30, 0}, {100, 98, 100}, {0, 0, 0});
    double want = 44000.0 / 98 - 440;   // 8.98 Hz
    EXPECT_NEAR(beat_rate(seconds(3)), want, want * 0.03);
}

TEST(Sound, EqualOscillationsInOppositionAreSilentAndInStepTwiceAsLoud) {
    playing({20, 0, 0}, {100, 100, 100}, {0, 0, 0});
    int one = peak(seconds(0.5));
    playing({20, 20, 0}, {100, 100, 100}, {0, 0, 0});
    // The margin of 2 is for rounding to whole samples, which can differ between the single and
    // the doubled sound.
    EXPECT_NEAR(peak(seconds(0.5)), 2 * one, 2);
    playing({20, 20, 0}, {100, 100, 100}, {0, 180, 0});
    EXPECT_LE(peak(seconds(0.5)), 1);
    // Three with phases 0, 120 and 240 cancel as well.
    playing({30, 30, 30}, {250, 250, 250}, {0, 120, 240});
    EXPECT_LE(peak(seconds(0.5)), 2);
}

TEST(Sound, OscillationsThatComeToTheSamePeriodFallBackIntoStep) {
    // Beating first puts the two out of any step; equal periods and
    // opposite phases then silence them within 50 ms.
    playing({30, 30, 0}, {100, 98, 100}, {0, 180, 0});
    // These samples are thrown away, but the time must pass: 8.98 x 0.37 is about 3.3 beats, which
    // leaves the two about a third of a turn off their starting phase difference.
    seconds(0.37);
    periode[1] = 100;
    Samples s = seconds(0.6);
    // The silence is checked in two stages: at most 327 from 50 ms on, and at most 3 from 200 ms
    // on.
    EXPECT_LE(peak(s, RATE / 20), FULL / 100);
    EXPECT_LE(peak(s, RATE / 5), FULL / 10000);
    // The limit is half as much again as the steepest normal slope, which leaves room for the
    // oscillations to catch up in phase but not for a jump.
    EXPECT_LE(largest_step(s), slope({{30, 100}, {30, 98}}) * 1.5);
}

TEST(Sound, TheFullResultantStaysBelowFullScale) {
    playing({30, 30, 30}, {5, 5, 5}, {0, 0, 0});
    Samples s = seconds(0.5);
    // The first limit shows that the sum of 30 + 30 + 30 is really reached, without which the
    // second, that nothing is clipped, would prove little.
    EXPECT_GE(peak(s), int(90 * SND_UNIT) - 2);
    EXPECT_LT(peak(s), FULL);
}

TEST(Sound, EditsChangeTheSoundWithoutAJump) {
    // Pointers to the globals themselves: the edit is made in the middle of the sound, as a change
    // by the program would be.
    struct Edit { const char* what; int* value; int to; } edits[] = {
        {"period", &periode[0], 23},
        {"amplitude", &maxi[0], 3},
        {"phase", &phase[0], 180},
    };
    for (auto e : edits) {
        playing({30, 12, 0}, {100, 150, 100}, {0, 90, 0});
        // 0.1013 s is about 44.57 turns at 440 Hz, so the edit falls inside a cycle, where a
        // restart of the phase would show as a step.
        Samples s = seconds(0.1013);
        *e.value = e.to;
        Samples after = seconds(0.2);
        s.insert(s.end(), after.begin(), after.end());
        // Period 23 is the shortest in either state of the three edits, so one limit serves them
        // all.
        EXPECT_LE(largest_step(s), slope({{30, 23}, {12, 150}}) * 1.1) << e.what;
    }
    // The new period is heard at once.
    playing({30, 0, 0}, {100, 100, 100}, {0, 0, 0});
    seconds(0.2);
    periode[0] = 200;
    EXPECT_NEAR(frequency(seconds(0.05)), 220, 2.2);
}

TEST(Sound, AnAmplitudeChangeIsRampedAndReachedWithin20ms) {
    playing({30, 0, 0}, {50, 100, 100}, {0, 0, 0});
    seconds(0.1);
    maxi[0] = 0;
    // 960 samples. The ramp must still be loud somewhere in this block and finished by its end,
    // because the next block has to be exactly zero.
    Samples ramp = seconds(0.02);
    EXPECT_GT(peak(ramp), 10 * SND_UNIT);  // not cut at once
    EXPECT_EQ(peak(seconds(0.1)), 0);
}

TEST(Sound, AValueBeingRefusedIsNotHeard) {
    // A typed entry leaves the refused number in place while it starts again.
    playing({10, 0, 0}, {100, 100, 100}, {0, 0, 0});
    seconds(0.1);
    // Both values are out of range, and the sound must keep the last good ones, amplitude 10 and
    // period 100, which are 440 Hz.
    maxi[0] = 999;
    periode[0] = 999;
    Samples s = seconds(0.2);
    EXPECT_NEAR(peak(s), 10 * SND_UNIT, 2);
    EXPECT_NEAR(frequency(s), 440, 4.4);
}

TEST(Sound, ItPlaysOnlyWhileWantedAndOnTheMainScreen) {
    use_recorder();
    set_defaults();
    snd_want(true);
    EXPECT_TRUE(rec.sounds.empty()) << "the title screen is silent";
    // Filled with 7, so the zero peak shows that snd_fill writes silence even when it returns
    // false.
    Samples title(480, 7);
    EXPECT_FALSE(snd_fill(title.data(), 480));
    EXPECT_EQ(peak(title), 0);
    snd_screen(true);
    // The wish was made on the title screen; showing the main screen is what starts the device.
    EXPECT_EQ(rec.sounds, std::vector<bool>{true});
    Samples s = seconds(0.05);
    EXPECT_GT(peak(s), 0);
    ev_sound();
    EXPECT_EQ(rec.sounds, (std::vector<bool>{true, false}));
    // It fades out within 10 ms, then says it is over.
    bool more = true;
    Samples fade = take(RATE / 100, &more);
    // The block is 480 samples, and the fade must have come down to zero at its last one.
    EXPECT_EQ(fade.back(), 0);
    s.insert(s.end(), fade.begin(), fade.end());
    EXPECT_LE(largest_step(s), slope({{30, 100}, {30, 100}, {30, 100}}) * 1.1);
    // The end is reported on the block after the fade, so the fade has to be taken first.
    take(1, &more);
    EXPECT_FALSE(more);
    ev_sound();
    EXPECT_EQ(rec.sounds, (std::vector<bool>{true, false, true}));
}

TEST(Sound, WithoutAnAudioDeviceTheWishIsDropped) {
    use_recorder();
    rec.audio = false;
    snd_screen(true);
    snd_want(true);
    EXPECT_EQ(rec.sounds, std::vector<bool>{true});
    // The failed start must clear the wish too. If it stayed, the next ev_sound would switch the
    // sound off instead of trying the device again.
    EXPECT_FALSE(snd.wanted);
    EXPECT_FALSE(snd.on);
    // Asked again, it tries again.
    ev_sound();
    EXPECT_EQ(rec.sounds, (std::vector<bool>{true, true}));
}

TEST(Sound, TheSoundCommandIsChecked) {
    // The seconds are plain decimals: a point may lead or trail, but at least one digit is needed,
    // and signs, exponents and "nan" are refused. The file name runs on through spaces.
    struct Case { const char* text; bool good; } cases[] = {
        {"sound 1 a.wav\n", true},
        {"sound 0.25 my sound.wav\n", true},
        {"sound 600 a.wav\n", true},
        {"sound 0 a.wav\n", false},
        {"sound -1 a.wav\n", false},
        {"sound 601 a.wav\n", false},
        {"sound nan a.wav\n", false},
        {"sound +1 a.wav\n", false},
        {"sound 1e2 a.wav\n", false},
        {"sound 1\n", false},
        {"sound a.wav\n", false},
        {"sound .5 a.wav\n", true},
        {"sound 2. a.wav\n", true},
        {"sound 600.0 a.wav\n", true},
        {"sound 600.000000000001 a.wav\n", false},
        {"sound 0.000 a.wav\n", false},
        {"sound . a.wav\n", false},
        {"sound 1.2.3 a.wav\n", false},
        {"sound 1,5 a.wav\n", false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        int line = 0;
        std::string message;
        // The message comes without the file and line that script_from_text puts in front of it.
        EXPECT_EQ(script_parse(c.text, line, message), c.good) << c.text;
        if (!c.good) {
            EXPECT_EQ(message, "expected 'sound on|off', or 'sound SECONDS FILE' with SECONDS above 0 and up to 600") << c.text;
        }
    }
}

// The seconds given become the nearest whole number of samples at the
// sound's rate, a half up, and never none.
TEST(Sound, TheSoundCommandsSecondsAreSamples) {
    // A sample lasts 1/48000 s, so 2.5 samples are 0.0000520833... s, and the cases ending in 833
    // and 834 lie on either side of that half.
    struct Case { const char* seconds; int32_t samples; } cases[] = {
        {"1", 48000},
        {"600", 600 * 48000},
        {"0.25", 12000},
        {".5", 24000},
        {"2.", 96000},
        {"0.1013", 4862},               // 4862.4
        {"0.00001", 1},                 // 0.48: rounds to none, keeps one
        {"0.0000001", 1},
        {"0.0000520833", 2},            // 2.4999984
        {"0.0000520834", 3},            // 2.5000032
        {"0.0000312500", 2},            // 1.5 exactly: up
        {"0.00003124999999", 1},        // just under 1.5
        {"599.99999999999999999", 600 * 48000},  // beyond 1e-12 s nothing counts
        {"007.5", 360000},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.seconds);
        std::string line = std::string("sound ") + c.seconds + " a.wav\n";
        ScriptText t;
        ScriptReader r(t);
        ASSERT_TRUE(script_feed(r, line.data(), line.size()) && script_finish(r)) << r.message;
        ASSERT_EQ(t.cmds.size(), 1u);
        EXPECT_EQ(t.cmds[0].op, CMD_SOUND);
        EXPECT_EQ(t.cmds[0].a, c.samples);
    }
}

// A mono 16-bit WAV as the script writes it: its rate and samples.
Samples read_wav(const std::string& path, int* rate = nullptr) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Little-endian, as WAV files are. Each char goes through uint8_t first, since a signed char
    // above 127 would otherwise spread its sign over the higher bytes.
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
                                       uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24; };
    // The size is tested first because the other tests read from the buffer. A file that is absent
    // or too short gives no samples.
    if (b.size() < 44 || std::string(b.data(), 4) != "RIFF" || std::string(b.data() + 8, 8) != "WAVEfmt ") return {};
    if (rate) *rate = int(u32(24));
    Samples s(u32(40) / 2);
    // The length stated in the header must really be there before the samples are read.
    if (b.size() < 44 + s.size() * 2) return {};
    for (size_t i = 0; i < s.size(); i++) s[i] = int16_t(uint16_t(uint8_t(b[44 + 2 * i]) | uint8_t(b[45 + 2 * i]) << 8));
    return s;
}

// The main screen with oscillations 2 and 3 silenced by typed amplitudes.
const char* FIRST_ALONE =
    "key 32\nwait 20\n"
    "move 460 187\npress left\nrelease left\nwait 5\ntype 0\nkey 13\nwait 5\n"
    "move 460 268\npress left\nrelease left\nwait 5\ntype 0\nkey 13\nwait 5\n";

std::string run_sound_script(const std::string& args, const std::string& body, const std::string& dir) {
    std::string path = dir + "/s.txt";
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // on disk before the program starts.
    std::ofstream(path) << body;
    std::string err;
    EXPECT_EQ(run_binary(args + " --script " + path, nullptr, &err), 0) << err;
    return err;
}

TEST(Sound, ScriptsWriteWhatOneWouldHear) {
    std::string dir = temp_dir();
    run_sound_script("--son", std::string("key 32\nwait 20\nsound 0.5 ") + dir + "/three.wav\n" +
                     "move 460 268\npress left\nrelease left\nwait 5\ntype 0\nkey 13\nwait 5\n" +
                     "move 460 118\npress left\nrelease left\nwait 5\ntype 98\nkey 13\nwait 5\n" +
                     "sound 2 " + dir + "/beats.wav\n", dir);
    int rate = 0;
    Samples three = read_wav(dir + "/three.wav", &rate);
    EXPECT_EQ(rate, RATE);
    ASSERT_EQ(three.size(), size_t(RATE / 2));
    EXPECT_NEAR(frequency(three), 440, 4.4);
    // The three default oscillations are in step, so their amplitudes of 30 add up to 90.
    EXPECT_NEAR(peak(three), 90 * SND_UNIT, 2);
    // The third silenced and period 98 for the first: beats against the second.
    Samples beats = read_wav(dir + "/beats.wav");
    ASSERT_EQ(beats.size(), size_t(2 * RATE));
    EXPECT_NEAR(beat_rate(beats), 8.98, 0.3);
    // The files follow each other without a jump.
    three.insert(three.end(), beats.begin(), beats.end());
    // The limit covers both files: two oscillations still at period 100 while the third is there,
    // and the first at its new period 98.
    EXPECT_LE(largest_step(three), slope({{30, 98}, {60, 100}}) * 1.1);
}

TEST(Sound, ScriptsWriteASingleOscillationAtTypedPeriods) {
    std::string dir = temp_dir();
    std::string typed_period = "move 460 118\npress left\nrelease left\nwait 5\n";
    // The 250 is followed by no Enter and must be heard all the same; the 5 is confirmed with key
    // 13.
    run_sound_script("--son", std::string(FIRST_ALONE) + typed_period + "type 250\nwait 5\nsound 1 " + dir +
                     "/250.wav\n" + typed_period + "type 5\nkey 13\nwait 5\nsound 1 " + dir + "/5.wav\n", dir);
    EXPECT_NEAR(frequency(read_wav(dir + "/250.wav")), 176, 1.76);
    EXPECT_NEAR(frequency(read_wav(dir + "/5.wav")), 8800, 88);
}

TEST(Sound, ScriptsWriteSilenceWhileTheSoundIsOffOrTheTitleIsUp) {
    std::string dir = temp_dir();
    // Here the sound is on but the title stays up. The next run leaves the title and does not ask
    // for sound.
    run_sound_script("--son", "sound 0.1 " + dir + "/title.wav\n", dir);
    run_sound_script("", "key 32\nwait 20\nsound 0.1 " + dir + "/off.wav\n", dir);
    for (const char* f : {"/title.wav", "/off.wav"}) {
        Samples s = read_wav(dir + f);
        // Silence is written at full length, 4800 samples; an empty file would pass the peak test.
        EXPECT_EQ(s.size(), size_t(RATE / 10)) << f;
        EXPECT_EQ(peak(s), 0) << f;
    }
}

TEST(Sound, AnUnwritableSoundEndsTheScriptWithCode1AndLeavesNothing) {
    // A folder where the file should go stays as it is, and no temporary file is left.
    std::string dir = temp_dir();
    std::filesystem::create_directory(dir + "/a.wav");
    std::ofstream(dir + "/s.txt") << "sound 0.1 " << dir << "/a.wav\n";
    std::string err;
    EXPECT_EQ(run_binary("--script " + dir + "/s.txt", nullptr, &err), 1);
    EXPECT_NE(err.find("cannot write " + dir + "/a.wav: "), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/a.wav"));
    int files = 0;
    // Everything but the script is counted, so the 1 expected is the folder, and a temporary file
    // would make it 2.
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.path().filename() != "s.txt";
    EXPECT_EQ(files, 1);
}

}  // namespace
