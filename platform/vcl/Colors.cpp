#include "platform/vcl/Types.h"

namespace vcl {

namespace {

// The classic Windows scheme, for the few system colours the windows name.
QColor SystemColour(int index)
{
    switch (index) {
    case 5: return QColor(255, 255, 255);  // clWindow
    case 8:                                // clWindowText
    case 18: return QColor(0, 0, 0);       // clBtnText
    default: return QColor(240, 240, 240); // clMenu, clBtnFace, clScrollBar and the rest
    }
}

} // namespace

QColor ToQColor(TColor colour)
{
    if ((colour & clSystemColor) == clSystemColor)
        return SystemColour(colour & 0xFF);
    const auto value = uint32_t(colour);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TColor FromQColor(const QColor& colour)
{
    return TColor(uint32_t(colour.red()) | (uint32_t(colour.green()) << 8) | (uint32_t(colour.blue()) << 16));
}

} // namespace vcl
