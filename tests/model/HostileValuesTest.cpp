// Values no panel produces, as a foreign or damaged setting file or a careless
// caller may hand them over: they are clamped or refused, every table index
// stays inside its table, and no section the processor gets can oscillate.
#include "ModelTestSupport.h"

#include "settingmodel/FilterMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace modeltest {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

double Decode(DspWord w)
{
    return double(int32_t(w)) / 8388608.0;
}

// Largest pole radius of a 20-byte section b0 b1 b2 a1 a2 (a1, a2 negated).
double PoleRadius(const RecordedDspWrite& w)
{
    const auto words = Words(w);
    const double a1 = Decode(words[3]);
    const double a2 = Decode(words[4]);
    // z² − a1·z − a2 = 0
    const std::complex<double> disc = std::sqrt(std::complex<double>(a1 * a1 + 4 * a2, 0));
    return std::max(std::abs((a1 + disc) / 2.0), std::abs((a1 - disc) / 2.0));
}

bool IsBiquadParameter(const std::string& group)
{
    return group == "parametric" || group.starts_with("hpBiquad") || group.starts_with("lpBiquad") ||
           group == "phaseAllPass" || group == "eqBlock";
}

// Every biquad the model queued (20-byte writes and the sections of block
// writes) has its poles inside the unit circle; and there were some.
void ExpectEverySectionStable(const ModelFixture& fx)
{
    const AddressBook book = fx.Book();
    const RecordingDspSink& sink = fx.sink;
    std::size_t sections = 0;
    for (const auto& w : sink.writes) {
        if (!IsBiquadParameter(AddressBook::Group(book.Name(w.chip, w.address))))
            continue;
        for (std::size_t at = 0; at < w.bytes.size(); at += kBiquadBytes) {
            RecordedDspWrite section = w;
            section.bytes.assign(w.bytes.begin() + long(at), w.bytes.begin() + long(at + kBiquadBytes));
            EXPECT_LT(PoleRadius(section), 1.0) << section.ToString();
            ++sections;
        }
    }
    EXPECT_GT(sections, 0u) << "no section was sent, so none was checked";
}

// A model whose stored fields hold what a hostile file could put there.
void FillHostile(SettingFields& f)
{
    f.highpass.slope = {3, kMax, kMin, -8, -100, 1, 0, 0, 0};
    f.highpass.type = {1, 2, 3, 9, -1, kMax, 5, 5, 0};
    f.highpass.q = {-5, kMin, kMax, 0, 0, 0, -30, kMax, 0};
    f.highpass.frequency = {kMax, kMin, -100, 0, 1000000, 240, 20, 44000, 0};
    f.highpass.hz = {0, 0, 1, 1, 1, 0, 1, 1, 0};
    f.lowpass = f.highpass;
    f.lowpass.type = {2, 3, 2, 3, 4, 4, 5, 2, 0};
    f.lowpass.slope = {-7, -7, -9, -7, -5, -3, 0, -7, 0};
    f.lowpass.frequency = {240, 1000, 30000, 23000, kMax, 240, 30000, 40000, 0};
    f.parametric.gain = {300, -300, kMax, kMin, 6, 6, 0, 0, 0};
    f.parametric.q = {-10, kMin, 0, 1000, 10, 10, 10, 10, 0};
    f.parametric.frequency = {kMax, -5, 0, 50000, 20, 20, 20, 20, 0};
    f.parametric.hz = {0, 1, 1, 1, 0, 0, 0, 0, 0};
    for (std::size_t e = 0; e < f.eqGain.size(); ++e) {
        f.eqGain[e] = e % 3 == 0 ? kMax : e % 3 == 1 ? kMin : 300;
        f.eqQ[e] = uint8_t(e);
        f.eqFrequencyIndex[e] = 255;
    }
    f.routing.fill(0);
    f.routing[0] = -1;
    f.routing[1] = 50;
    f.routing[2] = kMax;
    f.routing[3] = kMin;
    f.routing[4] = 11;
    f.phase = {kMax, kMin, 17, -1, kMax, 0, 0, 0, 0};
    f.subwoofer = {1, 1, 1, 1, 0, 0, 0, 0, 1};
    f.delay = {kMax, kMin, 0, -5, 5, 0, 0, 0, kMax};
    f.gain = {300, kMin, kMax, 0, 0, 0, 0, 0, 0};
    f.mute = {kMin, 0, 0, 0, 0, 0, 0, 0, 0};
    f.delayMode = 7;
    f.masterVolumeSource = 200;
    f.eqFrequencySteps = -5;
    f.linkMask = 0xFFFFFFFF;
    f.selectedChannel = kMin;
}

struct DescriptionCase {
    const char* name;
    int generation;
    int family;
};

TEST(HostileValues, WholeSettingSendStaysInsideItsTablesAndStable)
{
    const DescriptionCase cases[] = {{"generation 3, family 1", 3, 1}, {"generation 2, family 1", 2, 1},
                                     {"generation 1, family 0", 1, 0}, {"generation 0, family 2", 0, 2}};
    for (const auto& dc : cases) {
        for (int32_t steps : {-5, 0, 3, 200, kMax}) {
            SCOPED_TRACE(std::string(dc.name) + ", steps " + std::to_string(steps));
            DescriptionFields d = DistinctAddressFields();
            d.deviceGeneration = dc.generation;
            d.deviceFamily = dc.family;
            ModelFixture fx(d);
            FillHostile(fx.model->MutableFields());
            fx.model->SetEqFrequencySteps(steps);
            fx.model->SendAllSettings();
            EXPECT_GT(fx.sink.writes.size(), 100u);
            ExpectEverySectionStable(fx);
            for (int b = 0; b < kEqBands; ++b) {
                const double f = fx.model->GetEqBandFrequencyHz(b, 0);
                EXPECT_TRUE(f >= 20 * 0.89 - 1e-9 && f <= 30000) << "band " << b << ": " << f;
            }
        }
    }
}

TEST(HostileValues, LinkedSettersWithHostileValuesStayStable)
{
    ModelFixture fx(DistinctAddressFields());
    SettingModel& m = *fx.model;
    m.SetLinkMask(0xFF);
    for (int id = 0; id <= 15; ++id)
        for (int32_t v : {kMin, -1000, -8, -1, 9, 1000, 50000, kMax})
            m.SetCrossoverParamLinked(id, v);
    for (int32_t v : {kMin, -1000, 1000, kMax}) {
        m.SetEqBandGainLinked(29, v);
        m.SetPhaseLinked(v, 4);
        m.SetChannelGainLinked(v);
        m.SetDelay(v, 2);
        m.SetDelay(v, 8);
    }
    for (int q : {-1, 0, 255, 256, 1000}) {
        m.SetEqBandQLinked(3, q);
        m.SetEqBandGainLinked(3, 6);
    }
    ExpectEverySectionStable(fx);
}

TEST(HostileValues, ClampedWords)
{
    ModelFixture fx(DistinctAddressFields());
    SettingModel& m = *fx.model;
    SettingFields& f = m.MutableFields();
    f.delayMode = 0;
    f.delay[0] = kMax;  // + 1 saturates
    f.delay[1] = kMin;  // + 1 is kMin + 1
    f.gain[2] = 300;    // 10^15: the largest fraction
    f.gain[3] = kMin;   // 0
    m.SendDelay(f.delay[0], 0);
    m.SendDelay(f.delay[1], 1);
    m.SendChannelGain(0, 2, false, 0);
    m.SendChannelGain(0, 3, false, 0);
    ASSERT_EQ(fx.sink.writes.size(), 4u);
    EXPECT_EQ(Words(fx.sink.writes[0])[0], 0x7FFFFFFFu);
    EXPECT_EQ(Words(fx.sink.writes[1])[0], 0x80000001u);
    EXPECT_EQ(Words(fx.sink.writes[2])[0], kFractionMaxWord);
    EXPECT_EQ(Words(fx.sink.writes[3])[0], 0u);

    // Distance mode with the extremes: m − d is computed wide and saturated.
    fx.sink.Clear();
    f.delayMode = 1;
    f.delay = {kMax, kMin, 0, 0, 0, 0, 0, 0, 0};
    m.SendAllDelays();
    ASSERT_GE(fx.sink.writes.size(), 3u);
    EXPECT_EQ(Words(fx.sink.writes[0])[0], 1u);          // kMax − kMax + 1
    EXPECT_EQ(Words(fx.sink.writes[1])[0], 0x7FFFFFFFu); // kMax − kMin + 1, saturated
}

TEST(HostileValues, OutOfTableCrossoverTypeAndSlopeArePassThroughOrDeepestRow)
{
    struct Case {
        int32_t type, slope;
        int32_t designedAsType, designedAsSlope;
    };
    const Case cases[] = {
        {9, -3, 0, 0}, {-1, -3, 0, 0}, {1, 3, 1, 0}, {1, kMax, 1, 0}, {2, -9, 2, -7}, {3, kMin, 3, -7},
        {4, -5, 4, -3}, {5, -4, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " slope " + std::to_string(c.slope));
        ModelFixture a(DistinctAddressFields());
        ModelFixture b(DistinctAddressFields());
        a.model->SendHighpass(1, c.type, 100, c.slope, 6, 7, 0, 0);
        b.model->SendHighpass(1, c.designedAsType, 100, c.designedAsSlope, 6, 7, 0, 0);
        ASSERT_EQ(a.sink.writes.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(a.sink.writes[i].ToString(), b.sink.writes[i].ToString());
    }
}

TEST(HostileValues, SectionsAtOrAboveNyquistAreDesignedJustBelowIt)
{
    // Bessel, 7th order, low-pass at 20 kHz: biquad 3 lies at 2.045 × 20 kHz.
    DescriptionFields d = DistinctAddressFields();
    ModelFixture fx(d);
    SettingModel& m = *fx.model;
    m.SendLowpass(0, 2, 20000, -7, 6, 10, 1, 0);
    ASSERT_EQ(fx.sink.writes.size(), 4u);
    BiquadCoefficients expected;
    CalcLowPass2(23900, 0, 1.13, expected);
    EXPECT_EQ(Words(fx.sink.writes[2])[3], EncodeFraction(expected.a1));
    EXPECT_EQ(Words(fx.sink.writes[2])[4], EncodeFraction(expected.a2));
    ExpectEverySectionStable(fx);
    // Biquads 1 and 2 (1.72 and 1.82 × 20 kHz) are clamped too; the
    // first-order stage (1.68 × 20 kHz) is stable as designed and keeps it.
    BiquadCoefficients firstOrder;
    CalcLowPass1(1.68 * 20000, 0, firstOrder);
    EXPECT_EQ(Words(fx.sink.writes[3])[2], EncodeFraction(firstOrder.a1));
    // The display curve still shows the analog design at its own corner.
    const double curveAtTop = m.LowpassCurve()[1099];
    EXPECT_TRUE(std::isfinite(curveAtTop));
}

} // namespace
} // namespace modeltest
