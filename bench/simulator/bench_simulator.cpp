// How fast the in-process simulator serves the device link's exchanges: the
// cost of a test that talks to the processor, in real time per exchange.
#include "devicelink/DeviceLink.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

struct Bench {
    Bench() : backend(clock, FastProcessor()), installed(backend), link(clock)
    {
        link.Port().OpenDevice("DEV0");
        link.Port().SetActivePort(0);
        link.SetConnected(true);
        link.SetFastBaudrate();
        link.SetPcMode(1);
    }
    static sim::ProcessorConfig FastProcessor()
    {
        sim::ProcessorConfig config;
        config.startRate = sim::FastRate(config.variant);
        return config;
    }
    win::VirtualClock clock;
    sim::InProcessBackend backend;
    d2xx::ScopedPortBackend installed;
    devicelink::DeviceLink link;
};

void BM_DspWrite(benchmark::State& state)
{
    Bench bench;
    const std::array<uint8_t, 4> word{0x00, 0x80, 0x00, 0x00};
    uint16_t address = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.link.WriteDspParameter(0, address++ | 1, word.data(), word.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DspWrite);

void BM_EepromRead137(benchmark::State& state)
{
    Bench bench;
    std::array<uint8_t, 137> buffer{};
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.link.ReadEeprom(devicelink::EepromKind::Program, 0xF100, buffer.data(), buffer.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EepromRead137);

} // namespace
