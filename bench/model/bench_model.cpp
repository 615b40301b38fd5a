// The whole-setting send (slot load, Reset, Store) on sample descriptions of
// the three families: the time to design, encode and queue it, with the
// entries and bytes it queues.
#include "settingmodel/testing/CountingDspSink.h"
#include "settingmodel/SettingModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

using namespace settingmodel;

namespace {

struct Sample {
    const char* id;
    const char* firmwareFileName;
};

const Sample kSamples[] = {{"I6", "CORVA.VQ1"}, {"B6", "ORVL.VQ1"}, {"G6", "KV22.VQ1"}};

void BM_SendAllSettings(benchmark::State& state)
{
    const Sample& sample = kSamples[state.range(0)];
    DeviceDescription description;
    if (!description.Load(std::filesystem::path(VELTRONA_SOURCE_DIR) / "data" / (std::string(sample.id) + ".ZEL"))
             .Loaded())
        throw std::runtime_error("sample description does not load");
    CountingDspSink sink;
    SettingModel model(description, sink);
    model.SetFirmwareFileName(sample.firmwareFileName);
    model.ResetSettingModel();
    for (auto _ : state)
        model.SendAllSettings();
    state.SetLabel(sample.id);
    state.counters["entries"] = benchmark::Counter(double(sink.entries), benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = benchmark::Counter(double(sink.bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SendAllSettings)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
