// How long the analysis of one block takes, as a speed-up over the block's own
// length of sound (65536 / 48000 s = 1.365 s; the analysis runs on the GUI thread
// inside the audio delivery, so it must stay far below that), next to the same
// analysis written with numpy and timed in the same run.
#include "analysis/WindowedFft.h"
#include "capture/AudioInfo.h"
#include "capture/CaptureDevices.h"

#include <benchmark/benchmark.h>

#include <QProcess>

#include <algorithm>
#include <chrono>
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

// The FFT alone.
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

// The same whole analysis of a Hann-windowed block written with numpy (window,
// rfft, bin powers, band sums, dB), timed by Python's timeit after a warm-up, so
// that the first large allocations of a fresh interpreter are not counted as the
// analysis (best of 5 x 200 calls). numpy_over_ours is numpy's time over ours for
// the same work, both measured in this run.
constexpr const char* kNumpyAnalysis = R"(import numpy as np, timeit
N = 65536
EDGES = [(22, 27), (28, 34), (35, 43), (44, 55), (56, 70), (71, 88), (89, 112),
         (111, 139), (142, 178), (177, 223), (221, 279), (279, 351), (354, 446),
         (443, 558), (558, 702), (708, 892), (885, 1115), (1106, 1394), (1416, 1784),
         (1770, 2230), (2213, 2788), (2832, 3568), (3540, 4460), (4425, 5575),
         (5576, 7025), (7080, 8920), (8850, 11150), (11063, 13938), (14160, 17840),
         (17700, 22300)]
width = 48000 * 2.0 ** -16
starts, lasts, close = [], [], None
for lower, upper in EDGES:
    first, last = int(np.float32(lower / width)), int(np.float32(upper / width))
    start = first if close is None else max(first, close + 1)
    starts.append(start)
    lasts.append(max(last, start - 1))
    close = max(last + 1, start if close is None else close + 1)
starts, lasts = np.array(starts), np.array(lasts)
n = np.arange(N)
window = (0.5 * (1.0 - np.cos(2.0 * np.pi * n / (N - 1)))).astype(np.float32)
block = np.random.default_rng(1).standard_normal(N).astype(np.float32) * np.float32(0.25)

def analyse(x):
    spectrum = np.fft.rfft(x * window)
    power = spectrum.real ** 2 + spectrum.imag ** 2
    running = np.concatenate(([0.0], np.cumsum(power[:N // 2])))
    return 10.0 * np.log10(running[lasts + 1] - running[starts])

for _ in range(100):
    analyse(block)
calls = 200
print(min(timeit.repeat(lambda: analyse(block), number=calls, repeat=5)) / calls)
)";

// Best of 5 x 20 whole analyses (Hann, no bin smoothing), in seconds each.
double ourAnalysisSeconds()
{
    AudioInfo info(preferredCaptureFormat(), nullptr);
    const std::vector<float> block = noiseBlock();
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) {
            std::copy(block.begin(), block.end(), info.captureBuffer);
            benchmark::DoNotOptimize(info.computeBandLevels());
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / 20);
    }
    return best;
}

void BM_NumpyAnalyseBlock(benchmark::State& state)
{
    static const double seconds = [] {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kNumpyAnalysis)});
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
    state.counters["numpy_over_ours"] = seconds / ourAnalysisSeconds();
    state.SetLabel("Hann, whole analysis, warmed interpreter");
    reportRealTime(state);
}
BENCHMARK(BM_NumpyAnalyseBlock)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
