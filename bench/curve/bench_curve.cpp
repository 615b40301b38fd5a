// The response curve's repaint, 100 ms after the last change on the main panel:
// UpdateResponseCurve sums the selected channel's 30 bands, parametric filter and
// crossover curves on 1100 grid points, and DrawResponseCurve draws 785 segments on
// the paint box. A setting that is nowhere flat: every band and the parametric
// filter raised or lowered, both crossovers on.
#include "panels/main/ResponseCurveDrawing.h"
#include "settingmodel/testing/CountingDspSink.h"
#include "settingmodel/SettingModel.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

using namespace settingmodel;

namespace {

// A6.ZEL is generation 0 (nominal band frequencies), B6.ZEL generation 3 (band
// frequencies on the fine scale, read through GetEqBandFrequencyHz).
const DeviceDescription& SampleDescription(const std::string& id)
{
    static std::map<std::string, DeviceDescription> loaded;
    if (const auto it = loaded.find(id); it != loaded.end())
        return it->second;
    DeviceDescription& d = loaded[id];
    if (!d.Load(std::filesystem::path(VELTRONA_SOURCE_DIR) / "data" / (id + ".ZEL")).Loaded())
        throw std::runtime_error(id + ".ZEL does not load");
    return d;
}

void ShapeTheSetting(SettingModel& model)
{
    model.ResetSettingModel();
    model.SetSelectedChannel(0);
    model.SetLinkMask(1);
    for (int b = 0; b < kEqBands; ++b) {
        model.SetEqBandQLinked(b, 20 + b);
        model.SetEqBandGainLinked(b, b % 2 == 0 ? 4 : -7);
    }
    model.SetCrossoverParamLinked(kParametricGainParam, 5);
    model.SetCrossoverParamLinked(kParametricQParam, 25);
    model.SetCrossoverParamLinked(kHighpassTypeParam, 2);
    model.SetCrossoverParamLinked(kHighpassSlopeParam, -4);
    model.SetCrossoverParamLinked(kHighpassFrequencyParam, 40);
    model.SetCrossoverParamLinked(kLowpassTypeParam, 1);
    model.SetCrossoverParamLinked(kLowpassSlopeParam, -3);
    model.SetCrossoverParamLinked(kLowpassFrequencyParam, 200);
}

QApplication& Qt()
{
    static int argc = 1;
    static char name[] = "bench_curve";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BM_UpdateResponseCurve(benchmark::State& state, const char* descriptionId)
{
    CountingDspSink sink;
    SettingModel model(SampleDescription(descriptionId), sink);
    ShapeTheSetting(model);
    for (auto _ : state) {
        model.UpdateResponseCurve();
        benchmark::DoNotOptimize(model.ResponseCurve().data());
    }
}
BENCHMARK_CAPTURE(BM_UpdateResponseCurve, generation0, "A6")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateResponseCurve, generation3, "B6")->Unit(benchmark::kMicrosecond);

void BM_DrawResponseCurve(benchmark::State& state)
{
    Qt();
    CountingDspSink sink;
    SettingModel model(SampleDescription("B6"), sink);
    ShapeTheSetting(model);
    model.UpdateResponseCurve();
    QWidget panel;
    vcl::TPaintBox box(&panel);
    box.SetBounds(0, 0, 785, 194);
    for (auto _ : state)
        panels::DrawResponseCurve(box, model.ResponseCurve());
}
BENCHMARK(BM_DrawResponseCurve)->Unit(benchmark::kMicrosecond);

// What the curve timer does: the target is 0.5 ms.
void BM_UpdateAndDrawResponseCurve(benchmark::State& state)
{
    Qt();
    CountingDspSink sink;
    SettingModel model(SampleDescription("B6"), sink);
    ShapeTheSetting(model);
    QWidget panel;
    vcl::TPaintBox box(&panel);
    box.SetBounds(0, 0, 785, 194);
    for (auto _ : state) {
        model.UpdateResponseCurve();
        panels::DrawResponseCurve(box, model.ResponseCurve());
    }
}
BENCHMARK(BM_UpdateAndDrawResponseCurve)->Unit(benchmark::kMicrosecond);

} // namespace
