/*
 * Looks up the filter row for a crossover type and slope, and the type's display name. Slopes
 * count down from 0, so the lookup flips the sign to get a row and holds it at the table's end. A
 * type without a table gets the first Butterworth row, which has no stages. The rows are static
 * constants, so a returned reference stays valid.
 */
#include "settingmodel/CrossoverTables.h"

#include <algorithm>

namespace settingmodel {
namespace {

// 1st, Q1, Q2, Q3, HP 1st, HP 1, HP 2, HP 3, LP 1st, LP 1, LP 2, LP 3
constexpr std::array<FilterTableRow, kClassicRowCount> kButterworthRows{{
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0.71, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1.0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0.54, 1.31, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 0.62, 1.62, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0.52, 0.71, 1.93, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 0.55, 0.8, 2.25, 1, 1, 1, 1, 1, 1, 1, 1},
}};

// In the classic tables the row number is the filter order: the first-order flag plus two for each
// nonzero Q. Row 5 here has the flag, 0.56 and 0.92, thus 1 + 2 + 2.
constexpr std::array<FilterTableRow, kClassicRowCount> kBesselRows{{
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0.58, 0, 0, 1, 0.787, 1, 1, 1, 1.27, 1, 1},
    {1, 0.69, 0, 0, 0.756, 0.69, 1, 1, 1.323, 1.45, 1, 1},
    {0, 0.52, 0.81, 0, 1, 0.694, 0.625, 1, 1, 1.44, 1.6, 1},
    {1, 0.56, 0.92, 0, 0.666, 0.641, 0.568, 1, 1.502, 1.56, 1.76, 1},
    {0, 0.51, 0.61, 1.02, 1, 0.625, 0.588, 0.526, 1, 1.6, 1.7, 1.9},
    {1, 0.53, 0.66, 1.13, 0.595, 0.581, 0.549, 0.489, 1.68, 1.72, 1.82, 2.045},
}};

// The low-pass factors are close to the reciprocals of the high-pass ones, as in 2.02 × 0.495 ≈ 1,
// so a change to one side concerns the other.
constexpr std::array<FilterTableRow, kClassicRowCount> kTschebyscheffRows{{
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0.96, 0, 0, 1, 1.242, 1, 1, 1, 0.805, 1, 1},
    {1, 2.02, 0, 0, 2.217, 1.1, 1, 1, 0.451, 0.91, 1, 1},
    {0, 0.78, 3.56, 0, 1, 2.02, 1.09, 1, 1, 0.495, 0.92, 1},
    {1, 1.4, 5.56, 0, 3.57, 1.58, 1.04, 1, 0.28, 0.635, 0.96, 1},
    {0, 0.76, 2.2, 8.0, 1, 2.935, 1.39, 1.034, 1, 0.341, 0.72, 0.967},
    {1, 1.3, 3.16, 10.9, 4.95, 2.123, 1.258, 1.02, 0.202, 0.471, 0.795, 0.98},
}};

// Rows step by two orders here: row 1 is one biquad, row 3 is three, the sixth order.
constexpr std::array<FilterTableRow, kLinkwitzRowCount> kLinkwitzRows{{
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0.5, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0.707, 0.707, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0.57, 0.74, 1.17, 1, 1, 1, 1, 1, 1, 1, 1},
}};

} // namespace

const char* CrossoverTypeName(int type)
{
    switch (type) {
    case kButterworth: return "Butterworth";
    case kBessel: return "Bessel";
    case kTschebyscheff: return "Tschebyc.";
    case kLinkwitz: return "Linkwitz";
    case kSelfDefine: return "Self define";
    default: return "";
    }
}

const FilterTableRow& FilterTableRowFor(int type, int slope)
{
    // A positive slope (only a file can hold one) would be a negative row.
    const int row = slope >= 0 ? 0 : -std::max(slope, -kMaxClassicRow);
    switch (type) {
    case kButterworth: return kButterworthRows[std::size_t(row)];
    case kBessel: return kBesselRows[std::size_t(row)];
    case kTschebyscheff: return kTschebyscheffRows[std::size_t(row)];
    // This table is shorter, so the row is limited again: slope −6 gives row 6, then
    // kMaxLinkwitzRow.
    case kLinkwitz: return kLinkwitzRows[std::size_t(std::min(row, kMaxLinkwitzRow))];
    default: return kButterworthRows[0];
    }
}

} // namespace settingmodel
