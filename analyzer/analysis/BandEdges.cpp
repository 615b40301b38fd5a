/*
 * Holds the fixed band table and turns its edges in Hz into FFT bin numbers for a given sample
 * rate. The bins depend on the rate alone, so they stay valid until it changes.
 */
#include "analysis/BandEdges.h"

#include <algorithm>
#include <cmath>

namespace sonoview {

// An index means the same band here and in BandNames, so both lists must change together: index 16
// is {885, 1115} and "1k". The upper edges must ascend, because the band walk never goes back.
const std::array<BandEdge, kBandCount> BandEdges = {{
    {22, 27},       {28, 34},       {35, 43},       {44, 55},       {56, 70},
    {71, 88},       {89, 112},      {111, 139},     {142, 178},     {177, 223},
    {221, 279},     {279, 351},     {354, 446},     {443, 558},     {558, 702},
    {708, 892},     {885, 1115},    {1106, 1394},   {1416, 1784},   {1770, 2230},
    {2213, 2788},   {2832, 3568},   {3540, 4460},   {4425, 5575},   {5576, 7025},
    {7080, 8920},   {8850, 11150},  {11063, 13938}, {14160, 17840}, {17700, 22300},
}};

const std::array<const char*, kBandCount> BandNames = {
    "25",  "32",  "40",  "50",  "63",  "80",  "100", "125",  "160", "200",
    "250", "315", "400", "500", "630", "800", "1k",  "1k25", "1k6", "2k",
    "2k5", "3k2", "4k",  "5k",  "6k3", "8k",  "10k", "12k5", "16k", "20k",
};

namespace {

int edgeToBin(double edge, double sampleRate)
{
    // One bin is rate / 65536 wide: at 48000 Hz that is about 0.732 Hz, so 22 Hz gives 30.04 and
    // bin 30.
    const float bin = static_cast<float>(edge / (sampleRate * std::ldexp(1.0, -16)));
    // Clamp in floating point before the conversion: a huge or non-finite value must
    // never reach the int conversion.
    if (!(bin > 0.0f))
        return 0;
    // At 44100 Hz the edge 22300 would be bin 33139 and becomes 32767.
    if (bin >= static_cast<float>(kLastWalkedBin))
        return kLastWalkedBin;
    return static_cast<int>(bin);
}

}  // namespace

BandBins bandBinsForRate(double sampleRate)
{
    BandBins bins{};
    // Written as a negation so that NaN is turned away too.
    if (!(sampleRate > 0.0))
        return bins;
    for (int b = 0; b < kBandCount; ++b) {
        bins[b][0] = edgeToBin(BandEdges[b].lower, sampleRate);
        bins[b][1] = edgeToBin(BandEdges[b].upper, sampleRate);
    }
    return bins;
}

}  // namespace sonoview
