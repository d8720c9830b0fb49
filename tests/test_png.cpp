// Saving pictures: what a save may replace, what it leaves alone, the
// names PrintScreen gives, and names that are not ASCII.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/file_write.h"
#include "platform/png_write.h"
#include "platform/script/script.h"
#include "platform/wav_write.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> PIC(4 * 3 * 3, 200);  // 4 x 3 pixels

std::set<std::string> files(const std::string& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

std::string text_of(const std::string& path) {
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

TEST(Png, ASaveReplacesAFileAndTouchesNothingElse) {
    std::string dir = temp_dir();
    std::ofstream(dir + "/keep.png") << "old";
    std::ofstream(dir + "/keep.png.part") << "mine";
    std::string long_name(251, 'n');  // with the extension 255 bytes, the most a name may have
    long_name.replace(247, 4, ".png");
    EXPECT_TRUE(png_write_rgb((dir + "/keep.png").c_str(), 4, 3, PIC.data()));
    EXPECT_TRUE(png_write_rgb((dir + "/" + long_name).c_str(), 4, 3, PIC.data()));
    EXPECT_EQ(png_size(dir + "/keep.png"), std::make_pair(4, 3));
    EXPECT_EQ(png_size(dir + "/" + long_name), std::make_pair(4, 3));
    EXPECT_EQ(text_of(dir + "/keep.png.part"), "mine");
    EXPECT_EQ(files(dir), (std::set<std::string>{"keep.png", "keep.png.part", long_name}));
#ifndef _WIN32  // Windows files have no such rights
    struct stat st{};
    ASSERT_EQ(stat((dir + "/keep.png").c_str(), &st), 0);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);  // the rights of any new file, not a temporary's
#endif
}

#ifndef _WIN32  // symbolic links and FIFOs
TEST(Png, WhatIsNotAFileIsLeftAsItIs) {
    std::string dir = temp_dir();
    std::ofstream(dir + "/target") << "target";
    ASSERT_EQ(symlink("target", (dir + "/link.png").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo.png").c_str(), 0600), 0);
    ASSERT_TRUE(fs::create_directory(dir + "/folder.png"));
    for (const char* name : {"link.png", "fifo.png", "folder.png"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(png_write_rgb((dir + "/" + name).c_str(), 4, 3, PIC.data())) << name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot write " + dir + "/" + name + ": "), std::string::npos) << err;
        EXPECT_NE(err.find("(left as it is)"), std::string::npos) << err;
    }
    EXPECT_TRUE(fs::is_symlink(dir + "/link.png"));
    EXPECT_EQ(text_of(dir + "/target"), "target");
    EXPECT_TRUE(fs::is_fifo(dir + "/fifo.png"));
    EXPECT_TRUE(fs::is_directory(dir + "/folder.png"));
    EXPECT_EQ(files(dir).size(), 4u);  // no temporary left behind
}
#endif

TEST(Png, AFailedSaveLeavesNothing) {
    std::string dir = temp_dir();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(png_write_rgb((dir + "/none/x.png").c_str(), 4, 3, PIC.data()));
    EXPECT_EQ(png_write_new(dir + "/none/x", 4, 3, PIC.data()), "");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(files(dir).empty());
}

TEST(Png, EachNewPictureGetsANameOfItsOwn) {
    std::string dir = temp_dir();
    std::string stem = dir + "/sinostra-20250101-120000";
    ASSERT_TRUE(fs::create_directory(stem + "-2.png"));  // taken by something else
    std::vector<std::string> names;
    for (int i = 0; i < 3; i++) names.push_back(png_write_new(stem, 4, 3, PIC.data()));
    EXPECT_EQ(names, (std::vector<std::string>{stem + ".png", stem + "-3.png", stem + "-4.png"}));
    for (auto& n : names) EXPECT_EQ(png_size(n), std::make_pair(4, 3)) << n;
    EXPECT_TRUE(fs::is_directory(stem + "-2.png"));
    EXPECT_EQ(files(dir).size(), 4u);
}

// A UTF-8 name as the system's path, whatever the C library's code page.
fs::path utf8_path(const std::string& name) { return fs::path(std::u8string(name.begin(), name.end())); }

std::string bytes_of(const std::string& name) {
    std::ifstream f(utf8_path(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Accents, a letter outside Latin-1 and spaces, in the names and the
// folders, for each kind of file the program reads or writes.
TEST(Png, NamesAreUtf8InFilesAndFolders) {
    std::string dir = temp_dir();
    const std::string folder = dir + "/Le\xC3\xA7on \xC3\xA9l\xC3\xA8ve \xCE\xA9";  // "Leçon élève Ω"
    ASSERT_TRUE(fs::create_directory(utf8_path(folder)));
    const std::string name = "\xC3\xA9tape \xC3\xA8 \xCE\xA9";  // "étape è Ω"
    ASSERT_TRUE(png_write_rgb((dir + "/plain.png").c_str(), 4, 3, PIC.data()));
    const int16_t samples[] = {0, 1000, -1000};
    ASSERT_TRUE(wav_write_mono16((dir + "/plain.wav").c_str(), 48000, samples, 3));

    EXPECT_TRUE(png_write_rgb((folder + "/" + name + ".png").c_str(), 4, 3, PIC.data()));
    EXPECT_TRUE(wav_write_mono16((folder + "/" + name + ".wav").c_str(), 48000, samples, 3));
    EXPECT_EQ(png_write_new(folder + "/" + name, 4, 3, PIC.data()), folder + "/" + name + "-2.png");
    std::set<std::string> listed;
    for (auto& e : fs::directory_iterator(utf8_path(folder))) {
        std::u8string n = e.path().filename().u8string();
        listed.insert(std::string(n.begin(), n.end()));
    }
    EXPECT_EQ(listed, (std::set<std::string>{name + ".png", name + ".wav", name + "-2.png"}));
    EXPECT_EQ(bytes_of(folder + "/" + name + ".png"), bytes_of(dir + "/plain.png"));
    EXPECT_EQ(bytes_of(folder + "/" + name + "-2.png"), bytes_of(dir + "/plain.png"));
    EXPECT_EQ(bytes_of(folder + "/" + name + ".wav"), bytes_of(dir + "/plain.wav"));

    // Read by the same names: a script, and any file.
    std::ofstream(utf8_path(folder + "/" + name + ".txt")) << "key 32\nwait 3\n";
    EXPECT_NE(script_platform((folder + "/" + name + ".txt").c_str(), program_input), nullptr);
    FILE* f = file_open(folder + "/" + name + ".png", "rb");
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
}

}  // namespace
