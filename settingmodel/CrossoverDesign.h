#pragma once
// One crossover of one channel as sections: the family table's row (or the
// "Self define" biquad) turned into corner frequencies and Qs, and the analog
// magnitude of those sections that the display curve shows.
#include <array>

namespace settingmodel {

enum class CrossoverSide { Highpass, Lowpass };

// Biquads 1-3 (Q 0: pass-through) and the first-order stage (corner 0: off).
struct CrossoverSections {
    std::array<double, 3> fc{};
    std::array<double, 3> q{};
    double firstOrderFc = 0;
};

// The sections of a crossover of this type (0-5; any other passes like 0),
// slope (0 to −7; a positive slope is taken as 0 and a steeper one as the
// table's deepest row), Q in tenths ("Self define" only) and corner in Hz.
CrossoverSections DesignCrossoverSections(CrossoverSide side, int type, int slope, int qTenths, double cornerHz);

// The magnitude in dB of the analog sections at f Hz.
double CrossoverSectionsDb(CrossoverSide side, const CrossoverSections& sections, double f);

} // namespace settingmodel
