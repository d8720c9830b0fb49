#pragma once
// What the desktop window does differently from one operating system to
// another; everything else in the backend is the same on all of them.
#include <string>

// Where PrintScreen saves its pictures: a folder ending in a separator, or
// "" for the current folder.
std::string os_pictures_folder();
