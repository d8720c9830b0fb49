// --check: a lesson read and not played, each error with its line, each
// pause with what it says in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support.h"

namespace {


// Binary mode keeps each line end a single \n on every platform. The unnamed stream closes at the
// end of its statement, so the text is on disk before the program is started.
std::string write(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace

TEST(Check, ReportsEveryErrorAndEachPauseOfEachLesson) {
    std::string dir = temp_dir();
    std::string good = write(dir, "good.txt",
                             "title fr Essai\ntitle en Trial\nset T2 22\ncaption fr Deux périodes.\n"
                             "caption en Two periods.\npause\nrun 100\ncaption Vu ?\npause\n");
    std::string broken = write(dir, "broken.txt",
                               "set A1 40\ncaption fr Seule.\npause\nstep 0\nview sideways\njump 3\n"
                               "caption en " + std::string(200, 'x') + "\npause\n");
    std::string out, err;
    // Set before the run, because the child process inherits the environment.
    set_locale("C");
    int code = run_binary("--check " + good + " " + broken, &out, &err);
    EXPECT_EQ(code, 2) << "one of them is broken";
    EXPECT_EQ(err, "");
    std::string b = broken + ":";
    const char* lines[] = {
        "good.txt:6: pause 1 of 2\n  fr \"Deux périodes.\" (1 of the band's 2 lines)\n  en \"Two periods.\" (1 of the band's 2 lines)\n",
        "good.txt:9: pause 2 of 2\n  fr \"Vu ?\" (1 of the band's 2 lines)\n  en \"Vu ?\" (1 of the band's 2 lines)\n",
        "good.txt: good; title \"Essai\" / \"Trial\"; 2 pauses; 0 errors\n",
        "broken.txt:1: A1 takes a whole number from 0 to 30, not '40'\n",
        "broken.txt:3: pause 1 of 2\n  fr \"Seule.\" (1 of the band's 2 lines)\n"
        "  en \"Seule.\" (1 of the band's 2 lines; none in English)\n",
        "broken.txt:4: expected 'step' or 'step N' with N from 1 to 1000000\n",
        "broken.txt:5: expected 'view traces' or 'view phasor'\n",
        "broken.txt:6: unknown command 'jump'\n",
        "broken.txt:7: ",
        "broken.txt:8: pause 2 of 2\n  fr \"Seule.\"",
        "broken.txt: BROKEN; no title; 2 pauses; 5 errors\n",
    };
    size_t at = 0;
    for (const char* l : lines) {
        size_t found = out.find(l, at);
        EXPECT_NE(found, std::string::npos) << "in order: " << l << "\n" << out;
        // A missing piece leaves the position alone, so the later ones are still looked for and
        // one gap causes one failure.
        if (found != std::string::npos) at = found;
    }
    // In French, the check's own words.
    set_locale("fr_FR.UTF-8");
    EXPECT_EQ(run_binary("--check " + broken, &out), 2);
    // Changed back right after the run: the variable belongs to the whole process and would carry
    // French into later tests.
    set_locale("");
    EXPECT_NE(out.find(":3: pause 1 sur 2\n  fr \"Seule.\" (1 des 2 lignes du bandeau)\n"
                       "  en \"Seule.\" (1 des 2 lignes du bandeau ; aucune en anglais)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("broken.txt : À CORRIGER ; sans titre ; 2 pauses ; 5 erreurs\n"), std::string::npos) << out;
}

TEST(Check, TheInstalledLessonsAreGood) {
    // Named one by one: Windows' command interpreter expands no wildcard.
    std::string names;
    // Each name brings its own leading space, so the list can follow --check directly.
    for (const auto& e : std::filesystem::directory_iterator(SINOSTRA_LESSONS))
        if (e.path().extension() == ".txt") names += " " + e.path().generic_string();
    // Stops here if the folder holds no lesson, as the run below would then check nothing.
    ASSERT_NE(names, "");
    std::string out;
    EXPECT_EQ(run_binary("--check" + names, &out), 0) << out;
    EXPECT_EQ(out.find("BROKEN"), std::string::npos);
}

// The folder is newly made and empty, so the file cannot exist. This message is expected on
// stderr, whereas the faults inside a lesson are reported on stdout.
TEST(Check, AFileThatCannotBeReadIsSaid) {
    std::string err;
    EXPECT_EQ(run_binary("--check " + temp_dir() + "/none.txt", nullptr, &err), 2);
    EXPECT_NE(err.find("cannot read script"), std::string::npos) << err;
}
