#pragma once
// What the desktop window does differently from one operating system to
// another; everything else in the backend is the same on all of them.
#include <ctime>
#include <string>
#include <vector>

// Where PrintScreen saves its pictures: a folder ending in a separator, or
// "" for the current folder.
std::string os_pictures_folder();

// The language of the program's own texts follows LANG and LC_* (user_language); where the
// system says it otherwise (Windows' user interface language), LANG is set
// from it unless the user set one.
void os_language();

// Before SDL starts: a request to quit from outside (SIGTERM, SIGINT, a
// closed terminal's SIGHUP) becomes an SDL_QUIT event that also wakes a wait
// for events. Where the system has no such signals, SDL's own handling stays.
void os_quit_on_signals();

// The folder the program was started from, in UTF-8, ending in a separator ("" if unknown).
std::string os_program_folder();
// The program started again, beside this one, with these arguments (UTF-8);
// false, having said why on stderr, if it cannot be.
bool os_start_again(const std::vector<std::string>& args);
// The wall clock, milliseconds since 1970.
long long os_wall_ms();
// A time of the wall clock as the user's local time.
std::tm os_local_time(std::time_t t);
// Where PrintScreen and Alt+D save now: the pictures folder's
// sinostra-DATE-TIME, the extension to follow.
std::string os_saved_stem();
// Standard error goes to the null device until os_stderr_back(saved), with
// what os_stderr_off() gave (-1 if it could not be put aside).
int os_stderr_off();
void os_stderr_back(int saved);
