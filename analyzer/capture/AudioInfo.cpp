/*
 * Takes the raw bytes the audio input pushes, turns them into sample values, tracks the peak and
 * collects a block for the band analysis. The analysis runs inside the write call that filled the
 * block, and a signal then announces the new levels. The flags recording, triggered and
 * blockReady, with captureCount, carry a block's progress from one delivery to the next.
 */
#include "capture/AudioInfo.h"

#include "analysis/BandAnalyzer.h"
#include "capture/SampleConversion.h"

#include <cmath>

using namespace sonoview;

AudioInfo::AudioInfo(const QAudioFormat& format_, QObject* parent)
    : QIODevice(parent),
      format(format_),
      maxAmplitude(maxAmplitudeFor(format_)),
      bandBins(bandBinsForRate(format_.sampleRate()))
{
}

AudioInfo::~AudioInfo() = default;

// The amplitude limit and the band bins are derived from the format, so all three must change
// together.
void AudioInfo::setFormat(const QAudioFormat& captureFormat)
{
    format = captureFormat;
    maxAmplitude = maxAmplitudeFor(captureFormat);
    bandBins = bandBinsForRate(captureFormat.sampleRate());
}

void AudioInfo::beginCapture()
{
    for (int b = 0; b < kBandCount; ++b) {
        bandLevel[b] = 0;
        bandAverage[b] = 0;
        bandLevelSum[b] = 0;
    }
    averagedTicks = 0;
    analysedBlocks = 0;
    chunkPeak = 0;
    captureCount = 0;
    blockReady = false;
    recording = true;
    // Opened last, so that the device accepts no data before the counters are cleared.
    open(QIODevice::WriteOnly);
}

void AudioInfo::endCapture()
{
    blockReady = false;
    recording = true;
    close();
}

double AudioInfo::peakLevel() const
{
    return std::fabs(double(lastPeak));
}

// The mean is taken over dB values, not powers: ticks at 40, 40 and 46 dB average 42. A level that
// stays up for several ticks counts once for each.
void AudioInfo::accumulateAverage()
{
    // The first block arrives a second or more after START; the ticks before it would
    // average the cleared levels and pull the result toward 0 dB.
    if (analysedBlocks == 0)
        return;
    ++averagedTicks;
    for (int b = 0; b < kBandCount; ++b) {
        bandLevelSum[b] += bandLevel[b];
        bandAverage[b] = bandLevelSum[b] / averagedTicks;
    }
}

qint64 AudioInfo::readData(char*, qint64)
{
    return 0;
}

// Reports the full length as taken even when bytes were dropped or the chunk was skipped, so that
// the sender does not offer them again.
qint64 AudioInfo::writeData(const char* data, qint64 length)
{
    ++deliveredChunks;
    if (maxAmplitude != 0) {
        const QAudioFormat::SampleFormat sampleFormat = format.sampleFormat();
        const int bytesPerSample = format.bytesPerSample();
        const int channels = format.channelCount();
        const qint64 frameBytes = qint64(channels) * bytesPerSample;
        // With 4-byte frames, 4098 bytes give 1024 frames and the last 2 bytes are ignored.
        const qint64 frames = frameBytes > 0 ? length / frameBytes : 0;  // a partial frame is dropped

        chunkPeak = 0;
        const char* p = data;
        for (qint64 f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c, p += bytesPerSample) {
                const float v = sampleValue(sampleFormat, p);
                if (std::fabs(v) > chunkPeak)
                    chunkPeak = std::fabs(v);
                // The peak above still covers the rest of a chunk after its block is full; only
                // the capture stops.
                if (!recording)
                    continue;
                if (!triggered && startsBlock(v))
                    triggered = true;
                if (!triggered)
                    continue;
                if (captureCount < kBlockSize) {
                    captureBuffer[captureCount++] = v;
                } else {
                    // The value after a full block closes it and is not stored.
                    captureCount = 0;
                    recording = false;
                    blockReady = true;
                }
            }
        }
        lastPeak = chunkPeak;
    }

    // Checked once per delivery, after the loop, so a chunk yields at most one analysis.
    if (!recording && blockReady) {
        computeBandLevels();
        lastPeak = chunkPeak;
        chunkPeak = 0;
    }
    return length;
}

int AudioInfo::computeBandLevels()
{
    // Both checks must precede the transform, which changes captureBuffer. On -1 the flags stay as
    // they are, so the next delivery tries the same intact block again.
    if (!transformer.setSize(kBlockSize) || !(format.sampleRate() > 0))
        return -1;
    if (!transformer.setWindow(windowName))
        return -1;

    transformer.transform(captureBuffer, spectrum);
    binPowers(spectrum);
    if (binSmoothing)
        smoothBinPowers(spectrum);

    const BandWalkResult walk = walkBands(spectrum, bandBins);
    // Bands the walk left open keep their earlier level.
    for (int b = 0; b < walk.closedBands; ++b) {
        const double dB = powerSumToDb(walk.sums[b]);
        bandLevel[b] = haveHistory ? smoothedLevel(bandLevel[b], dB, smoothing) : dB;
    }

    // Counted before the signal, so a directly connected slot already sees this block included.
    ++analysedBlocks;
    emit update();
    // Until one block has closed all the bands, a block's dB replaces the level instead of being
    // averaged into it.
    if (walk.closedBands == kBandCount)
        haveHistory = true;
    blockReady = false;
    // The next block has to wait for a new starting sample; captureCount went back to 0 when this
    // one filled up.
    triggered = false;
    recording = true;
    return 0;
}
