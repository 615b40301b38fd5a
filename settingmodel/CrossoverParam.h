#pragma once
// The crossover and parametric filter values that the linked crossover setter changes.

namespace settingmodel {

// Ids of SetCrossoverParamLinked.
enum CrossoverParam : int {
    kLowpassSlopeParam = 0, kLowpassFrequencyParam = 1, kLowpassQParam = 2,
    kHighpassSlopeParam = 3, kHighpassFrequencyParam = 4, kHighpassQParam = 5,
    kParametricGainParam = 6, kParametricFrequencyParam = 7, kParametricQParam = 8,
    kLowpassExtraParam = 9, kHighpassExtraParam = 10, kLowpassTypeParam = 11,
    kHighpassTypeParam = 12, kLowpassBypassParam = 13, kHighpassBypassParam = 14,
    kParametricBypassParam = 15,
};

} // namespace settingmodel
