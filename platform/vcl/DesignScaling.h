#pragma once
// Forms laid out in design units of 120 pixels per inch, shown at 96: every place, size
// and font height is scaled by 0.8 and rounded, as the platform's Scaled forms were.
#include "platform/vcl/Controls.h"

namespace vcl {

constexpr int Scaled(int designUnits)
{
    return (designUnits * 8 + 5) / 10;
}

inline void PlaceScaled(TControl& control, int left, int top, int width, int height)
{
    control.SetBounds(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

} // namespace vcl
