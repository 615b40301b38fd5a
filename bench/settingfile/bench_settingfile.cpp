// Setting files and the device configuration: encoding, loading from memory,
// saving to a real file (with its flush to the disk) and the configuration's
// whole send. Counters: bytes per file, writes per send.
#include "settingmodel/testing/CountingDspSink.h"
#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/testing/RecordingDspSink.h"
#include "settingmodel/SettingFileLoad.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace {

using namespace settingmodel;

// Members are constructed in declaration order, and model's initializer takes description and
// sink, so both have to stay above it.
struct Setting {
    DeviceDescription description;
    CountingDspSink sink;
    SettingModel model{description, sink};
    DeviceConfiguration configuration;

    // The sample name selects the description file: "B6" loads data/B6.ZEL below the source
    // folder. A failed load throws, so no benchmark runs on an empty description.
    explicit Setting(const char* sample)
    {
        const auto path = std::filesystem::path(VELTRONA_SOURCE_DIR) / "data" / (std::string(sample) + ".ZEL");
        if (!description.Load(path).Loaded())
            throw std::runtime_error("sample description missing");
        // The model was constructed before this body ran, when description was still unloaded, so
        // the reset follows the load.
        model.ResetSettingModel();
    }
    SettingFileTarget Target() { return {model, description, configuration, {}}; }
};

void BM_EncodeSetting(benchmark::State& state)
{
    Setting s("B6");
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeSetting(s.Target()));
    state.counters["bytes"] = double(kSettingFileSize);
}
BENCHMARK(BM_EncodeSetting);

void BM_LoadSettingFileBytes(benchmark::State& state)
{
    Setting s("B6");
    const std::vector<uint8_t> bytes = EncodeSetting(s.Target());
    // The bytes are encoded once, outside the timing, and loaded again and again into the setting
    // they came from.
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadSettingFileBytes(s.Target(), bytes.data(), bytes.size()));
}
BENCHMARK(BM_LoadSettingFileBytes);

void BM_SaveAndLoadSettingFile(benchmark::State& state)
{
    Setting s("B6");
    const testsupport::TemporaryFolder folder("settingbench");
    const auto path = folder / "bench.vqp";
    // One iteration is a save plus a load, so the reported time is the sum of both. Every pass
    // reuses the same path.
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveSettingFile(s.Target(), path));
        benchmark::DoNotOptimize(LoadSettingFile(s.Target(), path));
    }
}
BENCHMARK(BM_SaveAndLoadSettingFile)->Unit(benchmark::kMicrosecond);

void BM_SendDeviceConfiguration(benchmark::State& state)
{
    // Argument 0 pairs I6 with CORVA.VQ1; 1 and 2 pair B6 and G6 with ORVL.VQ1.
    Setting s(state.range(0) == 0 ? "I6" : state.range(0) == 1 ? "B6" : "G6");
    s.model.SetFirmwareFileName(state.range(0) == 0 ? "CORVA.VQ1" : "ORVL.VQ1");
    // Taken after the firmware name is set, and outside the loop, so only the send is timed.
    const DeviceConfigurationContext context = ConfigurationContextOf(s.model);
    for (auto _ : state)
        SendDeviceConfiguration(context, s.configuration);
    // entries adds up over the whole run and kAvgIterations divides it by the iterations: 600
    // entries in 100 iterations show as 6.
    state.counters["writes/send"] = benchmark::Counter(double(s.sink.entries), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SendDeviceConfiguration)->DenseRange(0, 2);

} // namespace
