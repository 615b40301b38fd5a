// How long a measurement waits for its sound: from START (the audio source started
// into AudioInfo) to the first delivered samples and to the first analysed block,
// through a private PulseAudio server playing a steady tone. Measured with Qt's own
// choice of capture buffer and with the buffer the analyzer asks for; a block is
// 1.365 s of sound, so the first block cannot come sooner than that.
#include "capture/AudioInfo.h"
#include "capture/CaptureDevices.h"
#include "support/audio/PrivatePulseServer.h"

#include <benchmark/benchmark.h>

#include <QAudioSource>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaDevices>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

using namespace sonoview;

namespace {

// AudioInfo that notes when the audio source first writes into it.
class TimedAudioInfo final : public AudioInfo {
public:
    using AudioInfo::AudioInfo;
    QElapsedTimer sinceStart;
    std::optional<qint64> firstSamplesNs;

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        if (!firstSamplesNs && length > 0)
            firstSamplesNs = sinceStart.nsecsElapsed();
        return AudioInfo::writeData(data, length);
    }
};

QByteArray toneBytes(int seconds)
{
    QByteArray bytes(48000 * seconds * 2, Qt::Uninitialized);
    for (int i = 0; i < 48000 * seconds; ++i) {
        const auto x = int16_t(std::lround(16000 * std::sin(2 * 3.14159265358979 * 1000 * i / 48000.0)));
        bytes[2 * i] = char(x & 0xff);
        bytes[2 * i + 1] = char((x >> 8) & 0xff);
    }
    return bytes;
}

// The server and the application, started once for the whole program and playing a
// tone long enough for every run.
sonoview::test::PrivatePulseServer* pulseServer(QString* problem)
{
    static sonoview::test::PrivatePulseServer server;
    static const bool up = [&] {
        if (!server.start(problem))
            return false;
        static int argc = 1;
        static char name[] = "bench_start_delay";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        return server.play(toneBytes(600), problem);
    }();
    return up ? &server : nullptr;
}

QAudioDevice captureSource()
{
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (d.id() == "ci_USB_capture")
            return d;
    }
    return {};
}

// Argument 0: Qt's own buffer; 1: the buffer the analyzer asks for.
void BM_StartToFirstBlock(benchmark::State& state)
{
    QString problem;
    if (!pulseServer(&problem)) {
        state.SkipWithError(("no private PulseAudio server: " + problem).toStdString().c_str());
        return;
    }
    const QAudioDevice device = captureSource();
    if (device.isNull()) {
        state.SkipWithError("the private server's capture source is not listed");
        return;
    }
    // The program's first capture also connects Qt's audio engine; neither setting
    // should pay for that.
    static const bool warmedUp = [&] {
        AudioInfo info(preferredCaptureFormat(), nullptr);
        QAudioSource source(device, preferredCaptureFormat());
        info.beginCapture();
        source.start(&info);
        const QDeadlineTimer deadline(500);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        source.stop();
        return true;
    }();
    benchmark::DoNotOptimize(warmedUp);
    const bool analyzerBuffer = state.range(0) != 0;
    const QAudioFormat format = preferredCaptureFormat();
    double firstSamplesSeconds = 0;
    int runs = 0;
    for (auto _ : state) {
        TimedAudioInfo info(format, nullptr);
        std::optional<qint64> firstBlockNs;
        QObject::connect(&info, &AudioInfo::update, [&] {
            if (!firstBlockNs)
                firstBlockNs = info.sinceStart.nsecsElapsed();
        });
        QAudioSource source(device, format);
        if (analyzerBuffer)
            source.setBufferSize(captureBufferBytes(format));
        info.beginCapture();
        info.sinceStart.start();
        source.start(&info);
        const QDeadlineTimer deadline(10000);
        while (!firstBlockNs && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        source.stop();
        info.endCapture();
        if (!firstBlockNs || !info.firstSamplesNs) {
            state.SkipWithError("no block was analysed within 10 s");
            return;
        }
        state.SetIterationTime(double(*firstBlockNs) * 1e-9);
        firstSamplesSeconds += double(*info.firstSamplesNs) * 1e-9;
        ++runs;
    }
    state.counters["first_samples_s"] = firstSamplesSeconds / std::max(runs, 1);
    state.SetLabel(analyzerBuffer ? "the analyzer's buffer of " + std::to_string(kCaptureBufferMicroseconds / 1000) + " ms"
                                  : std::string("Qt's own buffer"));
}
BENCHMARK(BM_StartToFirstBlock)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
