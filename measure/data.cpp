/*
 * Turns the plotted columns of the history into text for export: a table of values, and notes in
 * French and English with what the theory says of each parameter set. The functions return strings
 * and write no file. The table and the notes each read the history as it stands when called, so it
 * must not change between the two calls if they are to describe the same plot.
 */
#include "measure/data.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "model/history.h"
#include "text/language.h"
#include "theory/theory.h"
#include "text/format.h"

// One row for each shown column, in the order drawn; the first field still gives its place on the
// plot. With nothing shown, only the header line is returned.
std::string data_csv() {
    std::vector<int> cols;
    for (int i = 0; i < HISTORY_COLUMNS; i++)
        if (history.col[i].shown) cols.push_back(i);
    std::sort(cols.begin(), cols.end(), [](int a, int b) { return history.col[a].step < history.col[b].step; });
    std::string s = "colonne;t;y1;y2;y3;somme;A1;T1;P1;A2;T2;P2;A3;T3;P3\r\n";
    for (int i : cols) {
        const Column& c = history.col[i];
        // Traces a view switch blanked leave their fields empty, as they are on the screen.
        std::string y[3];
        // Without traces the loop does not run and the strings stay empty, while the sum is still
        // written: column 12 at time 40 with sum 5 begins 12;40;;;;5.
        for (int k = 0; k < 3 && c.traces; k++) y[k] = std::to_string(history_pixels(c.y[k]));
        s += format_text("%d;%.0f;%s;%s;%s;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d\r\n", i, c.t, y[0], y[1], y[2],
                         history_pixels(c.y[3]), c.maxi[0], c.periode[0], c.phase[0], c.maxi[1], c.periode[1],
                         c.phase[1], c.maxi[2], c.periode[2], c.phase[2]);
    }
    return s;
}

namespace {

// What the theory says of each set of parameters the plot was drawn with, oldest first.
std::string theories(Lang lang) {
    std::vector<const Column*> cols;
    for (const Column& c : history.col)
        if (c.shown) cols.push_back(&c);
    std::sort(cols.begin(), cols.end(), [](const Column* a, const Column* b) { return a->step < b->step; });
    std::string s;
    for (size_t i = 0; i < cols.size(); i++) {
        const Column& c = *cols[i];
        // Compares with the previous column only, so a set that is left and taken up again is
        // listed again: sets A, B, A give three lines.
        if (i > 0 && !std::memcmp(c.maxi, cols[i - 1]->maxi, sizeof c.maxi) &&
            !std::memcmp(c.periode, cols[i - 1]->periode, sizeof c.periode) &&
            !std::memcmp(c.phase, cols[i - 1]->phase, sizeof c.phase))
            continue;
        Oscillation o[3];
        for (int k = 0; k < 3; k++) o[k] = {c.maxi[k], c.periode[k], c.phase[k]};
        s += format_text("A %d %d %d ; T %d %d %d ; P %d %d %d : ", c.maxi[0], c.maxi[1], c.maxi[2], c.periode[0],
                         c.periode[1], c.periode[2], c.phase[0], c.phase[1], c.phase[2]) +
             theory_text(theory_of(o), lang) + "\n";
    }
    return s;
}

}  // namespace

std::string data_info() {
    std::time_t now = std::time(nullptr);
    // Stays empty if the local time cannot be had, which leaves a blank line in the notes.
    char when[32] = "";
    if (const std::tm* tm = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", tm);
    // Some literals are split after an escaped byte because a hex escape takes in every hex digit
    // that follows: the c of "cran" would otherwise join \xA9.
    return std::string("SINOSTRA ") + SINOSTRA_VERSION + "\n" + when +
           "\n\n"
           "colonne : colonne du trac\xC3\xA9 (0 \xC3\xA0 399 ; \xC3\xA0 l'\xC3\xA9" "cran x = 15 + colonne)\n"
           "t : le temps de ce pas\n"
           "y1, y2, y3, somme : les \xC3\xA9longations et leur somme trac\xC3\xA9" "es, en pixels vers le haut ; "
           "y1, y2, y3 vides l\xC3\xA0 o\xC3\xB9 un changement de vue a effac\xC3\xA9 les trois courbes\n"
           "A, T, P : amplitude (pixels), p\xC3\xA9riode (pas), phase (degr\xC3\xA9s) de chaque oscillation\n"
           "y = A cos(2 pi t / T + P pi / 180), arrondi vers 0 ; somme : la somme exacte arrondie vers 0, "
           "qui peut diff\xC3\xA9rer de y1 + y2 + y3\n"
           "\nTh\xC3\xA9orie :\n" +
           theories(LANG_FR) +
           "\n"
           "colonne: plot column (0 to 399; on the screen x = 15 + column)\n"
           "t: the time of that step\n"
           "y1, y2, y3, somme: the elongations and their sum as plotted, pixels upwards; y1, y2, y3 empty where a "
           "view switch blanked the three traces\n"
           "A, T, P: amplitude (pixels), period (steps), phase (degrees) of each oscillation\n"
           "y = A cos(2 pi t / T + P pi / 180), rounded towards 0; somme: the exact sum rounded towards 0, which may "
           "differ from y1 + y2 + y3\n"
           "\nTheory:\n" +
           theories(LANG_EN);
}

std::string data_info_path(const std::string& csv_path) {
    size_t n = csv_path.size();
    // The length test comes first because n - 4 would wrap round on a shorter path. "plot.csv"
    // gives "plot.txt"; case counts, so "plot.CSV" gives "plot.CSV.txt".
    if (n >= 4 && csv_path.compare(n - 4, 4, ".csv") == 0) return csv_path.substr(0, n - 4) + ".txt";
    return csv_path + ".txt";
}
