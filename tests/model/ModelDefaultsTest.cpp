// The model's start values, what ResetSettingModel restores and leaves, and
// the plain accessors.
#include "ModelTestSupport.h"

#include "settingmodel/CrossoverTables.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

namespace modeltest {
namespace {

// Checks SettingModel through its stored fields, its getters and the writes a RecordingDspSink
// collects. How the model is built matters: one constructed directly still holds its raw start
// values, while ModelFixture loads a description, installs no-op hooks and has already reset the
// model before the test body runs. Tests that need their hooks or step count in place for the very
// first reset therefore build the model by hand. Where a getter could hide the stored word, the
// test reads or writes it through Fields() and MutableFields().
TEST(ModelDefaults, ProgramStartIsZeroButLinkMaskAndSteps)
{
    DeviceDescription description;
    RecordingDspSink sink;
    SettingModel m(description, sink);
    EXPECT_EQ(m.GetLinkMask(), 1u);
    EXPECT_EQ(m.GetEqFrequencySteps(), 3);
    EXPECT_EQ(m.GetDelayMode(), 0u);
    EXPECT_EQ(m.GetSelectedChannel(), 0);
    EXPECT_EQ(m.GetHighpassType(0), 0);
    EXPECT_EQ(m.GetEqBandQ(0, 0), 0);
    EXPECT_FALSE(m.IsSubwooferChannel(4));
}

// The fixture has already reset the model once, so values are first moved off their defaults;
// otherwise a second reset that did nothing would pass.
TEST(ModelDefaults, ResetRestoresEveryDefaultAndSendsNothing)
{
    ModelFixture fx(DistinctAddressFields());
    SettingModel& m = *fx.model;
    // Disturb, then reset again.
    m.SetLinkMask(0xFF);
    // Reset gives delay mode 1, so 0 is the value that shows it being restored.
    m.SetDelayMode(0);
    m.SetSelectedChannel(2);
    m.SetChannelGainLinked(-20);
    m.SetCrossoverParamLinked(kLowpassTypeParam, 3);
    // Routing elements are numbered 4 * channel + slot: element 9 is slot 1 of channel 2, which
    // the reset clears, and element 8 below is its slot 0, which keeps source 2.
    m.SetRoutingSource(4 * 2 + 1, 3, false);
    m.SetRoutingSource(4 * 2 + 0, 2, false);
    m.SetMasterVolumeSource(2);
    m.SetSubwooferVolumeControl(1);
    m.SetSubwooferChannel(1, 1);
    m.SetHighpassHz(1, 1);
    m.SetEqBypass(1);
    m.MutableFields().eqPreviousIndex[7] = 99;
    // Drops whatever the setters above sent, so the empty check after the reset concerns the reset
    // alone.
    fx.sink.Clear();

    m.ResetSettingModel();

    EXPECT_TRUE(fx.sink.writes.empty());
    EXPECT_EQ(m.GetLinkMask(), 1u << 2) << "the selected channel alone";
    EXPECT_EQ(m.GetDelayMode(), 1u);
    EXPECT_EQ(m.GetSelectedChannel(), 2) << "left alone";
    EXPECT_EQ(m.GetEqBypass(), 1) << "left alone";
    EXPECT_EQ(m.Fields().eqPreviousIndex[7], 99) << "left alone";
    EXPECT_EQ(m.Fields().inputRoles[16], 0x4567);
    EXPECT_EQ(m.Fields().inputRoles[17], 0xBA99);
    EXPECT_EQ(m.GetMasterVolumeSource(), 0);
    EXPECT_EQ(m.GetSubwooferVolumeControl(), 0);
    for (int c = 0; c < kModelChannels; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m.Fields().reservedTriple[0][std::size_t(c)], c);
        EXPECT_EQ(m.Fields().reservedTriple[1][std::size_t(c)], 8);
        EXPECT_EQ(m.Fields().reservedTriple[2][std::size_t(c)], 8);
        EXPECT_EQ(m.GetChannelGain(c), 0);
        EXPECT_EQ(m.GetDelay(c), 0);
        EXPECT_EQ(m.GetPhase(c), 0);
        EXPECT_EQ(m.GetMute(c), 0);
        // Both crossover filters share one set of defaults, so a tuple from each runs through the
        // same six checks.
        for (auto [type, freq, slope, q, extra, bypass] :
             {std::tuple{m.GetHighpassType(c), m.GetHighpassFrequency(c), m.GetHighpassSlope(c), m.GetHighpassQ(c),
                         m.GetHighpassExtra(c), m.GetHighpassBypass(c)},
              std::tuple{m.GetLowpassType(c), m.GetLowpassFrequency(c), m.GetLowpassSlope(c), m.GetLowpassQ(c),
                         m.GetLowpassExtra(c), m.GetLowpassBypass(c)}}) {
            EXPECT_EQ(type, kButterworth);
            EXPECT_EQ(freq, 20);
            EXPECT_EQ(slope, 0);
            EXPECT_EQ(q, 10);
            EXPECT_EQ(extra, 6);
            EXPECT_EQ(bypass, 0);
        }
        EXPECT_EQ(m.GetParametricGain(c), 0);
        EXPECT_EQ(m.GetParametricFrequency(c), 20);
        EXPECT_EQ(m.GetParametricQ(c), 10);
        EXPECT_EQ(m.GetParametricBypass(c), 0);
        // Channel 1 was made a subwoofer above, so this also shows the reset taking the role away,
        // not just giving it to channel 4.
        EXPECT_EQ(m.IsSubwooferChannel(c), c == 4);
        for (int s = 1; s < 4; ++s)
            EXPECT_EQ(m.Fields().routing[std::size_t(4 * c + s)], 0);
        for (int b = 0; b < kEqBands; ++b) {
            EXPECT_EQ(m.GetEqBandGain(b, c), 0);
            EXPECT_EQ(m.GetEqBandQ(b, c), 43);
        }
    }
    EXPECT_EQ(m.Fields().routing[8], 2) << "slot 0 is left alone";
    // Channel 4 got its Hz flags; channel 1 keeps the one it had.
    EXPECT_EQ(m.GetHighpassHz(4), 1);
    EXPECT_EQ(m.GetLowpassHz(4), 1);
    EXPECT_EQ(m.GetParametricHz(4), 1);
    EXPECT_EQ(m.GetHighpassHz(1), 1);
    EXPECT_EQ(m.GetLowpassHz(1), 0);
}

// One row per generation: the step count set beforehand, then the step count and two band indices
// expected after the reset.
struct GenerationCase {
    int generation;
    int stepsBefore;
    int stepsAfter;
    int band1Index;
    int band29Index;
};

TEST(ModelDefaults, ResetEqualiserIndicesAndStepsByGeneration)
{
    // Generations 3 and 4 move to 255 steps and 2 to 7, while 0 and 1 keep the count they had.
    // Generation 1 starts from 9 because 3, the program-start value, could not tell a kept count
    // from one set back to 3.
    const GenerationCase cases[] = {
        {3, 3, 255, 8, 246}, {4, 3, 255, 8, 246}, {2, 3, 7, 2, 2}, {1, 9, 9, 1, 1}, {0, 3, 3, 1, 1},
    };
    for (const auto& gc : cases) {
        SCOPED_TRACE(gc.generation);
        DescriptionFields f = DistinctAddressFields();
        f.deviceGeneration = gc.generation;
        DeviceDescription description;
        LoadFields(description, f);
        RecordingDspSink sink;
        // Built without ModelFixture so that the reset below is the first one, and no band index
        // can be left over from an earlier reset.
        SettingModel m(description, sink);
        m.SetEqFrequencySteps(gc.stepsBefore);
        m.ResetSettingModel();
        EXPECT_EQ(m.GetEqFrequencySteps(), gc.stepsAfter);
        EXPECT_EQ(m.GetEqBandFrequencyIndex(1, 0), gc.band1Index);
        // Band 29 of channel 8 is the last element of the table, so a fill that stops short fails
        // here.
        EXPECT_EQ(m.GetEqBandFrequencyIndex(29, 8), gc.band29Index);
    }
}

TEST(ModelDefaults, ResetCallsTheOtherSubsystemsInOrder)
{
    std::vector<std::string> calls;
    for (int configurationFlag : {0, 1}) {
        SCOPED_TRACE(configurationFlag);
        // The vector outlives each pass, so the names from flag 0 must go before flag 1 is tried.
        calls.clear();
        DescriptionFields f = DistinctAddressFields();
        f.configurationFlag = configurationFlag;
        DeviceDescription description;
        LoadFields(description, f);
        RecordingDspSink sink;
        SettingModel m(description, sink);
        SettingModelHooks hooks;
        hooks.clearStoredSettingLoaded = [&] { calls.push_back("clearStoredSettingLoaded"); };
        hooks.resetRoutingAndRoles = [&](SettingModel& model) {
            // This model has not been reset before, so its Q would still be 0 if the hook ran
            // ahead of the band defaults.
            EXPECT_EQ(model.GetEqBandQ(0, 0), 43) << "runs after the band defaults";
            calls.push_back("resetRoutingAndRoles");
        };
        hooks.resetDeviceConfiguration = [&](SettingModel&) { calls.push_back("resetDeviceConfiguration"); };
        m.SetHooks(hooks);
        m.ResetSettingModel();
        std::vector<std::string> expected{"clearStoredSettingLoaded"};
        // The middle call depends on the description's flag: two calls are expected for 0, three
        // for 1.
        if (configurationFlag)
            expected.push_back("resetRoutingAndRoles");
        expected.push_back("resetDeviceConfiguration");
        EXPECT_EQ(calls, expected);
    }
}

// Channel 4 lies beyond the two channels described here, yet the reset still marks it. The
// fixture's constructor does that reset, so the test calls none itself.
TEST(ModelDefaults, ResetMakesChannel4ASubwooferEvenOnASmallModel)
{
    DescriptionFields f = DistinctAddressFields();
    f.channelCount = 2;
    f.loopChannelCount = 2;
    ModelFixture fx(f);
    EXPECT_TRUE(fx.model->IsSubwooferChannel(4));
    EXPECT_EQ(fx.model->GetHighpassHz(4), 1);
}

TEST(ModelDefaults, InputRoleKeepsTheLowByteAndReadsSignExtended)
{
    ModelFixture fx(DistinctAddressFields());
    SettingModel& m = *fx.model;
    // 300 is 0x12C; its low byte 0x2C is 44.
    m.SetInputRole(2, 300);
    EXPECT_EQ(m.GetInputRole(2), 44);
    // Written straight into the field because SetInputRole would cut the value to its low byte.
    // Read as signed, 0xFFFE is -2, not 65534.
    m.MutableFields().inputRoles[3] = 0xFFFE; // as a file may hold it
    EXPECT_EQ(m.GetInputRole(3), -2);
    m.SetInputRole(9, 5); // beyond the nine inputs: the spare words stay
    m.SetInputRole(-1, 5);
    EXPECT_EQ(m.Fields().inputRoles[9], 0);
    // Reset leaves 0x4567 in this word, so 0 shows the getter refusing the index, not finding an
    // empty entry.
    EXPECT_EQ(m.GetInputRole(16), 0);
}

TEST(ModelDefaults, AccessorsOutsideTheTablesReadZeroAndStoreNothing)
{
    ModelFixture fx(DistinctAddressFields());
    SettingModel& m = *fx.model;
    // A copy taken by value, to catch a setter that lands in a neighbouring element where the
    // getters below would not look.
    const SettingFields before = m.Fields();
    // -1 and 9 sit just outside channels 0 to 8; the smallest int would overflow in a product such
    // as 4 * c computed ahead of the range check.
    for (int c : {-1, 9, 1000, std::numeric_limits<int>::min()}) {
        m.SetOutputType(c, 3);
        m.SetSubwooferChannel(c, 1);
        m.SetHighpassFrequency(c, 3);
        m.SetLowpassType(c, 3);
        m.SetParametricHz(c, 1);
        m.SetMute(c, 1);
        m.SetPhaseLinked(1, c);
        m.SetDelay(5, c);
        EXPECT_EQ(m.GetOutputType(c), 0);
        EXPECT_EQ(m.GetChannelGain(c), 0);
        EXPECT_EQ(m.GetEqBandGain(0, c), 0);
        EXPECT_EQ(m.GetEqBandFrequencyHz(0, c), 0);
        EXPECT_FALSE(m.GetEqBandAddress(0, c).Exists());
    }
    // Nine channels of four slots make elements 0 to 35, so 36 is the first past the end.
    for (int e : {-1, 36, 1000, std::numeric_limits<int>::min()}) {
        m.SetRoutingSource(e, 2, true);
        EXPECT_EQ(m.GetRoutingSource(e), 0);
    }
    // Bands run from 0 to 29, so 30 is the first past the end.
    for (int b : {-1, 30, 255}) {
        m.SetEqBandGainLinked(b, 6);
        m.SetEqBandQLinked(b, 6);
        m.SetEqBandFrequencyLinked(b, 6);
        EXPECT_EQ(m.GetEqBandQ(b, 0), 0);
        EXPECT_FALSE(m.GetEqBandAddress(b, 0).Exists());
    }
    EXPECT_TRUE(fx.sink.writes.empty());
    EXPECT_EQ(m.Fields().gain, before.gain);
    EXPECT_EQ(m.Fields().eqGain, before.eqGain);
    EXPECT_EQ(m.Fields().routing, before.routing);
    EXPECT_EQ(m.Fields().subwoofer, before.subwoofer);
}

} // namespace
} // namespace modeltest
