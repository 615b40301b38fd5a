#pragma once
// How the main panel's readouts show their values: the label colours and the
// single-precision number format that every readout uses.
#include "platform/vcl/Types.h"

#include <QString>

namespace panels::readout {

constexpr vcl::TColor kColour = 13311;    // red 255, green 51, blue 0
constexpr vcl::TColor kWhite = 16777215;

// The readouts format single-precision values.
inline QString Format(const char* format, double value)
{
    return QString::asprintf(format, double(float(value)));
}

} // namespace panels::readout
