#pragma once
// Filter maths at the processor's fixed 48000 Hz: the designs that fill a
// BiquadCoefficients record from a frequency, a gain and a Q, and the
// magnitudes of the analog prototypes that the display curves are drawn from.
//
// These are the processor's own formulas, not the textbook ones, where the two
// differ: the first-order pole is 2.7^(−w) (base 2.7, not e), a first-order
// design at 0 Hz ignores its gain, Q = 0 means 4.3 for the peaking section but
// the pass-through for LP2/HP2, and a0 carries 1, d or 0. Nothing limits the
// frequency; above 24000 Hz the same formulas apply.
//
// Units: frequencies in Hz, gains in dB, Q as a plain number.
#include "settingmodel/BiquadCoefficients.h"

namespace settingmodel {

inline constexpr double kSampleRateHz = 48000.0;

// 10^(dB/20), computed as 10^(dB·0.05): the linear gain of a design or gain word.
double LinearGain(double gainDb);

// Designs. Each fills the caller's record and reports nothing.
void CalcLowPass1(double frequencyHz, double gainDb, BiquadCoefficients& c);
void CalcHighPass1(double frequencyHz, double gainDb, BiquadCoefficients& c);
void CalcPeakingEq(double frequencyHz, double gainDb, double q, BiquadCoefficients& c);
void CalcAllPass(double frequencyHz, double q, BiquadCoefficients& c);
void CalcLowPass2(double frequencyHz, double gainDb, double q, BiquadCoefficients& c);
void CalcHighPass2(double frequencyHz, double gainDb, double q, BiquadCoefficients& c);
void ResetBiquad(BiquadCoefficients& c);

// Magnitudes in dB of the analog prototypes at x = f / fc. fc = 0 (and Q = 0 for
// the second-order and peaking ones) gives 0 dB. A zero of the prototype gives
// −inf dB (the high-passes at f = 0); callers that draw must allow for it.
double PeakingEqResponse(double f, double fc, double q, double gainDb);
double HighPass2Response(double f, double fc, double q);
double LowPass2Response(double f, double fc, double q);
double HighPass1Response(double f, double fc);
double LowPass1Response(double f, double fc);

} // namespace settingmodel
