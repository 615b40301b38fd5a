#pragma once

#include "analysis/BandEdges.h"

#include <array>

// The steps of the band analysis after the transform, each on its own so that
// tests can feed them synthetic spectra.
namespace sonoview {

// Turns the transform output (layout of WindowedFft) into bin powers in place:
// P[k] = Re^2 + Im^2 for k = 0 ... N/2, stored as float in spectrum[k].
void binPowers(float* spectrum);

// The 3-bin moving average, ascending and in place, so that P[k-1] already holds
// its smoothed value: P[k] = (P[k-1] + P[k] + P[k+1]) / 3 for k = 1 ... N/2-2.
void smoothBinPowers(float* powers);

struct BandWalkResult {
    std::array<double, kBandCount> sums{};  // power sum of each closed band
    int closedBands = 0;                    // bands 1 ... closedBands were closed
};

// One ascending walk over bins 0 ... 32767. A band closes at the first bin above
// its last bin; that bin is counted in neither band, and bins where two bands
// overlap stay in the lower band. Bands not closed by bin 32767 stay open.
BandWalkResult walkBands(const float* powers, const BandBins& bins);

// dB of a band's power sum: 20 log10(sqrt(sum)); silence gives minus infinity.
double powerSumToDb(double sum);

// The band's new level: the block's dB averaged into the previous level with
// weight 1 / (smoothing + 1). Computed in double; a negative weight counts as 0,
// so that no value of the "Smoothing:" field can divide by zero.
double smoothedLevel(double previous, double blockDb, int smoothing);

}  // namespace sonoview
