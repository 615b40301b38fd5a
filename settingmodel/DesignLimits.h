#pragma once
// Where the model's filter sections may be designed. The processor runs at
// 48 kHz: a biquad designed at or above 24 kHz, or below 0 Hz, or with a
// negative Q has sin(w)/(2Q) < 0 and poles outside the unit circle, and the
// processor would oscillate at full scale. The panels reach this with the
// steep Bessel and Tschebyscheff low-pass rows near 20 kHz (2.045 × 20 kHz)
// and with the 1.5 step of the older equalisers on band 29; a setting file
// can hold any value. Inside the range every design is left as it was.
#include <algorithm>
#include <cmath>

namespace settingmodel {

// Just below Nyquist: the poles of the sharpest table section (Q 10.9) stay
// at radius 0.9994 there.
inline constexpr double kHighestBiquadHz = 23900;
// Below the lowest biquad corner the tables produce (0.341 × 20 Hz). Near
// 0 Hz the poles crowd z = 1 closer than the 5.23 words can resolve (the
// margin is about w², 3.6 steps of 2^−23 at 5 Hz), and the truncated words
// can put a pole on or outside the unit circle.
inline constexpr double kLowestBiquadHz = 5;

inline double BiquadDesignHz(double hz)
{
    if (std::isnan(hz))
        return kLowestBiquadHz;
    return std::clamp(hz, kLowestBiquadHz, kHighestBiquadHz);
}

// The first-order pole 2.7^(−w) is stable at any positive frequency; 0 Hz is
// the crossover's "stage off", and a negative frequency is taken as that.
inline double FirstOrderDesignHz(double hz)
{
    return hz > 0 ? hz : 0.0;
}

// Q of a stored value that may be negative (a file): taken as 0, which each
// design gives its own meaning (pass-through, or Q 4.3 for a peaking section).
inline double DesignQ(double q)
{
    return q > 0 ? q : 0.0;
}

// Gain of a peaking section: the panels offer −25 to +6 dB. Beyond ±300 dB
// 10^(dB/40) overflows or vanishes and the poles land on the unit circle;
// −80 dB is as deep as the model ever lowers a gain, and +24 dB is the top
// of the word range.
inline constexpr double kLowestPeakingDb = -80;
inline constexpr double kHighestPeakingDb = 24;

inline double PeakingDesignDb(double dB)
{
    if (std::isnan(dB))
        return 0.0;
    return std::clamp(dB, kLowestPeakingDb, kHighestPeakingDb);
}

} // namespace settingmodel
