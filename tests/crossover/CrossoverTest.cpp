// Crossovers and the parametric filter: the sections each type and slope
// sends to the four stages, the frequency scale, the display curves, and a
// crossover drag on linked channels against the description's addresses.
#include "../model/ModelTestSupport.h"
#include "settingmodel/CrossoverDesign.h"
#include "settingmodel/CrossoverTables.h"
#include "settingmodel/FilterMaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace modeltest {
namespace {


// Hp2, Lp2, Hp1 and Lp1 build the expected text: each runs the coefficient formula for one stage
// and turns the result into the hex words the model would send. The tests below compare those
// words as exact text, so the frequency and Q passed in must be computed just as the model
// computes them; there is no rounding tolerance.
std::string Hp2(double f, double q)
{
    BiquadCoefficients c;
    CalcHighPass2(f, 0, q, c);
    return BiquadHex(c);
}
std::string Lp2(double f, double q)
{
    BiquadCoefficients c;
    CalcLowPass2(f, 0, q, c);
    return BiquadHex(c);
}
std::string Hp1(double f)
{
    BiquadCoefficients c;
    CalcHighPass1(f, 0, c);
    return FirstOrderHex(c);
}
std::string Lp1(double f)
{
    BiquadCoefficients c;
    CalcLowPass1(f, 0, c);
    return FirstOrderHex(c);
}
// A stage that should pass is written as a biquad with Q 0 or a first-order section at 0 Hz. The
// 1000 Hz here is also the corner used in StageCases.
const std::string kPassBiquad = Hp2(1000, 0);
const std::string kPassFirstOrder = Hp1(0);

// The slope is a negative number and q is in tenths, so 7 means Q 0.7. The words list must hold
// exactly four entries, because the test reads indices 0 to 3 without checking the size.
struct StageCase {
    const char* name;
    bool highpass;
    int type, slope, q, bypass;
    double f; // Hz (sent with the Hz flag)
    std::vector<std::string> words; // stages: biquads 1-3, first order
};

std::vector<StageCase> StageCases()
{
    const double f = 1000;
    return {
        {"type 0 passes", true, 0, -4, 10, 0, f, {kPassBiquad, kPassBiquad, kPassBiquad, kPassFirstOrder}},
        {"bypass passes whatever the type", true, 3, -5, 10, 1, f,
         {kPassBiquad, kPassBiquad, kPassBiquad, kPassFirstOrder}},
        {"slope 0 passes (row 0)", false, 2, 0, 10, 0, f, {kPassBiquad, kPassBiquad, kPassBiquad, kPassFirstOrder}},
        {"Butterworth -3: Q 1.0 at F, first order at F", true, 1, -3, 10, 0, f,
         {Hp2(f, 1.0), kPassBiquad, kPassBiquad, Hp1(f)}},
        {"Bessel -3 high-pass: biquad at 0.69 F, Q 0.69; first order at 0.756 F", true, 2, -3, 10, 0, f,
         {Hp2(f * 0.69, 0.69), kPassBiquad, kPassBiquad, Hp1(1 * f * 0.756)}},
        {"Bessel -3 low-pass: biquad at 1.45 F; first order at 1.323 F", false, 2, -3, 10, 0, f,
         {Lp2(f * 1.45, 0.69), kPassBiquad, kPassBiquad, Lp1(1 * f * 1.323)}},
        {"slope -9 on types 1-3 is -7", false, 3, -9, 10, 0, f,
         {Lp2(f * 0.471, 1.3), Lp2(f * 0.795, 3.16), Lp2(f * 0.98, 10.9), Lp1(1 * f * 0.202)}},
        {"Linkwitz slope -5 is -3", true, 4, -5, 10, 0, f,
         {Hp2(f, 0.57), Hp2(f, 0.74), Hp2(f, 1.17), kPassFirstOrder}},
        {"Linkwitz -2: two Q 0.707 biquads", false, 4, -2, 10, 0, f,
         {Lp2(f, 0.707), Lp2(f, 0.707), kPassBiquad, Lp1(0)}},
        {"Self define Q 7: one Q 0.7 biquad at F", true, 5, -6, 7, 0, f,
         {Hp2(f, 0.7), kPassBiquad, kPassBiquad, kPassFirstOrder}},
        {"Self define Q 0: all four stages pass", false, 5, 0, 0, 0, f,
         {kPassBiquad, kPassBiquad, kPassBiquad, Lp1(0)}},
        {"Tschebyscheff -6: three biquads, no first order", true, 3, -6, 10, 0, f,
         {Hp2(f * 2.935, 0.76), Hp2(f * 1.39, 2.2), Hp2(f * 1.034, 8.0), kPassFirstOrder}},
    };
}

TEST(Crossover, StageWordsByTypeAndSlope)
{
    for (const StageCase& sc : StageCases()) {
        SCOPED_TRACE(sc.name);
        ModelFixture fx(DistinctAddressFields());
        // The selected channel differs from channel 2, which the sends below address, so the case
        // also shows that a channel's words go out when it is not the selected one.
        fx.model->SetSelectedChannel(3);
        if (sc.highpass)
            fx.model->SendHighpass(2, sc.type, int(sc.f), sc.slope, 6, sc.q, 1, sc.bypass);
        else
            fx.model->SendLowpass(2, sc.type, int(sc.f), sc.slope, 6, sc.q, 1, sc.bypass);
        const std::string p = sc.highpass ? "hp" : "lp";
        // Comparing the whole list checks the order, biquads 1 to 3 and then the first order, and
        // also that nothing else is written. A passing stage is still sent, so it overwrites
        // whatever the stage held before.
        const std::vector<std::string> expected = {
            p + "Biquad1[2]:" + sc.words[0], p + "Biquad2[2]:" + sc.words[1], p + "Biquad3[2]:" + sc.words[2],
            p + "1st[2]:" + sc.words[3]};
        EXPECT_EQ(Trace(fx), expected);
    }
}

TEST(Crossover, IndexToHzFollowsTheResolution)
{
    struct Case {
        int n;
        double index, hz;
    };
    // The cases fit 20 Hz * 2^(index / (6 * n)). With n = 4 an octave takes 24 steps, so index 24
    // is 40 Hz and index 240, ten octaves up, is 20480 Hz.
    const Case cases[] = {{4, 0, 20}, {4, 24, 40}, {4, 240, 20480}, {1, 6, 40}, {2, 12, 40}, {8, 48, 40}};
    for (const Case& c : cases) {
        DescriptionFields f = DistinctAddressFields();
        f.crossoverResolution = c.n;
        ModelFixture fx(f);
        EXPECT_NEAR(fx.model->CrossoverIndexToHz(c.index), c.hz, 1e-9 * c.hz) << "N " << c.n << " index " << c.index;
    }
}

TEST(Crossover, HzFlagTakesTheFrequencyAsHz)
{
    ModelFixture fx(DistinctAddressFields());
    fx.model->SendHighpass(1, 1, 80, -3, 6, 10, 1, 0);
    fx.model->SendHighpass(1, 1, 24, -3, 6, 10, 0, 0); // index 24 on N = 4: 40 Hz
    const auto trace = Trace(fx);
    // Two sends of four stages each, so entries 0 and 4 are the first biquads of the two calls.
    ASSERT_EQ(trace.size(), 8u);
    EXPECT_EQ(trace[0], "hpBiquad1[1]:" + Hp2(80, 1.0));
    // The expected words use the model's own conversion rather than a literal 40, since a
    // difference in the last bits could change a word. The next line checks separately that the
    // conversion lands on 40 Hz.
    EXPECT_EQ(trace[4], "hpBiquad1[1]:" + Hp2(fx.model->CrossoverIndexToHz(24), 1.0));
    EXPECT_NEAR(fx.model->CrossoverIndexToHz(24), 40, 1e-12);
}

TEST(Crossover, ParametricQZeroIsQ43AndBypassIsZeroDb)
{
    ModelFixture fx(DistinctAddressFields());
    fx.model->SendParametric(0, 500, 6, 0, 1, 0);
    // The bypassed send asks for -12 dB, yet the expected words below are those of a 0 dB filter
    // at the same 500 Hz and with Q 1.0: bypass replaces only the gain.
    fx.model->SendParametric(0, 500, -12, 10, 1, 1);
    BiquadCoefficients q43, flat;
    CalcPeakingEq(500, 6, 4.3, q43);
    CalcPeakingEq(500, 0, 1.0, flat);
    EXPECT_EQ(Trace(fx), (std::vector<std::string>{"parametric[0]:" + BiquadHex(q43),
                                                   "parametric[0]:" + BiquadHex(flat)}));
}

TEST(Crossover, FrequencyGridRuns81Point3PointsPerOctaveFrom24Point6Hz)
{
    // Point i lies at 24.6 * 2^(i / 81.3) Hz. Point 81 is therefore just short of one octave up,
    // at 49.074 Hz rather than 49.2.
    const CurvePoints& grid = FrequencyGrid();
    EXPECT_EQ(grid[0], 24.6);
    EXPECT_NEAR(grid[81], 49.074, 0.001);
    EXPECT_NEAR(grid[785], 19840.8, 0.1);
    EXPECT_NEAR(grid[1099], 288541.96, 0.01);
    for (int i : {1, 500, 1099})
        EXPECT_NEAR(std::log2(grid[std::size_t(i)] / grid[std::size_t(i - 1)]), 1 / 81.3, 1e-12) << "point " << i;
}

TEST(Crossover, DisplayCurveIsTheSelectedChannelsAnalogDesign)
{
    ModelFixture fx(DistinctAddressFields());
    SettingModel& m = *fx.model;
    m.SetSelectedChannel(2);
    m.SendHighpass(2, 2, 300, -5, 6, 10, 1, 0);
    // Bessel row 5, high-pass: first order at 0.666 F; biquads at 0.641 F, Q 0.56 and 0.568 F, Q 0.92.
    for (int i : {0, 100, 200, 400, 785, 1099}) {
        const double fi = FrequencyGrid()[std::size_t(i)];
        // The stage responses add up and the sum is scaled by 5. For the 300 Hz corner the
        // first-order stage sits at 199.8 Hz and the biquads at 192.3 and 170.4 Hz.
        const double want = 5 * (HighPass1Response(fi, 300 * 0.666) + HighPass2Response(fi, 300 * 0.641, 0.56) +
                                 HighPass2Response(fi, 300 * 0.568, 0.92));
        // The tolerance is relative for large values but never below 1e-9, so points where the
        // curve is close to zero do not demand an impossible match.
        EXPECT_NEAR(m.HighpassCurve()[std::size_t(i)], want, 1e-9 * std::max(1.0, std::abs(want))) << "point " << i;
    }
    EXPECT_LT(m.HighpassCurve()[0], -100);

    // Another channel's design leaves the curve alone.
    const CurvePoints before = m.HighpassCurve();
    m.SendHighpass(1, 1, 2000, -7, 6, 10, 1, 0);
    EXPECT_EQ(m.HighpassCurve(), before);

    // Type 0 and a stored bypass draw nothing; so does Self define with Q 0.
    m.SendLowpass(2, 1, 300, -4, 6, 10, 1, 0);
    // Point 1000 is at about 124 kHz, far above the 300 Hz corner, so a low-pass that is drawn at
    // all cannot be zero there.
    EXPECT_NE(m.LowpassCurve()[1000], 0.0);
    m.SendLowpass(2, 0, 300, -4, 6, 10, 1, 0);
    EXPECT_EQ(m.LowpassCurve(), CurvePoints{});
    m.SendLowpass(2, 5, 300, 0, 6, 0, 1, 0);
    EXPECT_EQ(m.LowpassCurve(), CurvePoints{});
    m.SetLinkMask(0);
    // This redraws the curve from the channel's stored fields, not from the arguments of the Self
    // define send above; with Q 0 from that send the curve would have stayed flat.
    m.SetCrossoverParamLinked(kLowpassSlopeParam, -4);
    EXPECT_NE(m.LowpassCurve()[1000], 0.0);
    m.SetCrossoverParamLinked(kLowpassBypassParam, 1);
    EXPECT_EQ(m.LowpassCurve(), CurvePoints{});
}

// An index far beyond the scale (only a file holds one) puts the corner at
// infinity. A row without a first-order stage keeps that stage off there
// too, so the curve stays a number: the low-pass at infinity passes all.
TEST(Crossover, DisplayCurveOfACornerAtInfinityIsANumber)
{
    ModelFixture fx(DistinctAddressFields());
    SettingModel& m = *fx.model;
    m.SetSelectedChannel(0);
    // The checks below only mean something if the corner really overflows to infinity, so the test
    // stops here if it does not.
    ASSERT_TRUE(std::isinf(m.CrossoverIndexToHz(std::numeric_limits<int32_t>::max())));
    for (int type : {kButterworth, kBessel, kLinkwitz}) {
        SCOPED_TRACE("type " + std::to_string(type));
        // Slope -2 has no first-order stage for any of these three types, and the Hz flag is 0 so
        // that the huge value goes through the index scale.
        m.SendLowpass(0, type, std::numeric_limits<int32_t>::max(), -2, 6, 10, 0, 0);
        // Infinity times a zero factor is NaN, and NaN compares unequal to everything, so this
        // exact comparison with 0.0 fails on it as well.
        for (int i : {0, 500, 1099})
            EXPECT_EQ(m.LowpassCurve()[std::size_t(i)], 0.0) << "point " << i;
    }
}

// A crossover dragged on the main panel with channels 1 and 3 linked to the
// selected channel 0, on sample descriptions: each movement sends the four
// high-pass stages of channels 0, 1, 3 in order, at their own addresses.
TEST(Crossover, DragOnLinkedChannelsWritesEachChannelsStages)
{
    for (const auto& [id, firmware] : {std::pair{"B6", "ORVL.VQ1"}, std::pair{"I6", "CORVA.VQ1"}}) {
        SCOPED_TRACE(id);
        ModelFixture fx(id, firmware);
        SettingModel& m = *fx.model;
        const DescriptionFields& d = fx.description.Fields();
        m.SetSelectedChannel(0);
        // Bits 1 and 3 link those channels. The selected channel 0 is not in the mask but is
        // written all the same.
        m.SetLinkMask(0b1010);
        m.SetCrossoverParamLinked(kHighpassTypeParam, kButterworth);
        m.SetCrossoverParamLinked(kHighpassSlopeParam, -5);
        for (int index : {60, 61, 62}) {
            // Drops the writes of the type and slope changes, and of the previous movement, so
            // that each index is checked alone.
            fx.sink.Clear();
            m.SetCrossoverParamLinked(kHighpassFrequencyParam, index);
            const double f = m.CrossoverIndexToHz(index);
            std::vector<std::string> expected;
            std::vector<std::pair<DspAddress, std::string>> where;
            for (int c : {0, 1, 3}) {
                // Butterworth slope -5 is two biquads, Q 0.62 and 1.62, plus the first order. The
                // 0 makes the third biquad pass.
                const double q[3] = {0.62, 1.62, 0};
                for (int k = 0; k < 3; ++k)
                    where.emplace_back(d.highpassBiquad[std::size_t(k)][std::size_t(c)], Hp2(f, q[k]));
                where.emplace_back(d.highpassFirstOrder[std::size_t(c)], Hp1(f));
            }
            std::size_t w = 0;
            for (const auto& [at, words] : where) {
                // A description may lack a stage address. Such a stage must not be written, so it
                // is skipped without advancing w, which counts actual writes only.
                if (!at.Exists())
                    continue;
                ASSERT_LT(w, fx.sink.writes.size());
                const auto& sent = fx.sink.writes[w++];
                EXPECT_EQ(sent.chip, at.block);
                EXPECT_EQ(sent.address, at.WordAddress());
                std::string text;
                for (DspWord word : Words(sent))
                    text.append(" ").append(HexWord(word));
                EXPECT_EQ(text, words) << "write " << w;
            }
            // Every recorded write has been matched, so none went to an unlinked channel or an
            // extra address.
            EXPECT_EQ(w, fx.sink.writes.size());
            for (int c : {0, 1, 3})
                EXPECT_EQ(m.GetHighpassFrequency(c), index);
            // Channel 2 is not linked and keeps its starting index of 20.
            EXPECT_EQ(m.GetHighpassFrequency(2), 20);
        }
    }
}

// Every parameter id stores its own field on the linked channels and re-sends
// the filter it belongs to; the other fields keep their values.
TEST(Crossover, LinkedParameterIdsStoreTheirFieldAndSendTheirFilter)
{
    // The field each id stores, read through a plain function: a table of member
    // function pointers is misread by GCC 12 under -fsanitize=bounds.
    using Field = int32_t (*)(const SettingModel&, int channel);
    struct Case {
        int id;
        int32_t value;
        Field field;
        const char* filter; // "lp", "hp" or "parametric"
    };
    // Ids 0 to 15 each appear once. The lambdas capture nothing, which is what lets them convert
    // to the plain function pointer type.
    const Case cases[] = {
        {0, -2, [](const SettingModel& m, int ch) { return m.GetLowpassSlope(ch); }, "lp"},
        {1, 30, [](const SettingModel& m, int ch) { return m.GetLowpassFrequency(ch); }, "lp"},
        {2, 7, [](const SettingModel& m, int ch) { return m.GetLowpassQ(ch); }, "lp"},
        {3, -3, [](const SettingModel& m, int ch) { return m.GetHighpassSlope(ch); }, "hp"},
        {4, 31, [](const SettingModel& m, int ch) { return m.GetHighpassFrequency(ch); }, "hp"},
        {5, 8, [](const SettingModel& m, int ch) { return m.GetHighpassQ(ch); }, "hp"},
        {6, 4, [](const SettingModel& m, int ch) { return m.GetParametricGain(ch); }, "parametric"},
        {7, 32, [](const SettingModel& m, int ch) { return m.GetParametricFrequency(ch); }, "parametric"},
        {8, 9, [](const SettingModel& m, int ch) { return m.GetParametricQ(ch); }, "parametric"},
        {9, 12, [](const SettingModel& m, int ch) { return m.GetLowpassExtra(ch); }, "lp"},
        {10, 13, [](const SettingModel& m, int ch) { return m.GetHighpassExtra(ch); }, "hp"},
        {11, 2, [](const SettingModel& m, int ch) { return m.GetLowpassType(ch); }, "lp"},
        {12, 3, [](const SettingModel& m, int ch) { return m.GetHighpassType(ch); }, "hp"},
        {13, 1, [](const SettingModel& m, int ch) { return m.GetLowpassBypass(ch); }, "lp"},
        {14, 1, [](const SettingModel& m, int ch) { return m.GetHighpassBypass(ch); }, "hp"},
        {15, 1, [](const SettingModel& m, int ch) { return m.GetParametricBypass(ch); }, "parametric"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        ModelFixture fx(DistinctAddressFields());
        SettingModel& m = *fx.model;
        m.SetSelectedChannel(1);
        m.SetLinkMask(1u << 5);
        std::vector<int32_t> before;
        // Only channel 1 is read here, but the values also serve as the expectation for channels 5
        // and 2. That holds because the channels start with equal settings in this fixture.
        for (const Case& other : cases)
            before.push_back(other.field(m, 1));
        m.SetCrossoverParamLinked(c.id, c.value);

        for (std::size_t k = 0; k < std::size(cases); ++k) {
            // Only the field belonging to the id under test may change, so each case checks all
            // the fields and catches an id that stores into a neighbour's field.
            const int32_t want = cases[k].id == c.id ? c.value : before[k];
            for (int channel : {1, 5})
                EXPECT_EQ(cases[k].field(m, channel), want) << "field of id " << cases[k].id << ", channel " << channel;
            EXPECT_EQ(cases[k].field(m, 2), before[k]) << "unlinked channel 2, field of id " << cases[k].id;
        }
        std::vector<std::string> want;
        // The selected channel comes first, then the linked one. A crossover id gives eight names,
        // four stages on two channels, and a parametric id gives two.
        for (const char* at : {"[1]", "[5]"}) {
            if (std::string(c.filter) == "parametric")
                want.push_back(std::string("parametric").append(at));
            else
                for (const char* stage : {"Biquad1", "Biquad2", "Biquad3", "1st"})
                    want.push_back(std::string(c.filter).append(stage).append(at));
        }
        EXPECT_EQ(fx.WrittenNames(), want);
    }
}

TEST(Crossover, TypeNames)
{
    EXPECT_STREQ(CrossoverTypeName(1), "Butterworth");
    EXPECT_STREQ(CrossoverTypeName(2), "Bessel");
    EXPECT_STREQ(CrossoverTypeName(3), "Tschebyc.");
    EXPECT_STREQ(CrossoverTypeName(4), "Linkwitz");
    EXPECT_STREQ(CrossoverTypeName(5), "Self define");
    // Numbers without a type, below and above the range, give an empty string and not a null
    // pointer, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(CrossoverTypeName(0), "");
    EXPECT_STREQ(CrossoverTypeName(9), "");
}

} // namespace
} // namespace modeltest
