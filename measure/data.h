#pragma once
// The plot as data for a spreadsheet: one row per column standing on the
// screen, oldest first, with the values that drew it and the parameters then
// in force. Semicolons between fields and whole numbers only, so that a
// French-locale spreadsheet splits the columns and takes every field as a
// number, and Python's csv and pandas read it with only the separator said.
#include <string>

std::string data_csv();
// The small file that goes with it: the program's version, the date, what
// the columns are (kept out of the data so that those read it as they stand).
std::string data_info();
// Where that file goes: the data's name with .txt for .csv.
std::string data_info_path(const std::string& csv_path);
