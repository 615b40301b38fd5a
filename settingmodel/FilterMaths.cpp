#include "settingmodel/FilterMaths.h"

#include <cmath>

namespace settingmodel {

namespace {

// The processor's written-out 2π; kept as a literal so that every word the
// designs produce matches the processor's tables to the last bit.
constexpr double kTwoPi = 6.283185307179586;

// Q = 0 on a peaking section means this Q (a setting file may hold 0).
constexpr double kPeakingDefaultQ = 4.3;

double AngularFrequency(double frequencyHz)
{
    return kTwoPi * frequencyHz / kSampleRateHz;
}

// The peaking section's amplitude, 10^(dB/40).
double PeakingAmplitude(double gainDb)
{
    return std::pow(10.0, gainDb * 0.025);
}

// The first-order pole: base 2.7, as the processor's tables have it.
double FirstOrderPole(double w)
{
    return std::pow(2.7, -w);
}

// 20·log10|N/D| with N and D given by real and imaginary parts; |D|² = 0 gives 0 dB.
double QuotientDb(double nr, double ni, double dr, double di)
{
    const double denominator = dr * dr + di * di;
    if (denominator == 0.0)
        return 0.0;
    const double re = (nr * dr + ni * di) / denominator;
    const double im = (nr * di - ni * dr) / denominator;
    return 20.0 * std::log10(std::sqrt(re * re + im * im));
}

} // namespace

double LinearGain(double gainDb)
{
    return std::pow(10.0, gainDb * 0.05);
}

void CalcLowPass1(double frequencyHz, double gainDb, BiquadCoefficients& c)
{
    // 0 Hz switches the stage off: a plain wire, whatever the gain.
    if (frequencyHz == 0.0) {
        c.a1 = 0.0;
        c.b0 = 1.0;
        c.b1 = 0.0;
        return;
    }
    const double w = AngularFrequency(frequencyHz);
    const double g = LinearGain(gainDb);
    const double p = FirstOrderPole(w);
    c.a1 = p;
    c.b0 = (1.0 - p) * g;
    c.b1 = 0.0;
}

void CalcHighPass1(double frequencyHz, double gainDb, BiquadCoefficients& c)
{
    if (frequencyHz == 0.0) {
        c.a1 = 0.0;
        c.b0 = 1.0;
        c.b1 = 0.0;
        return;
    }
    const double w = AngularFrequency(frequencyHz);
    const double g = LinearGain(gainDb);
    const double p = FirstOrderPole(w);
    c.a1 = p;
    c.b0 = p * g;
    c.b1 = -p * g;
}

void CalcPeakingEq(double frequencyHz, double gainDb, double q, BiquadCoefficients& c)
{
    if (q == 0.0)
        q = kPeakingDefaultQ;
    const double w = AngularFrequency(frequencyHz);
    const double A = PeakingAmplitude(gainDb);
    const double alpha = std::sin(w) / (2.0 * q);
    const double cosw = std::cos(w);
    const double d = 1.0 + alpha / A;
    c.a0 = 1.0;
    c.a1 = 2.0 * cosw / d;
    c.a2 = -(1.0 - alpha / A) / d;
    c.b0 = (1.0 + alpha * A) / d;
    c.b1 = -2.0 * cosw / d;
    c.b2 = (1.0 - alpha * A) / d;
}

void CalcAllPass(double frequencyHz, double q, BiquadCoefficients& c)
{
    const double w = AngularFrequency(frequencyHz);
    const double alpha = std::sin(w) / (2.0 * q);
    const double cosw = std::cos(w);
    const double d = 1.0 + alpha;
    c.a0 = d;
    c.a1 = 2.0 * cosw / d;
    c.a2 = -(1.0 - alpha) / d;
    c.b0 = (1.0 - alpha) / d;
    c.b1 = -2.0 * cosw / d;
    c.b2 = (1.0 + alpha) / d;
}

void CalcLowPass2(double frequencyHz, double gainDb, double q, BiquadCoefficients& c)
{
    // Q = 0 switches the stage off (the crossover's unused stages).
    if (q == 0.0) {
        ResetBiquad(c);
        return;
    }
    const double w = AngularFrequency(frequencyHz);
    const double g = LinearGain(gainDb);
    const double alpha = std::sin(w) / (2.0 * q);
    const double cosw = std::cos(w);
    const double d = 1.0 + alpha;
    c.a0 = 1.0;
    c.a1 = 2.0 * cosw / d;
    c.a2 = -(1.0 - alpha) / d;
    c.b0 = g * (1.0 - cosw) / 2.0 / d;
    c.b1 = g * (1.0 - cosw) / d;
    c.b2 = c.b0;
}

void CalcHighPass2(double frequencyHz, double gainDb, double q, BiquadCoefficients& c)
{
    if (q == 0.0) {
        ResetBiquad(c);
        return;
    }
    const double w = AngularFrequency(frequencyHz);
    const double g = LinearGain(gainDb);
    const double alpha = std::sin(w) / (2.0 * q);
    const double cosw = std::cos(w);
    const double d = 1.0 + alpha;
    c.a0 = 1.0;
    c.a1 = 2.0 * cosw / d;
    c.a2 = -(1.0 - alpha) / d;
    c.b0 = g * (1.0 + cosw) / 2.0 / d;
    c.b1 = -g * (1.0 + cosw) / d;
    c.b2 = c.b0;
}

void ResetBiquad(BiquadCoefficients& c)
{
    c = BiquadCoefficients{};
}

// Analog prototypes, with s = jx:
//   peaking    (s² + s·A/Q + 1) / (s² + s/(A·Q) + 1)
//   high-pass2  s² / (s² + s/Q + 1)
//   low-pass2   1 / (s² + s/Q + 1)
//   high-pass1  s / (s + 1)
//   low-pass1   1 / (s + 1)

double PeakingEqResponse(double f, double fc, double q, double gainDb)
{
    if (fc == 0.0 || q == 0.0)
        return 0.0;
    const double x = f / fc;
    const double A = PeakingAmplitude(gainDb);
    return QuotientDb(1.0 - x * x, x * A / q, 1.0 - x * x, x / (A * q));
}

double HighPass2Response(double f, double fc, double q)
{
    if (fc == 0.0 || q == 0.0)
        return 0.0;
    const double x = f / fc;
    return QuotientDb(-x * x, 0.0, 1.0 - x * x, x / q);
}

double LowPass2Response(double f, double fc, double q)
{
    if (fc == 0.0 || q == 0.0)
        return 0.0;
    const double x = f / fc;
    return QuotientDb(1.0, 0.0, 1.0 - x * x, x / q);
}

double HighPass1Response(double f, double fc)
{
    if (fc == 0.0)
        return 0.0;
    const double x = f / fc;
    return QuotientDb(x, 0.0, 1.0, x);
}

double LowPass1Response(double f, double fc)
{
    if (fc == 0.0)
        return 0.0;
    const double x = f / fc;
    return QuotientDb(1.0, 0.0, 1.0, x);
}

} // namespace settingmodel
