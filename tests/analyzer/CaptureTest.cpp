// Cutting the captured stream into blocks: the trigger, the block length, chunk
// boundaries, the peak, the formats, and no allocation per chunk.
#include "AllocationCounter.h"
#include "TestSignals.h"
#include "capture/AudioInfo.h"
#include "capture/SampleConversion.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace sonoview;
using namespace sonoview::test;

namespace {

QAudioFormat formatOf(QAudioFormat::SampleFormat sampleFormat, int channels = 1, int rate = 48000)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sampleFormat);
    return f;
}

// A stream: `before` values outside the trigger window, then a ramp of values that
// starts inside it.
std::vector<int16_t> streamWithTriggerAt(int before, int length)
{
    std::vector<int16_t> s;
    for (int i = 0; i < before; ++i)
        s.push_back(i % 2 ? -16384 : 16384);
    for (int i = 0; i < length; ++i)
        s.push_back(int16_t((i * 7) % 3000));
    return s;
}

QByteArray bytesOf(const std::vector<int16_t>& values)
{
    QByteArray bytes;
    for (int16_t x : values) {
        bytes.append(char(x & 0xff));
        bytes.append(char((x >> 8) & 0xff));
    }
    return bytes;
}

void writeInChunks(AudioInfo& info, const QByteArray& bytes, const std::vector<int>& chunkSizes)
{
    qsizetype at = 0;
    size_t i = 0;
    while (at < bytes.size()) {
        const qsizetype n = std::min<qsizetype>(chunkSizes[i++ % chunkSizes.size()], bytes.size() - at);
        ASSERT_EQ(info.write(bytes.constData() + at, n), n);
        at += n;
    }
}

}  // namespace

// Where the block starts, table of cases: the trigger value on the first sample of
// a chunk, on its last sample, split across writes, or never reached.
struct TriggerCase {
    const char* name;
    std::vector<std::vector<int16_t>> chunks;
    bool triggers;
    int16_t firstStored;  // captureBuffer[0] when it triggers
    int stored;           // captureCount afterwards
    friend void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }
};

class BlockStart : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(BlockStart, BeginsAtTheFirstValueWithinATenthOfFullScale)
{
    const TriggerCase& c = GetParam();
    AudioInfo info(formatOf(QAudioFormat::Int16), nullptr);
    info.beginCapture();
    for (const auto& chunk : c.chunks) {
        const QByteArray bytes = bytesOf(chunk);
        EXPECT_EQ(info.write(bytes), bytes.size());
    }
    EXPECT_EQ(info.triggered, c.triggers) << c.name;
    EXPECT_EQ(info.captureCount, c.stored) << c.name;
    if (c.triggers) {
        EXPECT_EQ(info.captureBuffer[0], float(c.firstStored) / 32767.0f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockStart,
    ::testing::Values(
        TriggerCase{"on_the_first_sample", {{3276, 16384, -16384}}, true, 3276, 3},
        TriggerCase{"on_the_last_sample", {{16384, -16384, 6554, -3276}}, true, -3276, 1},
        TriggerCase{"split_across_writes", {{16384, -16384}, {6554}, {3276, 20000}}, true, 3276, 2},
        TriggerCase{"never_reached", {{16384, -16384, 3277}, {-3277, 32767, -32768}}, false, 0, 0},
        TriggerCase{"lower_bound_included", {{-20000, -3276, 5}}, true, -3276, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(BlockStart, TheTriggerWindowIncludesItsBounds)
{
    EXPECT_TRUE(startsBlock(0.1f));
    EXPECT_TRUE(startsBlock(-0.1f));
    EXPECT_TRUE(startsBlock(0.0f));
    EXPECT_FALSE(startsBlock(std::nextafter(0.1f, 1.0f)));
    EXPECT_FALSE(startsBlock(std::nextafter(-0.1f, -1.0f)));
}

// A block is the 65536 values from the trigger on; the next value closes it and the
// analysis runs in that same write; the rest of that chunk is dropped.
TEST(BlockLength, TheValueAfter65536ClosesTheBlockAndTheRestOfItsChunkIsDropped)
{
    AudioInfo info(formatOf(QAudioFormat::Int16), nullptr);
    QSignalSpy updates(&info, &AudioInfo::update);
    info.beginCapture();
    const std::vector<int16_t> stream = streamWithTriggerAt(5, kBlockSize);
    info.write(bytesOf(stream));
    EXPECT_EQ(info.captureCount, kBlockSize);
    EXPECT_EQ(updates.count(), 0);

    info.write(bytesOf({1000, 2000, 3000}));  // 1000 closes the block, the rest is dropped
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(info.captureCount, 0);
    EXPECT_TRUE(info.recording);
    EXPECT_FALSE(info.triggered);
    EXPECT_FALSE(info.blockReady);

    info.write(bytesOf({20000, 3000}));  // the next block waits for its own trigger
    EXPECT_EQ(info.captureCount, 1);
    EXPECT_EQ(info.captureBuffer[0], 3000 / 32767.0f);
}

// The same stream in chunks of any size (whole frames, as the audio input delivers
// them) gives the same first block.
TEST(BlockLength, ChunkBoundariesDoNotChangeTheBlock)
{
    const std::vector<int16_t> stream = streamWithTriggerAt(7, kBlockSize + 10);
    const QByteArray bytes = bytesOf(stream);
    const std::vector<std::vector<int>> chunkings = {{2}, {4800}, {131074, 100}, {2, 6, 4798, 78, 8}};
    std::vector<double> firstLevels;
    for (const auto& chunking : chunkings) {
        AudioInfo info(formatOf(QAudioFormat::Int16), nullptr);
        QSignalSpy updates(&info, &AudioInfo::update);
        info.beginCapture();
        writeInChunks(info, bytes, chunking);
        ASSERT_EQ(updates.count(), 1) << "chunks of " << chunking[0];
        firstLevels.push_back(info.bandLevel[10]);
    }
    for (double level : firstLevels)
        EXPECT_EQ(level, firstLevels.front());
}

TEST(Peak, IsTheLargestMagnitudeOfTheLastChunk)
{
    struct Case {
        const char* name;
        QByteArray chunk;
        float peak;
    } cases[] = {
        {"full negative scale", bytesOf({100, -32768, 5}), 32768.0f / 32767.0f},
        {"positive", bytesOf({100, 16384, -5}), 16384.0f / 32767.0f},
        {"empty", QByteArray(), 0.0f},
        {"shorter than a frame", QByteArray(1, char(0x7f)), 0.0f},
    };
    for (const Case& c : cases) {
        AudioInfo info(formatOf(QAudioFormat::Int16), nullptr);
        info.beginCapture();
        info.write(bytesOf({30000}));
        EXPECT_EQ(info.write(c.chunk), c.chunk.size()) << c.name;
        EXPECT_EQ(info.lastPeak, c.peak) << c.name;
        EXPECT_NEAR(info.peakLevel(), c.peak, 1e-9) << c.name;
    }
}

TEST(Formats, FullScaleValueAndConversionPerSampleFormat)
{
    struct Case {
        QAudioFormat::SampleFormat format;
        quint16 maxAmplitude;
    } cases[] = {{QAudioFormat::UInt8, 255},
                 {QAudioFormat::Int16, 32767},
                 {QAudioFormat::Int32, 0},
                 {QAudioFormat::Float, 0},
                 {QAudioFormat::Unknown, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(maxAmplitudeFor(formatOf(c.format)), c.maxAmplitude) << int(c.format);

    const char u8[] = {char(128), char(255), char(0)};
    EXPECT_EQ(sampleValue(QAudioFormat::UInt8, &u8[0]), 0.0f);
    EXPECT_EQ(sampleValue(QAudioFormat::UInt8, &u8[1]), 1.0f);
    EXPECT_NEAR(sampleValue(QAudioFormat::UInt8, &u8[2]), -1.0f, 0.01f);
}

TEST(Formats, UnconvertedFormatsIgnoreTheirChunks)
{
    AudioInfo info(formatOf(QAudioFormat::Float), nullptr);
    info.beginCapture();
    info.lastPeak = 0.25f;
    const float values[] = {0.0f, 0.9f};
    EXPECT_EQ(info.write(reinterpret_cast<const char*>(values), sizeof values), qint64(sizeof values));
    EXPECT_EQ(info.lastPeak, 0.25f);
    EXPECT_EQ(info.captureCount, 0);
}

TEST(Formats, StereoIsCollectedInterleavedWithTheMonoBinTable)
{
    AudioInfo stereo(formatOf(QAudioFormat::Int16, 2), nullptr);
    AudioInfo mono(formatOf(QAudioFormat::Int16, 1), nullptr);
    EXPECT_EQ(stereo.bandBins, mono.bandBins);
    stereo.beginCapture();
    stereo.write(bytesOf({0, 1000, 2000, 3000, 4000}));  // the last value is half a frame
    EXPECT_EQ(stereo.captureCount, 4);
    EXPECT_EQ(stereo.captureBuffer[1], 1000 / 32767.0f);
}

// A measurement stopped in the middle of a block leaves the trigger set: the next
// one starts with its first delivered value, whatever it is.
TEST(StopMidBlock, TheNextMeasurementStartsWithItsFirstValue)
{
    AudioInfo info(formatOf(QAudioFormat::Int16), nullptr);
    info.beginCapture();
    info.write(bytesOf(streamWithTriggerAt(0, kBlockSize / 2)));
    info.endCapture();
    info.captureCount = 0;
    info.beginCapture();
    info.write(bytesOf({29491, 0}));  // 0.9
    EXPECT_EQ(info.captureBuffer[0], 29491 / 32767.0f);
}

TEST(Allocation, NoChunkAllocatesNotEvenOneThatCompletesABlock)
{
    AudioInfo info(formatOf(QAudioFormat::Int16), nullptr);
    info.beginCapture();
    const QByteArray chunk = int16Bytes(sine(1000, 0.5, 2400));
    startCountingAllocations();
    for (int i = 0; i < 100; ++i)  // 240000 samples: three blocks complete
        info.write(chunk);
    EXPECT_EQ(stopCountingAllocations(), 0) << "writing chunks allocated on the heap";
    EXPECT_TRUE(info.haveHistory);
}
