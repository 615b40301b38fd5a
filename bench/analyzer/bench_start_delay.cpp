// How long a measurement waits for its sound: from START (the audio source started
// into AudioInfo) to the first delivered samples and to the first analysed block,
// through a private PulseAudio server playing a steady tone. Measured with Qt's own
// choice of capture buffer, with the buffer the analyzer asks for, and with that
// buffer started as the analyzer starts it (on a thread of its own, handed back);
// a block is 1.365 s of sound, so the first block cannot come sooner than that.
#include "capture/AudioInfo.h"
#include "capture/AudioInput.h"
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

// The private server, started by main() before any benchmark runs; null when it did
// not come up, with the reason in serverProblem.
sonoview::test::PrivatePulseServer* pulseServer = nullptr;
QString serverProblem;

QAudioDevice captureSource()
{
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (d.id() == "ci_USB_capture")
            return d;
    }
    return {};
}

// Argument 0: Qt's own buffer; 1: the buffer the analyzer asks for; 2: that buffer,
// started through AudioInput.
void BM_StartToFirstBlock(benchmark::State& state)
{
    if (!pulseServer) {
        state.SkipWithError(("no private PulseAudio server: " + serverProblem).toStdString().c_str());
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
    const bool analyzerStart = state.range(0) == 2;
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
        AudioInput input(device, format);
        QAudioSource* source = input.source();
        if (analyzerBuffer)
            source->setBufferSize(captureBufferBytes(format));
        info.beginCapture();
        info.sinceStart.start();
        if (analyzerStart) {
            if (!input.start(&info)) {
                state.SkipWithError("the start did not come back");
                return;
            }
        } else {
            source->start(&info);
        }
        const QDeadlineTimer deadline(10000);
        while (!firstBlockNs && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        source->stop();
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
    state.SetLabel(analyzerBuffer ? "the analyzer's buffer of " + std::to_string(kCaptureBufferMicroseconds / 1000)
                                        + (analyzerStart ? " ms, started on a thread of its own" : " ms")
                                  : std::string("Qt's own buffer"));
}
BENCHMARK(BM_StartToFirstBlock)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    sonoview::test::PrivatePulseServer server;
    // A tone long enough for every run.
    if (server.start(&serverProblem) && server.play(toneBytes(80), &serverProblem))
        pulseServer = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Qt's audio engine closes its PulseAudio connection at exit while its own thread
    // still runs; an event of the server arriving then (the capture source going idle
    // after the last run) crashes that thread. So the server goes first, and the
    // engine's thread is given time to see it gone: after that nothing can arrive.
    pulseServer = nullptr;
    server.stop();
    const QDeadlineTimer settle(500);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return 0;
}
