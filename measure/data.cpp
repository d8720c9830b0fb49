/*
 * Turns the plotted columns into a semicolon-separated table and a bilingual text describing its
 * fields. The table is built from the shared `history`, which is only read: the shown columns are
 * gathered, put in step order and printed one row each. The functions return strings and touch no
 * file, so the caller does the writing.
 */
#include "measure/data.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "model/history.h"

std::string data_csv() {
    std::vector<int> cols;
    for (int i = 0; i < HISTORY_COLUMNS; i++)
        if (history.col[i].shown) cols.push_back(i);
    // A column's index is its place on the screen, not its age: if column 5 holds step 405 and
    // column 6 step 6, column 6 comes first.
    std::sort(cols.begin(), cols.end(), [](int a, int b) { return history.col[a].step < history.col[b].step; });
    std::string s = "colonne;t;y1;y2;y3;somme;A1;T1;P1;A2;T2;P2;A3;T3;P3\r\n";
    // Fourteen ints of up to 11 characters, 14 semicolons and CR LF take 170 bytes, leaving 29 for
    // t before snprintf would cut the row.
    char row[200];
    for (int i : cols) {
        const Column& c = history.col[i];
        std::snprintf(row, sizeof row, "%d;%.0f;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d\r\n", i, c.t,
                      history_pixels(c.y[0]), history_pixels(c.y[1]), history_pixels(c.y[2]), history_pixels(c.y[3]),
                      c.maxi[0], c.periode[0], c.phase[0], c.maxi[1], c.periode[1], c.phase[1], c.maxi[2],
                      c.periode[2], c.phase[2]);
        s += row;
    }
    return s;
}

std::string data_info() {
    std::time_t now = std::time(nullptr);
    // Stays empty if localtime fails, and the date line is then blank.
    char when[32] = "";
    if (const std::tm* tm = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", tm);
    return std::string("SINOSTRA ") + SINOSTRA_VERSION + "\n" + when +
           "\n\n"
           "colonne : colonne du trac\xC3\xA9 (0 \xC3\xA0 399 ; \xC3\xA0 l'\xC3\xA9" "cran x = 15 + colonne)\n"
           "t : le temps de ce pas\n"
           "y1, y2, y3, somme : les \xC3\xA9longations et leur somme trac\xC3\xA9" "es, en pixels vers le haut\n"
           "A, T, P : amplitude (pixels), p\xC3\xA9riode (pas), phase (degr\xC3\xA9s) de chaque oscillation\n"
           "y = A cos(2 pi t / T + P pi / 180), arrondi vers 0\n"
           "\n"
           "colonne: plot column (0 to 399; on the screen x = 15 + column)\n"
           "t: the time of that step\n"
           "y1, y2, y3, somme: the elongations and their sum as plotted, pixels upwards\n"
           "A, T, P: amplitude (pixels), period (steps), phase (degrees) of each oscillation\n"
           "y = A cos(2 pi t / T + P pi / 180), rounded towards 0\n";
}

// The match is case-sensitive: "run.csv" gives "run.txt", while "run.CSV" gives "run.CSV.txt".
std::string data_info_path(const std::string& csv_path) {
    size_t n = csv_path.size();
    if (n >= 4 && csv_path.compare(n - 4, 4, ".csv") == 0) return csv_path.substr(0, n - 4) + ".txt";
    return csv_path + ".txt";
}
