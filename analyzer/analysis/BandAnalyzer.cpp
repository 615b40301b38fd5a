/*
 * Reduces one block's transform output to band levels in dB, working in the caller's buffer.
 * Powers come first, then the optional smoothing, then the walk that sums bins into bands. The
 * last two functions turn a sum into dB and blend it with the previous level.
 */
#include "analysis/BandAnalyzer.h"

#include <cmath>

namespace sonoview {

void binPowers(float* spectrum)
{
    constexpr int half = kBlockSize / 2;
    spectrum[0] = spectrum[0] * spectrum[0];
    // Writing index k never overwrites an imaginary part still needed: those sit
    // above index half.
    for (int k = 1; k < half; ++k) {
        const float re = spectrum[k];
        const float im = spectrum[half + k];
        spectrum[k] = re * re + im * im;
    }
    spectrum[half] = spectrum[half] * spectrum[half];
}

void smoothBinPowers(float* powers)
{
    constexpr int half = kBlockSize / 2;
    // Bins 0 and half - 1 keep their raw power. A lone 3 at bin 1 becomes 1 there and leaves 1/3
    // at bin 2.
    for (int k = 1; k <= half - 2; ++k)
        powers[k] = (powers[k - 1] + powers[k] + powers[k + 1]) / 3.0f;
}

BandWalkResult walkBands(const float* powers, const BandBins& bins)
{
    BandWalkResult result;
    int b = 0;
    double sum = 0.0;
    // At 48000 Hz band 0 has bins 30 to 36 and band 1 bins 38 to 46: bin 37 closes band 0 and is
    // used up.
    for (int j = bins[0][0]; j <= kLastWalkedBin;) {
        if (j > bins[b][1]) {
            result.sums[b] = sum;
            result.closedBands = b + 1;
            if (b == kBandCount - 1)
                break;
            ++b;
            sum = 0.0;
            ++j;
        } else {
            if (j >= bins[b][0])
                sum += powers[j];
            ++j;
        }
    }
    return result;
}

double powerSumToDb(double sum)
{
    return 10.0 * std::log10(sum);  // = 20 log10(sqrt(sum)); log10(0) = -inf
}

double smoothedLevel(double previous, double blockDb, int smoothing)
{
    const double s = smoothing > 0 ? double(smoothing) : 0.0;
    if (s == 0.0)
        return blockDb;
    // With smoothing 8, a previous 40 dB and a block of 49 dB give (320 + 49) / 9 = 41 dB.
    return (previous * s + blockDb) / (s + 1.0);
}

}  // namespace sonoview
