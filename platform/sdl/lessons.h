#pragma once
// The lessons installed with the desktop program: scripts NAME.txt in the
// folder "lessons" beside the program (a build, the Windows folder), or in
// "../share/sinostra/lessons" from it (an installed program).
#include <string>
#include <vector>

// What --script or --play FILE plays: FILE if it is a path or there is such
// a file, else the installed lesson of that name (with or without ".txt").
// Empty when neither, having said so on stderr with the names of the lessons.
std::string lesson_path(const std::string& name);

// Why the script at path cannot be played, in the user's language, as a
// lesson's title in place says it (its file shown as `shown`); empty if it can
// be. Its title is script_title()'s then.
std::string lesson_fault(const std::string& path, const std::string& shown);

// --lessons: each lesson's name and title, one a line on stdout, the titles
// in the user's language; the exit code (2 when none is installed).
int lessons_print();

// The installed lessons: each one's name, title in the user's language and file.
struct LessonEntry {
    std::string name, title, path;
};
std::vector<LessonEntry> lessons_list();
