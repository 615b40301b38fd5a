#pragma once
// The frequency grid of the response curve and of the crossover display
// curves: 1100 points from 24.6 Hz, 81.3 points per octave.
#include <array>

namespace settingmodel {

inline constexpr int kCurvePoints = 1100;

using CurvePoints = std::array<double, kCurvePoints>;

// grid[i] = 2^(i·0.012300123001230012) · 24.6 Hz, computed once.
const CurvePoints& FrequencyGrid();

// Computes the grid now rather than at its first use (the hidden sweep window
// does it when it is created).
void BuildFrequencyGrid();

} // namespace settingmodel
