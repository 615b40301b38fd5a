// How fast the in-process simulator serves the device link's exchanges: the
// cost of a test that talks to the processor, in real time per exchange.
#include "devicelink/core/DeviceLink.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// The declaration order carries the setup: backend needs clock, and installed needs backend.
// Destruction runs in reverse, so link goes while the backend is still installed.
struct Bench {
    Bench() : backend(clock, testsupport::ProcessorAtFastRate()), installed(backend), link(clock)
    {
        opened = testsupport::OpenLinkOnDeviceZero(link);
        // The crystal-variant counter is not raised here, so its even parity picks 250000 baud.
        link.SetFastBaudrate();
        link.SetPcMode(1);
    }
    win::VirtualClock clock;
    sim::InProcessBackend backend;
    d2xx::ScopedPortBackend installed;
    devicelink::DeviceLink link;
    bool opened = false;
};

void BM_DspWrite(benchmark::State& state)
{
    Bench bench;
    if (!bench.opened) {
        state.SkipWithError("device 0 did not open");
        return;
    }
    const std::array<uint8_t, 4> word{0x00, 0x80, 0x00, 0x00};
    uint16_t address = 1;
    // OR with 1 keeps the address odd: 1, 2, 3, 4 give 1, 3, 3, 5. After 65535 the counter wraps
    // to 0, which still gives 1.
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.link.WriteDspParameter(0, address++ | 1, word.data(), word.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DspWrite);

void BM_EepromRead137(benchmark::State& state)
{
    Bench bench;
    if (!bench.opened) {
        state.SkipWithError("device 0 did not open");
        return;
    }
    std::array<uint8_t, 137> buffer{};
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.link.ReadEeprom(devicelink::EepromKind::Program, 0xF100, buffer.data(), buffer.size()));
    // One iteration is one read of 137 bytes, so the item rate is exchanges per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EepromRead137);

} // namespace
