// Loading a description: from memory, from a file, and finding the file by
// firmware id in a crowded working directory (exact name, then ignoring case).
#include "settingmodel/DescriptionFile.h"
#include "settingmodel/DescriptionLookup.h"
#include "settingmodel/DeviceDescription.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

// Two descriptions (one named in another letter case) among `otherFiles` settings.
void FillWorkingDirectory(const std::filesystem::path& dir, int otherFiles)
{
    const auto image = settingmodel::EncodeDescriptionFile(settingmodel::InitialDescriptionFields());
    std::ofstream(dir / "A6.ZEL", std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    std::ofstream(dir / "b6.zel", std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    for (int i = 0; i < otherFiles; ++i)
        std::ofstream(dir / ("setting" + std::to_string(i) + ".vqp")) << i;
}

void BM_LoadDescriptionFromBytes(benchmark::State& state)
{
    const auto image = settingmodel::EncodeDescriptionFile(settingmodel::InitialDescriptionFields());
    settingmodel::DeviceDescription d;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.LoadFromBytes(image.data(), image.size()));
}
BENCHMARK(BM_LoadDescriptionFromBytes);

void BM_LoadDescriptionForFirmware(benchmark::State& state)
{
    const testsupport::TemporaryFolder dir("descbench");
    FillWorkingDirectory(dir.Path(), int(state.range(1)));
    const char* id = state.range(0) == 0 ? "A6V1.05 " : "B6V2.11 "; // exact name, or only ignoring case
    settingmodel::DeviceDescription d;
    for (auto _ : state) {
        const auto outcome = settingmodel::LoadDescriptionForFirmware(d, id, dir.Path());
        if (!outcome.Loaded())
            state.SkipWithError("not loaded");
    }
}
BENCHMARK(BM_LoadDescriptionForFirmware)->ArgNames({"ignoringCase", "otherFiles"})
    ->Args({0, 0})->Args({1, 0})->Args({1, 1000});

} // namespace
