// How long the analysis of one block takes, as a speed-up over the block's own
// length of sound (65536 / 48000 s = 1.365 s; the analysis runs on the GUI thread
// inside the audio delivery, so it must stay far below that), next to numpy's rfft
// of the same block size timed in the same run.
#include "analysis/WindowedFft.h"
#include "capture/AudioInfo.h"
#include "capture/CaptureDevices.h"

#include <benchmark/benchmark.h>

#include <QProcess>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace sonoview;

namespace {

constexpr double kBlockSeconds = double(kBlockSize) / 48000.0;

std::vector<float> noiseBlock()
{
    std::vector<float> s(kBlockSize);
    uint32_t x = 1;
    for (float& v : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = float(double(x) / 4294967295.0 - 0.5);
    }
    return s;
}

// Work time as a fraction of the sound's own length (1 = exactly real time):
// printed with an SI prefix, so "176u" means 0.018 % of the block's 1.365 s.
void reportRealTimeFraction(benchmark::State& state, double soundSecondsPerIteration)
{
    state.counters["of_realtime"] = benchmark::Counter(
        double(state.iterations()) * soundSecondsPerIteration,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void reportRealTime(benchmark::State& state)
{
    reportRealTimeFraction(state, kBlockSeconds);
}

// The whole analysis of a block: window, FFT, powers, optional bin smoothing, band
// walk, dB and averaging. The block is copied in first (65536 floats, a few µs),
// since the analysis windows it in place.
void BM_AnalyseBlock(benchmark::State& state)
{
    static const char* windows[] = {"Hann", "Hamming", "Rectangular"};
    AudioInfo info(preferredCaptureFormat(), nullptr);
    info.windowName = QString::fromLatin1(windows[state.range(0)]);
    info.binSmoothing = state.range(1) != 0;
    const std::vector<float> block = noiseBlock();
    for (auto _ : state) {
        std::copy(block.begin(), block.end(), info.captureBuffer);
        benchmark::DoNotOptimize(info.computeBandLevels());
    }
    state.SetLabel(std::string(windows[state.range(0)]) + (info.binSmoothing ? " smoothed" : ""));
    reportRealTime(state);
}
BENCHMARK(BM_AnalyseBlock)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The FFT alone, to compare with numpy's rfft below.
void BM_FftwForwardTransform(benchmark::State& state)
{
    WindowedFft fft;
    fft.setWindow(QStringLiteral("Rectangular"));
    std::vector<float> block = noiseBlock();
    std::vector<float> spectrum(kBlockSize);
    for (auto _ : state) {
        fft.transform(block.data(), spectrum.data());
        benchmark::DoNotOptimize(spectrum.data());
    }
    reportRealTime(state);
}
BENCHMARK(BM_FftwForwardTransform)->Unit(benchmark::kMillisecond);

// numpy.fft.rfft of 65536 float32 samples, timed by Python's timeit in this run
// (best of 5 x 200 calls).
void BM_NumpyRfft(benchmark::State& state)
{
    static const double seconds = [] {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import numpy as np, timeit\n"
                                     "x = np.random.default_rng(1).standard_normal(65536).astype(np.float32)\n"
                                     "n = 200\n"
                                     "print(min(timeit.repeat(lambda: np.fft.rfft(x), number=n, repeat=5)) / n)\n")});
        if (!python.waitForFinished(120000) || python.exitCode() != 0)
            return -1.0;
        return python.readAllStandardOutput().trimmed().toDouble();
    }();
    if (seconds <= 0) {
        state.SkipWithError("/usr/bin/python3 with numpy did not run");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
    reportRealTime(state);
}
BENCHMARK(BM_NumpyRfft)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Delivery of 60 s of sound in 4800-byte chunks (Qt's 50 ms PulseAudio period),
// block completions and their analyses included.
void BM_CaptureOneMinute(benchmark::State& state)
{
    AudioInfo info(preferredCaptureFormat(), nullptr);
    QByteArray chunk(4800, Qt::Uninitialized);
    for (int i = 0; i < 2400; ++i) {
        const auto x = int16_t(std::lround(16000 * std::sin(2 * 3.14159265358979 * 1000 * i / 48000.0)));
        chunk[2 * i] = char(x & 0xff);
        chunk[2 * i + 1] = char((x >> 8) & 0xff);
    }
    info.beginCapture();
    for (auto _ : state) {
        for (int i = 0; i < 1200; ++i)
            info.write(chunk);
    }
    reportRealTimeFraction(state, 60.0);
}
BENCHMARK(BM_CaptureOneMinute)->Unit(benchmark::kMillisecond);

}  // namespace
