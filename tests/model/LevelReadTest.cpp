// The level meter's read: where it reads, when the channel selector goes out,
// and that the processor's answer reaches the model's stored level. The
// processor is played by the recording sink, which answers a queued read
// with scripted bytes.
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace modeltest {
namespace {

DescriptionFields WithMeterSelector()
{
    DescriptionFields f = DistinctAddressFields();
    f.levelMeterSelector.address = 0x0FF0;
    f.levelMeterSelector.block = 1;
    f.channelCount = 6;
    return f;
}

TEST(LevelRead, PerChannelMeterReadsTheSelectedChannelsEntry)
{
    ModelFixture fx(DistinctAddressFields());
    const DescriptionFields& f = fx.description.Fields();
    for (int selected : {0, 5, 2}) {
        fx.model->SetSelectedChannel(selected);
        fx.model->RequestLevel();
    }
    EXPECT_TRUE(fx.sink.writes.empty());
    ASSERT_EQ(fx.sink.reads.size(), 3u);
    const int expected[] = {0, 5, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        const DspAddress meter = f.levelMeter[std::size_t(expected[i])];
        EXPECT_EQ(fx.sink.reads[i].address, meter.WordAddress());
        EXPECT_EQ(fx.sink.reads[i].chip, meter.block);
        EXPECT_EQ(fx.sink.reads[i].n, 4u);
    }
}

TEST(LevelRead, SelectorGoesOutOnTheFirstThreeReadsAfterAChannelChange)
{
    ModelFixture fx(WithMeterSelector());
    const DspAddress meter0 = fx.description.Fields().levelMeter[0];
    SettingModel& m = *fx.model;

    m.SetSelectedChannel(2);
    for (int i = 0; i < 5; ++i)
        m.RequestLevel();
    ASSERT_EQ(fx.sink.writes.size(), 3u);
    ASSERT_EQ(fx.sink.reads.size(), 5u);
    for (const auto& w : fx.sink.writes) {
        EXPECT_EQ(w.address, 0x0FF0);
        EXPECT_EQ(w.chip, 1);
        // Six words (the channel count), 1.0 at the selected channel.
        EXPECT_EQ(Words(w), (std::vector<DspWord>{0, 0, kFractionOne, 0, 0, 0}));
    }
    // Selector, read; selector, read; selector, read; read; read.
    const std::size_t writesBefore[] = {1, 2, 3, 3, 3};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(fx.sink.reads[i].writesBefore, writesBefore[i]) << i;
        EXPECT_EQ(fx.sink.reads[i].address, meter0.WordAddress());
        EXPECT_EQ(fx.sink.reads[i].chip, meter0.block);
    }

    // Another channel: three more selectors; back to 2: three again.
    m.SetSelectedChannel(3);
    for (int i = 0; i < 4; ++i)
        m.RequestLevel();
    m.SetSelectedChannel(2);
    m.RequestLevel();
    ASSERT_EQ(fx.sink.writes.size(), 7u);
    EXPECT_EQ(Words(fx.sink.writes[5]), (std::vector<DspWord>{0, 0, 0, kFractionOne, 0, 0}));
    EXPECT_EQ(Words(fx.sink.writes[6]), (std::vector<DspWord>{0, 0, kFractionOne, 0, 0, 0}));
}

TEST(LevelRead, SelectedChannelOutsideTheSelectorSendsAnEmptySelector)
{
    ModelFixture fx(WithMeterSelector());
    fx.model->SetSelectedChannel(7); // six channels in the selector
    fx.model->RequestLevel();
    ASSERT_EQ(fx.sink.writes.size(), 1u);
    EXPECT_EQ(Words(fx.sink.writes[0]), std::vector<DspWord>(6, 0));
    EXPECT_EQ(fx.sink.reads.size(), 1u);
}

TEST(LevelRead, TheAnswerReachesTheStoredLevel)
{
    ModelFixture fx(WithMeterSelector());
    SettingModel& m = *fx.model;
    EXPECT_EQ(m.LastLevelWord(), 0u);
    m.RequestLevel();
    m.RequestLevel();
    ASSERT_EQ(fx.sink.reads.size(), 2u);
    fx.sink.AnswerRead(0, {0x00, 0x64, 0x12, 0x34});
    EXPECT_EQ(m.LastLevelWord(), 0x00641234u);
    fx.sink.AnswerRead(1, {0xFF, 0x80, 0x00, 0x01});
    EXPECT_EQ(m.LastLevelWord(), 0xFF800001u);
}

TEST(LevelRead, TheCallersCallbackGetsTheAnswerBytes)
{
    ModelFixture fx(DistinctAddressFields());
    std::vector<uint8_t> got;
    fx.model->RequestLevel([&](const uint8_t* data) { got.assign(data, data + 4); });
    fx.sink.AnswerRead(0, {1, 2, 3, 4});
    EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(fx.model->LastLevelWord(), 0u) << "the caller's callback stores, not the model";
}

// A sink that cannot read: the request queues nothing and nothing breaks.
class WriteOnlySink final : public DspSink {
public:
    void QueueDspWrite(uint8_t, uint16_t, const uint8_t*, std::size_t, uint8_t) override { ++writes; }
    int writes = 0;
};

TEST(LevelRead, ASinkWithoutReadsDropsTheRequest)
{
    DeviceDescription description;
    LoadFields(description, WithMeterSelector());
    WriteOnlySink sink;
    SettingModel m(description, sink);
    m.RequestLevel();
    EXPECT_EQ(sink.writes, 1); // the selector
    EXPECT_EQ(m.LastLevelWord(), 0u);
}

} // namespace
} // namespace modeltest
