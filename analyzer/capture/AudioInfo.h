#pragma once

#include "analysis/BandEdges.h"
#include "analysis/WindowedFft.h"

#include <QAudioFormat>
#include <QIODevice>
#include <QString>

// The device the audio input writes the captured sound into (push mode). It cuts
// the stream into blocks of 65536 samples, each starting at the first sample
// within +-0.1 of full scale, and runs the band analysis on every full block.
// The main window reads and resets the fields directly.
class AudioInfo : public QIODevice {
    Q_OBJECT
public:
    AudioInfo(const QAudioFormat& format, QObject* parent);
    ~AudioInfo() override;

    // The format is negotiated late when the audio system did not answer at start-up.
    void setFormat(const QAudioFormat& captureFormat);
    void beginCapture();
    void endCapture();
    double peakLevel() const;
    // Adds the current band levels to the measurement's time average, unless no block
    // of this measurement has been analysed yet (the levels are then the cleared ones).
    void accumulateAverage();
    int computeBandLevels();

    alignas(64) float captureBuffer[sonoview::kBlockSize];
    alignas(64) float spectrum[sonoview::kBlockSize];
    QAudioFormat format;
    quint16 maxAmplitude = 0;
    sonoview::WindowedFft transformer;
    double bandLevel[sonoview::kBandCount] = {};
    double bandAverage[sonoview::kBandCount] = {};
    // The sum of the sampled levels and how many ticks sampled them; bandAverage is
    // their mean, each sampled tick weighing the same.
    double bandLevelSum[sonoview::kBandCount] = {};
    int averagedTicks = 0;
    // Blocks analysed since the capture began.
    int analysedBlocks = 0;
    // Chunks delivered since the window was made: the window watches it grow.
    quint64 deliveredChunks = 0;
    float chunkPeak = 0;
    float lastPeak = 0;
    int smoothing = 8;
    sonoview::BandBins bandBins{};
    bool haveHistory = false;
    bool triggered = false;
    QString windowName = QStringLiteral("Hann");
    bool binSmoothing = false;
    int captureCount = 0;
    bool recording = true;
    bool blockReady = false;

signals:
    void update();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 length) override;
};

namespace sonoview {
// The trigger window of a block's first sample, both bounds included.
inline bool startsBlock(float v) { return v >= -0.1f && v <= 0.1f; }
}  // namespace sonoview
