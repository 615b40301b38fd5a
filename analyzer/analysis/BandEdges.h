#pragma once

#include <array>

// The 30 third-octave bands from 25 Hz to 20 kHz and the FFT bins they cover.
namespace sonoview {

inline constexpr int kBandCount = 30;
inline constexpr int kBlockSize = 65536;          // samples per analysed block
inline constexpr int kLastWalkedBin = kBlockSize / 2 - 1;

struct BandEdge {
    double lower;  // Hz
    double upper;  // Hz
};

// Lower and upper edge of every band, kept as the analyzer has always used them:
// neighbouring bands overlap or leave gaps here and there, and the band walk
// (BandAnalyzer) resolves that in one ascending pass.
extern const std::array<BandEdge, kBandCount> BandEdges;

// The centre frequency texts shown under the bars ("25" ... "20k").
extern const std::array<const char*, kBandCount> BandNames;

using BandBins = std::array<std::array<int, 2>, kBandCount>;  // first and last bin per band

// bin = edge / (rate * 2^-16), rounded to float and truncated. The result is kept
// inside 0 ... 32767 so that no rate, however odd, can make the walk read outside
// the spectrum; a rate of 0 or less gives all zeros (such a block is never analysed).
BandBins bandBinsForRate(double sampleRate);

}  // namespace sonoview
