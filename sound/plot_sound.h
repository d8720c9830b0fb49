#pragma once
// The sum's curve as sound, for those who cannot see it: the columns on the
// screen, oldest first, each PLOT_SOUND_COLUMN_MS long, at a pitch that
// rises with the sum's plotted value (440 Hz at 0, an octave for every
// PLOT_SOUND_OCTAVE_PX pixels), with a tick where the sum crosses or reaches 0.
#include <cstdint>
#include <vector>

constexpr int PLOT_SOUND_COLUMN_MS = 20;     // 400 columns play in 8 s
constexpr int PLOT_SOUND_OCTAVE_PX = 45;     // -90 px sounds at 110 Hz, +90 px at 1760 Hz
constexpr int PLOT_SOUND_TICK_MS = 3;        // the tick: a click of 3 kHz at the column's start
constexpr int PLOT_SOUND_TICK_HZ = 3000;

double plot_sound_pitch(int px);             // Hz
// The samples, mono at PLAT_SOUND_RATE; none when nothing is plotted.
std::vector<int16_t> plot_sound();
