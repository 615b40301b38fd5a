#pragma once

#include "analysis/BandEdges.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The ".zelref" reference-curve file: text lines ending in a line feed,
// "ZEL Sonoview", "Version 1.01", then the target of band 1 ... band 30 in dB, one
// decimal integer per line.
namespace sonoview {

using TargetCurve = std::array<int, kBandCount>;

QByteArray encodeReferenceCurve(const TargetCurve& curve);

struct ReferenceCurveReadResult {
    std::optional<TargetCurve> curve;  // set when the file holds a whole curve
    QString problem;                   // why it does not, for the user
};

// Reads the band values from lines 3 ... 32; the first two lines are skipped
// whatever they hold and lines after 32 are ignored. A file that ends before line
// 32, or whose band lines are not whole numbers, is refused. `onlyTheBeginning`:
// the bytes are the beginning of a longer file, and the line they end in is not taken.
ReferenceCurveReadResult decodeReferenceCurve(const QByteArray& bytes, bool onlyTheBeginning = false);

// Reads a regular file; only its beginning is looked at, so a huge or binary file
// costs nothing. The result says why a file cannot be used.
ReferenceCurveReadResult readReferenceCurveFile(const QString& path);

// Writes the file; false when it cannot be created or written completely.
bool writeReferenceCurveFile(const QString& path, const TargetCurve& curve);

}  // namespace sonoview
