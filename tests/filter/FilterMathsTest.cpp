// The designs and magnitude functions against the worked examples: coefficients
// to the six decimals the examples give, exact where the maths is exact.
#include "settingmodel/FilterMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

using namespace settingmodel;

namespace {

constexpr double kSixDecimals = 5e-7;

// A record whose fields a first-order design must leave alone.
BiquadCoefficients Marked()
{
    // The marks are distinct and non-zero, so a design that clears, swaps or rewrites one of them
    // fails the comparison. a1, b0 and b1 stay unmarked because the first-order designs write
    // those.
    BiquadCoefficients c;
    c.a0 = 11.0;
    c.a2 = 12.0;
    c.b2 = 13.0;
    return c;
}

void ExpectPassThrough(const BiquadCoefficients& c, const std::string& what)
{
    // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign of a zero needs its own signbit check
    // next to the value.
    SCOPED_TRACE(what);
    EXPECT_EQ(c.a0, 0.0);
    EXPECT_FALSE(std::signbit(c.a0));
    EXPECT_EQ(c.a1, 0.0);
    EXPECT_TRUE(std::signbit(c.a1)) << "a1 is -0.0";
    EXPECT_EQ(c.a2, 0.0);
    EXPECT_TRUE(std::signbit(c.a2)) << "a2 is -0.0";
    EXPECT_EQ(c.b0, 1.0);
    EXPECT_EQ(c.b1, 0.0);
    EXPECT_FALSE(std::signbit(c.b1));
    EXPECT_EQ(c.b2, 0.0);
    EXPECT_FALSE(std::signbit(c.b2));
}

} // namespace

TEST(FirstOrderDesign, At1000HzMatchesTheWorkedExample)
{
    BiquadCoefficients lp = Marked();
    CalcLowPass1(1000.0, 0.0, lp);
    // With the 48000 Hz sample rate the pole is 2.7^(-2π·1000/48000) = 2.7^-0.1309 = 0.878081. The
    // tolerance is far smaller than the 0.000775 between this and the result for base e.
    EXPECT_NEAR(lp.a1, 0.878081, kSixDecimals) << "the pole's base is 2.7 (e would give 0.877306)";
    // b0 is 1 - a1, which makes the gain at 0 Hz b0 / (1 - a1) = 1.
    EXPECT_NEAR(lp.b0, 0.121919, kSixDecimals);
    EXPECT_EQ(lp.b1, 0.0);

    BiquadCoefficients hp = Marked();
    CalcHighPass1(1000.0, 0.0, hp);
    EXPECT_NEAR(hp.a1, 0.878081, kSixDecimals);
    EXPECT_NEAR(hp.b0, 0.878081, kSixDecimals);
    // b1 is the negative of b0, so the numerator sums to zero at 0 Hz and a constant input is
    // blocked.
    EXPECT_NEAR(hp.b1, -0.878081, kSixDecimals);

    for (const BiquadCoefficients& c : {lp, hp}) {
        EXPECT_EQ(c.a0, 11.0) << "first-order designs leave a0 alone";
        EXPECT_EQ(c.a2, 12.0) << "first-order designs leave a2 alone";
        EXPECT_EQ(c.b2, 13.0) << "first-order designs leave b2 alone";
    }
}

TEST(FirstOrderDesign, ZeroHzIsAWireWhateverTheGain)
{
    struct Case { const char* name; void (*design)(double, double, BiquadCoefficients&); };
    for (const Case& d : {Case{"CalcLowPass1", CalcLowPass1}, Case{"CalcHighPass1", CalcHighPass1}}) {
        for (double gainDb : {0.0, -12.0, 18.0}) {
            SCOPED_TRACE(std::string(d.name) + " gain " + std::to_string(gainDb));
            BiquadCoefficients c = Marked();
            // At 0 Hz the exponent is 0 and the pole formula would give 1, so this case needs its
            // own result. The gain is dropped as well: b0 stays 1 even at 18 dB.
            d.design(0.0, gainDb, c);
            EXPECT_EQ(c.a1, 0.0);
            EXPECT_EQ(c.b0, 1.0);
            EXPECT_EQ(c.b1, 0.0);
            // The 0 Hz path must leave a0 alone too; it does not reset the whole record.
            EXPECT_EQ(c.a0, 11.0);
        }
    }
}

TEST(FirstOrderDesign, GainScalesTheNumerator)
{
    BiquadCoefficients plain, loud;
    CalcHighPass1(250.0, 0.0, plain);
    CalcHighPass1(250.0, 6.0, loud);
    // Decibels become a factor through 10^(dB/20): 6 dB gives 10^0.3, about 1.995.
    const double g = std::pow(10.0, 6.0 * 0.05);
    // Exact equality, because the gain must not reach the feedback side. The numerator checks
    // below allow a few units in the last place for the order of multiplication.
    EXPECT_EQ(loud.a1, plain.a1);
    EXPECT_DOUBLE_EQ(loud.b0, plain.b0 * g);
    EXPECT_DOUBLE_EQ(loud.b1, plain.b1 * g);
}

TEST(PeakingEq, QZeroMeansQ4_3)
{
    BiquadCoefficients withQ, withZero;
    CalcPeakingEq(1000.0, 6.0, 4.3, withQ);
    CalcPeakingEq(1000.0, 6.0, 0.0, withZero);
    for (const BiquadCoefficients& c : {withQ, withZero}) {
        EXPECT_EQ(c.a0, 1.0);
        // The feedback terms are stored with the sign with which they are added, so the
        // denominator is 1 - a1 - a2. At 0 Hz numerator and denominator are both 0.016929, which
        // leaves the level there unchanged despite the 6 dB peak.
        EXPECT_NEAR(c.a1, 1.961810, kSixDecimals);
        EXPECT_NEAR(c.a2, -0.978739, kSixDecimals);
        EXPECT_NEAR(c.b0, 1.010580, kSixDecimals);
        EXPECT_NEAR(c.b1, -1.961810, kSixDecimals);
        EXPECT_NEAR(c.b2, 0.968159, kSixDecimals);
    }
    // memcmp also tells 0.0 from -0.0, which a comparison with == would miss.
    EXPECT_EQ(0, std::memcmp(&withQ, &withZero, sizeof withQ)) << "identical to the bit";
}

TEST(PeakingEq, ZeroDbPassesTheSignalUnchanged)
{
    for (double f : {20.0, 1000.0, 12000.0, 20000.0}) {
        for (double q : {0.5, 4.3, 15.0}) {
            SCOPED_TRACE("f " + std::to_string(f) + " Q " + std::to_string(q));
            BiquadCoefficients c;
            CalcPeakingEq(f, 0.0, q, c);
            // With b0 = 1, b1 = -a1 and b2 = -a2 the numerator equals the denominator and the two
            // cancel. The comparisons are exact, so even a rounding difference between the two
            // sides fails.
            EXPECT_EQ(c.b0, 1.0);
            EXPECT_EQ(c.b1, -c.a1);
            EXPECT_EQ(c.b2, -c.a2);
        }
    }
}

TEST(SecondOrderDesign, QZeroGivesThePassThroughRecord)
{
    for (double f : {0.0, 20.0, 1000.0, 30000.0}) {
        for (double gainDb : {0.0, -6.0, 12.0}) {
            BiquadCoefficients lp, hp;
            // A non-zero a0 shows that the Q = 0 path writes this field as well, unlike the
            // first-order designs at 0 Hz.
            lp.a0 = hp.a0 = 5.0;
            CalcLowPass2(f, gainDb, 0.0, lp);
            CalcHighPass2(f, gainDb, 0.0, hp);
            const std::string at = " at " + std::to_string(f) + " Hz, " + std::to_string(gainDb) + " dB";
            ExpectPassThrough(lp, "CalcLowPass2" + at);
            ExpectPassThrough(hp, "CalcHighPass2" + at);
        }
    }
}

TEST(SecondOrderDesign, LowPassAt1000HzMatchesTheWorkedExample)
{
    BiquadCoefficients c;
    CalcLowPass2(1000.0, 0.0, 0.71, c);
    EXPECT_EQ(c.a0, 1.0);
    EXPECT_NEAR(c.a1, 1.815966, kSixDecimals);
    EXPECT_NEAR(c.a2, -0.831636, kSixDecimals);
    EXPECT_NEAR(c.b0, 0.003917, kSixDecimals);
    // b1 is twice b0 before rounding, and the numerator sum 0.015670 equals 1 - a1 - a2, so the
    // gain at 0 Hz is 1.
    EXPECT_NEAR(c.b1, 0.007835, kSixDecimals);
    EXPECT_EQ(c.b2, c.b0);
}

TEST(SecondOrderDesign, HighPassMirrorsTheLowPass)
{
    BiquadCoefficients lp, hp;
    CalcLowPass2(1000.0, 0.0, 0.71, lp);
    CalcHighPass2(1000.0, 0.0, 0.71, hp);
    EXPECT_EQ(hp.a0, 1.0);
    // Both designs take their poles from the same frequency and Q, so the feedback terms must
    // match exactly; just the numerators differ.
    EXPECT_EQ(hp.a1, lp.a1);
    EXPECT_EQ(hp.a2, lp.a2);
    EXPECT_EQ(hp.b2, hp.b0);
    EXPECT_DOUBLE_EQ(hp.b1, -2.0 * hp.b0);
    // The gain at Nyquist (z = −1) is 1, whatever the Q.
    EXPECT_NEAR((hp.b0 - hp.b1 + hp.b2) / (1.0 + hp.a1 - hp.a2), 1.0, 1e-12);
}

TEST(AllPass, At100HzMatchesTheWorkedExample)
{
    BiquadCoefficients c;
    CalcAllPass(100.0, 1.0, c);
    // a0 is not 1 here but 1 + sin w / (2Q): w = 2π·100/48000 = 0.01309, and half its sine is
    // 0.006545.
    EXPECT_NEAR(c.a0, 1.006545, kSixDecimals);
    EXPECT_EQ(c.b2, 1.0);
    // The numerator is the denominator 1 - a1 - a2 read backwards, which keeps the magnitude flat
    // and changes just the phase.
    EXPECT_EQ(c.b0, -c.a2);
    EXPECT_EQ(c.b1, -c.a1);
}

TEST(ResetBiquad, WritesThePassThroughRecord)
{
    BiquadCoefficients c;
    // The record is filled with a real design first, so a field that the reset forgets keeps a
    // value that fails the check.
    CalcPeakingEq(1000.0, 6.0, 2.0, c);
    ResetBiquad(c);
    ExpectPassThrough(c, "ResetBiquad");
    ExpectPassThrough(BiquadCoefficients{}, "a fresh record");
}

TEST(Designs, AboveNyquistAreNotLimited)
{
    // Mirrored about 24 kHz, cos w is the same and sin w changes sign: the
    // design is not clamped to Nyquist but taken from the same formulas.
    BiquadCoefficients above, below;
    // 30000 and 18000 Hz lie 6000 Hz either side of 24 kHz, which gives the two designs opposite
    // signs of alpha = sin w / (2Q).
    CalcLowPass2(30000.0, 0.0, 0.71, above);
    CalcLowPass2(18000.0, 0.0, 0.71, below);
    const double alphaBelow = std::sin(6.283185307179586 * 18000.0 / 48000.0) / (2.0 * 0.71);
    // a1 is 2 cos w / (1 + alpha), so multiplying each side by its own denominator leaves the same
    // 2 cos w.
    EXPECT_NEAR(above.a1 * (1.0 - alphaBelow), below.a1 * (1.0 + alphaBelow), 1e-12);
    // alphaBelow is about 0.498, so a2 comes to about -2.984. A design clamped to 24 kHz, where
    // the sine is zero, would give -1 instead.
    EXPECT_NEAR(above.a2, -(1.0 + alphaBelow) / (1.0 - alphaBelow), 1e-12);
    EXPECT_TRUE(std::isfinite(above.b0));
}

// Magnitude functions: the guards, then the values at the corner.
TEST(MagnitudeFunctions, GuardsGiveExactlyZeroDb)
{
    // The lambdas bring the three functions to one signature. The peaking curve gets 6 dB, so a
    // zero result cannot come from a zero gain.
    const std::function<double(double f, double fc, double q)> curves[] = {
        [](double f, double fc, double q) { return PeakingEqResponse(f, fc, q, 6.0); },
        [](double f, double fc, double q) { return HighPass2Response(f, fc, q); },
        [](double f, double fc, double q) { return LowPass2Response(f, fc, q); },
    };
    for (const auto& curve : curves) {
        EXPECT_EQ(curve(1000.0, 0.0, 1.0), 0.0) << "fc = 0";
        // The frequency is at the corner, where the second-order curves equal Q in dB; without the
        // guard, Q = 0 would mean the logarithm of zero.
        EXPECT_EQ(curve(1000.0, 1000.0, 0.0), 0.0) << "Q = 0";
        EXPECT_EQ(curve(50.0, 0.0, 0.0), 0.0) << "fc = 0 and Q = 0";
    }
    EXPECT_EQ(HighPass1Response(1000.0, 0.0), 0.0);
    EXPECT_EQ(LowPass1Response(1000.0, 0.0), 0.0);
}

TEST(MagnitudeFunctions, AtTheCornerSecondOrderGivesQInDbAndPeakingItsGain)
{
    for (double q : {0.5, 0.71, 1.0, 2.0, 15.0}) {
        SCOPED_TRACE("Q " + std::to_string(q));
        // Q 0.5 gives -6.02 dB, Q 1 gives 0 dB and Q 2 gives +6.02 dB, for high-pass and low-pass
        // alike.
        EXPECT_NEAR(HighPass2Response(1000.0, 1000.0, q), 20.0 * std::log10(q), 1e-12);
        EXPECT_NEAR(LowPass2Response(1000.0, 1000.0, q), 20.0 * std::log10(q), 1e-12);
    }
    for (double gainDb : {-15.0, -6.0, 0.0, 6.0, 25.0}) {
        SCOPED_TRACE("gain " + std::to_string(gainDb));
        EXPECT_NEAR(PeakingEqResponse(440.0, 440.0, 4.3, gainDb), gainDb, 1e-12);
    }
    // A first-order filter halves the power at its corner, which is about -3.01 dB.
    EXPECT_NEAR(HighPass1Response(500.0, 500.0), -10.0 * std::log10(2.0), 1e-12);
    EXPECT_NEAR(LowPass1Response(500.0, 500.0), -10.0 * std::log10(2.0), 1e-12);
}

TEST(MagnitudeFunctions, HighPassAtZeroHzIsMinusInfinity)
{
    // EXPECT_EQ is needed for infinities: EXPECT_NEAR would subtract them and get NaN.
    EXPECT_EQ(HighPass2Response(0.0, 100.0, 0.71), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(HighPass1Response(0.0, 100.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(LowPass2Response(0.0, 100.0, 0.71), 0.0);
}
