// What the barrier after a re-sent request costs: a 128-byte EEPROM write sent after
// a write whose first copy went unanswered (its answer lost, so the first write is
// sent again and the line must be cleared before the next request), against the same
// write after a write answered at once. Through the in-process simulator on a virtual
// clock at the processor's fast rates, in the DSP tool's and the updater's link
// settings. virtual_ms is the time the second write takes on the line (with the
// barrier before it, where one is due); the difference of the two rows of one
// setting is the barrier's extra time.
#include "devicelink/core/DeviceLink.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/FaultPlan.h"
#include "simulator/InProcessBackend.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Bench {
    Bench(bool updater, sim::CrystalVariant variant)
        : backend(clock, testsupport::ProcessorAtFastRate(variant)), installed(backend),
          link(clock, updater ? devicelink::LinkProfile::Updater() : devicelink::LinkProfile::DspTool())
    {
        opened = testsupport::OpenLinkOnDeviceZero(link);
        if (variant == sim::CrystalVariant::Fast230400)
            link.RaiseCrystalVariantCounter(); // odd: 230400
        link.SetFastBaudrate();
        link.SetPcMode(1);
        link.SetAttemptLimit(updater ? 1 : 20);
    }

    win::VirtualClock clock;
    sim::InProcessBackend backend;
    d2xx::ScopedPortBackend installed;
    devicelink::DeviceLink link;
    bool opened = false;
};

// range(0): 1 the updater's settings; range(1): 1 the first write's answer lost once;
// range(2): 1 the 230400 variant, else 250000.
void BM_WriteAfterAWrite(benchmark::State& state)
{
    const bool updater = state.range(0) == 1;
    const bool resent = state.range(1) == 1;
    Bench bench(updater, state.range(2) == 1 ? sim::CrystalVariant::Fast230400 : sim::CrystalVariant::Fast250000);
    if (!bench.opened) {
        state.SkipWithError("device 0 did not open");
        return;
    }
    const std::vector<uint8_t> block(128, 0x5A);
    double virtualMicros = 0;
    for (auto _ : state) {
        bench.backend.Model().Faults().Clear();
        if (resent)
            bench.backend.Model().Faults().Add(*sim::ParseFaultRule("lose-answer:op=5:at=0x100:count=1"));
        if (!bench.link.WriteEeprom(devicelink::EepromKind::Program, 0x0100, block.data(), block.size())) {
            state.SkipWithError("the first write failed");
            return;
        }
        const uint64_t start = bench.clock.NowMicros();
        if (!bench.link.WriteEeprom(devicelink::EepromKind::Program, 0x0180, block.data(), block.size())) {
            state.SkipWithError("the second write failed");
            return;
        }
        virtualMicros += double(bench.clock.NowMicros() - start);
    }
    state.counters["virtual_ms"] = benchmark::Counter(virtualMicros / 1000.0 / double(state.iterations()));
}

BENCHMARK(BM_WriteAfterAWrite)
    ->ArgNames({"updater", "resent", "r230400"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
