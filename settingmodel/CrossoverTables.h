#pragma once
// The crossover filter families: one table of rows per type, each row the Qs
// and frequency factors of up to three biquads and one first-order stage.
#include <array>

namespace settingmodel {

enum CrossoverType : int {
    kCrossoverOff = 0,
    kButterworth = 1,
    kBessel = 2,
    kTschebyscheff = 3,
    kLinkwitz = 4,
    kSelfDefine = 5,
};

// "Butterworth", "Bessel", "Tschebyc.", "Linkwitz", "Self define"; "" for 0
// and any other type.
const char* CrossoverTypeName(int type);

// One row: [0] first-order factor (0 switches the stage off), [1..3] Q of
// biquads 1-3 (0: pass-through), [4] high-pass first-order frequency factor,
// [5..7] high-pass biquad factors, [8] low-pass first-order factor, [9..11]
// low-pass biquad factors.
inline constexpr int kTableBiquads = 3;
inline constexpr int kFilterTableColumns = 12;
using FilterTableRow = std::array<double, kFilterTableColumns>;

inline constexpr int kFirstOrderColumn = 0;
inline constexpr int kFirstQColumn = 1;
inline constexpr int kHighpassFactorColumn = 4;
inline constexpr int kLowpassFactorColumn = 8;

// The deepest row of types 1-3 (order 7) and of "Linkwitz" (order 6); row
// r of a table belongs to slope −r.
inline constexpr int kMaxClassicRow = 7;
inline constexpr int kMaxLinkwitzRow = 3;
inline constexpr int kClassicRowCount = kMaxClassicRow + 1;
inline constexpr int kLinkwitzRowCount = kMaxLinkwitzRow + 1;

// Row of a type (1-4) and slope (0 or negative); type 0 and any type or row
// outside the tables give the pass-through row (Butterworth row 0). Slopes
// steeper than the table are taken as its deepest row.
const FilterTableRow& FilterTableRowFor(int type, int slope);

} // namespace settingmodel
