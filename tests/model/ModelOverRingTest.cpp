// The setting model end to end: its writes and level reads go through the
// transfer ring and the real device link to the in-process processor
// simulator, on a virtual clock, and the answers come back into the model.
#include "ModelRingSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace modeltest {
namespace {

using ModelOverRing = ModelOverRingFixture;

TEST_F(ModelOverRing, PerChannelLevelWordReachesTheModel)
{
    Start(DistinctAddressFields());
    const DspAddress meter = description.Fields().levelMeter[2];
    Processor_().SetLevelWord(meter.block, meter.WordAddress(), 2);
    Processor_().SetLevel(2, 100);
    model->SetSelectedChannel(2);
    model->RequestLevel();
    Drain();
    EXPECT_EQ(model->LastLevelWord(), 0x00640000u);
    EXPECT_EQ(Processor_().ViolationCount(), 0u);
}

TEST_F(ModelOverRing, SelectedLevelThroughTheMeterSelector)
{
    DescriptionFields f = DistinctAddressFields();
    f.levelMeterSelector.address = 0x0FF0;
    f.levelMeterSelector.block = 1;
    f.channelCount = 6;
    Start(f);
    const DspAddress meter = description.Fields().levelMeter[0];
    Processor_().SetLevelWord(meter.block, meter.WordAddress());
    Processor_().SetLevelSelector(1, 0x0FF0, 6);
    for (int c = 0; c < 6; ++c)
        Processor_().SetLevel(c, uint8_t(10 + c));

    for (int selected : {3, 5, 0}) {
        model->SetSelectedChannel(selected);
        model->RequestLevel();
        Drain();
        EXPECT_EQ(model->LastLevelWord(), uint32_t(10 + selected) << 16) << "channel " << selected;
    }
    EXPECT_EQ(Processor_().ViolationCount(), 0u);
}

TEST_F(ModelOverRing, WholeSettingLandsInTheProcessorsMemory)
{
    DeviceDescription sample;
    ASSERT_TRUE(sample.Load(SampleDescriptionPath("B6")).Loaded());
    Start(sample.Fields());
    model->SetFirmwareFileName("ORVL.VQ1");
    model->SetLinkMask(0xFF);
    model->SetChannelGainLinked(-7);
    model->SetCrossoverParamLinked(kHighpassSlopeParam, -4);
    model->SetEqBandGainLinked(12, 5);
    tee.copy.Clear();
    model->SendAllSettings();
    Drain();

    // Every word the model sent, as the last write left it.
    std::map<std::pair<uint8_t, uint16_t>, std::vector<uint8_t>> expected;
    for (const auto& w : tee.copy.writes)
        for (std::size_t k = 0; k * 4 < w.bytes.size(); ++k)
            expected[{w.chip, uint16_t(w.address + k)}] =
                std::vector<uint8_t>(w.bytes.begin() + long(4 * k), w.bytes.begin() + long(4 * k + 4));
    ASSERT_GT(expected.size(), 500u);
    for (const auto& [where, word] : expected)
        ASSERT_EQ(Processor_().Memories().ReadDsp(where.first, where.second, 4), word)
            << "chip " << int(where.first) << " word " << where.second;
    EXPECT_EQ(Processor_().ViolationCount(), 0u);
}

} // namespace
} // namespace modeltest
