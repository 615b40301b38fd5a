// The hidden sweep window: its timer, gain and Q, and the steps that move a
// peaking section along the frequency grid on band 0 of channels 0 to 3.
#include "../model/ModelTestSupport.h"
#include "panels/main/SweepWindow.h"
#include "platform/vcl/testing/GuiTest.h"
#include "settingmodel/FilterMaths.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace settingmodel;

class SweepTest : public vcl::testing::GuiTest {
protected:
    explicit SweepTest(const DescriptionFields& fields = modeltest::DistinctAddressFields())
        : fx(fields), sweep(*fx.model, fx.sink)
    {
        fx.sink.Clear();
    }

    // The 20 bytes of a peaking section at grid point `position`.
    static std::vector<uint8_t> Section(int position, double gainDb, double q)
    {
        BiquadCoefficients c;
        CalcPeakingEq(FrequencyGrid()[std::size_t(position)], gainDb, q, c);
        std::vector<uint8_t> bytes(kBiquadBytes);
        PackBiquad(c, bytes.data());
        return bytes;
    }

    modeltest::ModelFixture fx;
    panels::TForm6 sweep;
};

TEST_F(SweepTest, IsAHiddenFormWhoseTimerIsOffAtStart)
{
    EXPECT_EQ(sweep.Caption(), "Form6");
    EXPECT_FALSE(sweep.isVisible());
    EXPECT_EQ(sweep.Timer1.Interval(), 150u);
    EXPECT_FALSE(sweep.Timer1.Enabled());
    EXPECT_EQ(sweep.SweepGainDb(), 20);
    EXPECT_DOUBLE_EQ(sweep.SweepQ(), 2.0);
    EXPECT_EQ(sweep.SweepPositions(), (std::array<int, 4>{200, 210, 220, 230}));
    Advance(1000);
    EXPECT_TRUE(fx.sink.writes.empty()) << "nothing is sent until the sweep is switched on";
}

TEST_F(SweepTest, TheFineSlidersSetGainAndQ)
{
    const struct {
        int v;
        int gainDb;
    } gains[] = {{0, 36}, {3, 18}, {6, 0}, {12, -36}, {15, -36}};
    for (const auto& c : gains) {
        sweep.SetSweepGain(c.v);
        EXPECT_EQ(sweep.SweepGainDb(), c.gainDb) << "SetSweepGain(" << c.v << ")";
    }
    for (int v : {0, 5, 20, 43}) {
        sweep.SetSweepQ(v);
        EXPECT_DOUBLE_EQ(sweep.SweepQ(), v * 0.1) << "SetSweepQ(" << v << ")";
    }
}

TEST_F(SweepTest, ToggleStartsAt20DbAndQ2AndStopsWithoutMovingBack)
{
    sweep.SetSweepGain(0);
    sweep.SetSweepQ(7);
    sweep.ToggleSweep();
    EXPECT_TRUE(sweep.Timer1.Enabled());
    EXPECT_EQ(sweep.SweepGainDb(), 20);
    EXPECT_DOUBLE_EQ(sweep.SweepQ(), 2.0);
    Advance(149);
    EXPECT_TRUE(fx.sink.writes.empty());
    Advance(1);
    EXPECT_EQ(fx.sink.writes.size(), 4u) << "one step after 150 ms";
    Advance(300);
    EXPECT_EQ(fx.sink.writes.size(), 12u);
    sweep.ToggleSweep();
    EXPECT_FALSE(sweep.Timer1.Enabled());
    Advance(1000);
    EXPECT_EQ(fx.sink.writes.size(), 16u) << "stopped: band 0 of the four channels once more, then nothing";
    EXPECT_EQ(sweep.SweepPositions(), (std::array<int, 4>{227, 237, 247, 257}));
    sweep.ToggleSweep();
    Advance(150);
    EXPECT_EQ(sweep.SweepPositions(), (std::array<int, 4>{236, 246, 256, 266})) << "on again from where it stopped";
}

// Stopping the sweep sends band 0 of channels 0 to 3 again as the model holds it, so the
// processor loses the swept section that the screen never showed; starting sends nothing
// but the steps.
TEST_F(SweepTest, StoppingSendsBand0OfTheFirstFourChannelsFromTheModel)
{
    const int32_t gains[4] = {0, 3, -7, 0};
    for (int k = 0; k < 4; ++k)
        fx.model->SetEqBandGain(0, k, gains[k]);
    // What the model sends for those bands, recorded from a model of its own.
    modeltest::ModelFixture reference(modeltest::DistinctAddressFields());
    reference.sink.Clear();
    for (int k = 0; k < 4; ++k)
        reference.model->SetEqBandGain(0, k, gains[k]);
    ASSERT_EQ(reference.sink.writes.size(), 4u);

    fx.sink.Clear();
    sweep.ToggleSweep();
    Advance(450);
    ASSERT_EQ(fx.sink.writes.size(), 12u) << "three steps";
    sweep.ToggleSweep();
    ASSERT_EQ(fx.sink.writes.size(), 16u) << "band 0 of the four channels once more";
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("channel " + std::to_string(k));
        const RecordedDspWrite& sent = fx.sink.writes[std::size_t(12 + k)];
        const RecordedDspWrite& expected = reference.sink.writes[std::size_t(k)];
        EXPECT_EQ(sent.chip, expected.chip);
        EXPECT_EQ(sent.address, expected.address);
        EXPECT_EQ(sent.bytes, expected.bytes) << sent.ToString();
    }
    Advance(1000);
    EXPECT_EQ(fx.sink.writes.size(), 16u) << "stopped";
}

// The first step: 209, 219, 229, 239 (about 146, 159, 173 and 189 Hz), each a
// +20 dB, Q 2.0 peaking section as one 20-byte write at band 0 of its channel.
TEST_F(SweepTest, TheFirstStepSendsEachChannelItsSectionOnBand0)
{
    sweep.ToggleSweep();
    Advance(150);
    EXPECT_EQ(sweep.SweepPositions(), (std::array<int, 4>{209, 219, 229, 239}));
    const std::array<double, 4> hz = {146.2, 159.2, 173.3, 188.7};
    const modeltest::AddressBook book = fx.Book();
    ASSERT_EQ(fx.sink.writes.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("channel " + std::to_string(k));
        const RecordedDspWrite& w = fx.sink.writes[std::size_t(k)];
        const int position = sweep.SweepPositions()[std::size_t(k)];
        EXPECT_NEAR(FrequencyGrid()[std::size_t(position)], hz[std::size_t(k)], 0.05);
        EXPECT_EQ(book.Name(w.chip, w.address), "eqBlock[" + std::to_string(2 * k) + "].band 0");
        EXPECT_EQ(w.flags, 0);
        EXPECT_EQ(w.bytes, Section(position, 20, 2.0)) << w.ToString();
    }
}

// Channel 0 climbs to 650 (about 6276 Hz), turns, and turns up again at 200
// (about 135 Hz); the others turn wherever their steps of 9 cross those places.
TEST_F(SweepTest, EachChannelTurnsDownAt650AndUpAt200)
{
    sweep.ToggleSweep();
    std::array<std::vector<int>, 4> visited;
    for (int step = 0; step < 220; ++step) {
        sweep.StepSweep();
        for (int k = 0; k < 4; ++k)
            visited[std::size_t(k)].push_back(sweep.SweepPositions()[std::size_t(k)]);
    }
    const std::vector<int>& ch0 = visited[0];
    EXPECT_EQ(ch0[49], 650) << "channel 0 reaches 650 after 50 steps";
    EXPECT_EQ(ch0[50], 641) << "and turns down";
    EXPECT_EQ(ch0[99], 200) << "down to 200";
    EXPECT_EQ(ch0[100], 209) << "and up again";
    EXPECT_NEAR(FrequencyGrid()[650], 6276, 1);
    EXPECT_NEAR(FrequencyGrid()[200], 135, 0.5);
    const std::array<std::pair<int, int>, 4> ranges = {{{200, 650}, {192, 651}, {193, 652}, {194, 653}}};
    for (int k = 0; k < 4; ++k) {
        const auto [low, high] = std::minmax_element(visited[std::size_t(k)].begin(), visited[std::size_t(k)].end());
        EXPECT_EQ(*low, ranges[std::size_t(k)].first) << "channel " << k;
        EXPECT_EQ(*high, ranges[std::size_t(k)].second) << "channel " << k;
    }
    // The sections follow the gain and Q set meanwhile.
    sweep.SetSweepGain(10);
    sweep.SetSweepQ(5);
    fx.sink.Clear();
    sweep.StepSweep();
    ASSERT_EQ(fx.sink.writes.size(), 4u);
    EXPECT_EQ(fx.sink.writes[0].bytes, Section(sweep.SweepPositions()[0], -24, 0.5));
}

// A model whose channels 2 and 3 have no equaliser: only channels 0 and 1 get the
// sweep; the others keep moving.
DescriptionFields TwoEqualiserChannels()
{
    DescriptionFields f = modeltest::DistinctAddressFields();
    for (std::size_t e = 4; e < f.eqBlock.size(); ++e)
        f.eqBlock[e] = {};
    return f;
}

class SweepWithoutBand0Test : public SweepTest {
protected:
    SweepWithoutBand0Test() : SweepTest(TwoEqualiserChannels()) {}
};

TEST_F(SweepWithoutBand0Test, AChannelWithoutBand0GetsNothing)
{
    sweep.ToggleSweep();
    Advance(150);
    const modeltest::AddressBook book = fx.Book();
    std::vector<std::string> names;
    for (const auto& w : fx.sink.writes)
        names.push_back(book.Name(w.chip, w.address));
    EXPECT_EQ(names, (std::vector<std::string>{"eqBlock[0].band 0", "eqBlock[2].band 0"}));
    EXPECT_EQ(sweep.SweepPositions(), (std::array<int, 4>{209, 219, 229, 239}));
}

} // namespace
