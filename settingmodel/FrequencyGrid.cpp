/*
 * Computes the curve frequencies once and shares them as one read-only table.
 */
#include "settingmodel/FrequencyGrid.h"

#include <cmath>

namespace settingmodel {

const CurvePoints& FrequencyGrid()
{
    // The language runs this initialiser once, even if threads race here.
    static const CurvePoints grid = [] {
        CurvePoints g{};
        for (int i = 0; i < kCurvePoints; ++i)
            g[std::size_t(i)] = std::pow(2.0, i * 0.012300123001230012) * 24.6;
        return g;
    }();
    return grid;
}

void BuildFrequencyGrid()
{
    (void)FrequencyGrid();
}

} // namespace settingmodel
