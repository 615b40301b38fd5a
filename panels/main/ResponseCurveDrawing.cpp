#include "panels/main/ResponseCurveDrawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace panels {

namespace {

// Far beyond any box, small enough that a line to it stays cheap to plot; a
// curve from a hostile setting file can run off to ±infinity.
constexpr double kFarthestRow = 4096;

// trunc(64 − value), or nothing for a value that is not a number.
std::optional<int> CurveRow(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    return int(std::clamp(kCurveZeroRow - value, -kFarthestRow, kFarthestRow));
}

} // namespace

void DrawResponseCurve(vcl::TPaintBox& box, const settingmodel::CurvePoints& curve)
{
    vcl::TCanvas& canvas = box.Canvas();
    canvas.Pen().Color = kCurveColour;
    const int columns = std::min(box.Width(), settingmodel::kCurvePoints - 1);
    for (int x = 0; x < columns; ++x) {
        const std::optional<int> from = CurveRow(curve[std::size_t(x)]);
        const std::optional<int> to = CurveRow(curve[std::size_t(x) + 1]);
        if (!from || !to)
            continue;
        canvas.MoveTo(x, *from);
        canvas.LineTo(x + 1, *to);
    }
}

} // namespace panels
