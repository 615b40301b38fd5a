#pragma once
// The equaliser's band frequencies: the nominal third-octave series and the
// step tables that move a band on devices before generation 3.
#include "settingmodel/SettingFields.h"

#include <array>
#include <span>

namespace settingmodel {

// Band 0 first; 32 Hz stands in the place of 31.5.
inline constexpr std::array<int, kEqBands> kEqNominalHz = {
    25,   32,   40,   50,   63,   80,   100,  125,  160,   200,   250,   315,   400,   500,   630,
    800,  1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// The setting's step counts (the last index a band's frequency may take), by
// generation. The setting file stores them as they are.
inline constexpr int kEqTableASteps = 3;      // generations 0 and 1
inline constexpr int kEqGeneration2Steps = 7; // generation 2: table B or C
inline constexpr int kEqScaleSteps = 255;     // generation 3 and above: the fine scale

// Factors by index. A: at most kEqTableASteps steps; B: more, family 0; C: more, family 1 or 2.
inline constexpr std::array kEqStepTableA = {0.94, 1.0, 1.06, 1.12};
inline constexpr std::array kEqStepTableB = {0.94, 0.97, 1.0, 1.03, 1.06, 1.09, 1.12, 1.15, 1.19};
inline constexpr std::array kEqStepTableC = {0.89, 0.94, 1.0, 1.06, 1.12, 1.19, 1.26, 1.33, 1.41, 1.5};

// The index of factor 1.0 (the nominal frequency): the default of a band on
// table A, and on tables B and C.
inline constexpr int kEqTableANominalIndex = 1;
inline constexpr int kEqTablesBCNominalIndex = 2;
static_assert(kEqStepTableA[kEqTableANominalIndex] == 1.0);
static_assert(kEqStepTableB[kEqTablesBCNominalIndex] == 1.0 && kEqStepTableC[kEqTablesBCNominalIndex] == 1.0);

// Generation 3 and above: the band's own default index on the fine scale.
constexpr int EqDefaultIndex(int band) { return band * kEqScaleSteps / kEqBands; }

// One step of the generation-3 scale, in octaves (about 1/25.2).
inline constexpr double kEqOctavesPerStep = 0.039677816133;

// Q of a band or parametric filter whose stored Q is 0, and of every
// generation-0 band.
inline constexpr double kDefaultPeakingQ = 4.3;

// The step table for a generation below 3, by the number of steps and the family.
inline std::span<const double> EqStepTable(int steps, int family)
{
    if (steps <= kEqTableASteps)
        return kEqStepTableA;
    if (family == 1 || family == 2)
        return kEqStepTableC;
    return kEqStepTableB;
}

} // namespace settingmodel
