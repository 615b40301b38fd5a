#pragma once
// The response curve on the main panel's paint box: one red line, 0 dB 64 pixels
// below the top, one pixel a grid point across and 0.2 dB down.
#include "platform/vcl/Controls.h"
#include "settingmodel/FrequencyGrid.h"

namespace panels {

// The row of 0 dB and the curve's pen.
inline constexpr int kCurveZeroRow = 64;
inline constexpr vcl::TColor kCurveColour = 255; // red

// Draws the curve's line over what the box shows; erases nothing (the caller
// repaints the box to clear an earlier line). Column x joins point x to point
// x + 1, so a box of 1100 columns or more draws only the first 1099.
void DrawResponseCurve(vcl::TPaintBox& box, const settingmodel::CurvePoints& curve);

} // namespace panels
