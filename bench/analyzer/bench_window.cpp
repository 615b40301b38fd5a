// What the window does between blocks: the 500 ms measurement tick (countdown, time
// average, level meter and its colour) and the redraw of the 30 bars and labels after
// each analysed block, on real widgets (offscreen).
#include "capture/AudioInfo.h"
#include "window/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

MainWindow& window()
{
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_window";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
    static MainWindow* w = [] {
        auto* m = new MainWindow;
        m->show();
        return m;
    }();
    return *w;
}

// One tick in the middle of a long measurement, painting included. Argument 0: the
// peak stays green (the usual case); 1: it alternates green and red, so every tick
// restyles the meter's colour overlay.
void BM_MeasurementTick(benchmark::State& state)
{
    MainWindow& w = window();
    w.measureTicks = MainWindow::kMaximumMeasureTicks;
    w.running = true;
    w.tickCount = 10;
    int i = 0;
    for (auto _ : state) {
        w.audioInfo->lastPeak = (state.range(0) && (i++ & 1)) ? 0.9f : 0.25f;
        w.TimeOut();
        QApplication::processEvents();
    }
    w.running = false;
}
BENCHMARK(BM_MeasurementTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The redraw after an analysed block: 30 bars and 30 difference labels.
void BM_RefreshDisplay(benchmark::State& state)
{
    MainWindow& w = window();
    w.attenuation = -30;
    int i = 0;
    for (auto _ : state) {
        for (double& level : w.audioInfo->bandLevel)
            level = 50 + (i % 20);
        ++i;
        w.refreshDisplay();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshDisplay)->Unit(benchmark::kMicrosecond);

}  // namespace
