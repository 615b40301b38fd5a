#pragma once
// The font of the options, expert and device configuration windows: the platform's
// standard dialog font, in the colour and weight a control asks for.
#include "platform/vcl/Controls.h"

namespace panels {

inline vcl::TFont DeviceWindowFont(vcl::TColor colour, bool bold = false)
{
    vcl::TFont font;
    font.Name = QStringLiteral("MS Sans Serif");
    font.Height = -11;
    font.Color = colour;
    font.Bold = bold;
    return font;
}

} // namespace panels
