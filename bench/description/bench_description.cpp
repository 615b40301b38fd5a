// Loading a description: from memory, from a file, and finding the file by
// firmware id in a crowded working directory (exact name, then ignoring case).
#include "settingmodel/DescriptionFile.h"
#include "settingmodel/DescriptionLookup.h"
#include "settingmodel/DeviceDescription.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

namespace {

std::filesystem::path MakeWorkingDirectory(int otherFiles)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "descbench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    const std::filesystem::path dir = pattern;
    const auto image = settingmodel::EncodeDescriptionFile(settingmodel::InitialDescriptionFields());
    std::ofstream(dir / "A6.ZEL", std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    std::ofstream(dir / "b6.zel", std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    for (int i = 0; i < otherFiles; ++i)
        std::ofstream(dir / ("setting" + std::to_string(i) + ".vqp")) << i;
    return dir;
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
    const auto dir = MakeWorkingDirectory(int(state.range(1)));
    const char* id = state.range(0) == 0 ? "A6V1.05 " : "B6V2.11 "; // exact name, or only ignoring case
    settingmodel::DeviceDescription d;
    for (auto _ : state) {
        const auto outcome = settingmodel::LoadDescriptionForFirmware(d, id, dir);
        if (!outcome.Loaded())
            state.SkipWithError("not loaded");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadDescriptionForFirmware)->ArgNames({"ignoringCase", "otherFiles"})
    ->Args({0, 0})->Args({1, 0})->Args({1, 1000});

} // namespace
