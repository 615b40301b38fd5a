// The cost of queueing, and the time a burst of writes takes through the link.
#include "devicelink/session/ConnectUi.h"
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkTransferRequests.h"
#include "devicelink/core/TransferQueue.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <benchmark/benchmark.h>

using namespace devicelink;

namespace {

class NoRequests final : public TransferRequests {
public:
    bool IsOfflineMode() const override { return false; }
    bool WriteDspParameter(uint8_t, uint16_t, const uint8_t*, int) override { return true; }
    bool ReadDspParameter(uint8_t, uint16_t, uint8_t*, int) override { return true; }
    bool WriteEeprom(EepromKind, uint16_t, const uint8_t*, int) override { return true; }
    bool ReadEeprom(EepromKind, uint16_t, uint8_t*, int) override { return true; }
    uint16_t EepromBankBase(int) const override { return 0; }
};

// One QueueDspWrite of a 4-byte word with `pending` entries already in the
// ring (range(0)); 32766 pending makes it the write that fills the ring to
// its 32767 entries. Each iteration then frees one slot (not timed) so that
// the fill level stays the same.
void BM_QueueDspWrite(benchmark::State& state)
{
    NoRequests requests;
    NullConnectUi display; // a transfer display that shows nothing
    win::VirtualClock clock;
    TransferQueue queue(requests, display, clock);
    const uint32_t pending = uint32_t(state.range(0));
    uint8_t word[4] = {0, 0x80, 0, 0};
    for (uint32_t i = 0; i < pending; ++i)
        queue.QueueDspWrite(uint8_t(i % 4), uint16_t(1 + i % 4000), word, 4, 0);
    uint16_t address = 1;
    for (auto _ : state) {
        QueueResult result = queue.QueueDspWrite(0, address, word, 4, 0);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        queue.RunTransferPass(); // live writes are off: the worker drops the oldest
        address = uint16_t(address % 4000 + 1);
        state.ResumeTiming();
    }
    state.counters["pending"] = double(pending);
}
BENCHMARK(BM_QueueDspWrite)->Arg(0)->Arg(100)->Arg(1000)->Arg(32766)->Unit(benchmark::kMicrosecond);

// What the program's start pays for the ring, and what one queued entry then
// costs the first time its slot is reached.
void BM_RingConstruction(benchmark::State& state)
{
    for (auto _ : state) {
        devicelink::TransferRing ring;
        benchmark::DoNotOptimize(ring.EntryAtWriteIndex().length);
    }
}
BENCHMARK(BM_RingConstruction)->Unit(benchmark::kMicrosecond);

// A burst of DSP writes (a whole filter set: 300 writes of five coefficient
// words each, all different parameters) sent by the worker through the real
// device link to the in-process simulator at 230400 baud.
//
// Link efficiency = the line's own time for the burst's bytes (requests and
// answers, 10 bits a byte at 230400 baud) / the time the burst takes in the
// simulator's virtual time (from the worker taking the first entry to the
// read index passing the last). What is lost is the processor's reply time,
// the 1 ms granularity of the answer polls and the idle line while one side
// waits for the other. The benchmark's own time is the wall time.
void BM_BurstThroughSimulator(benchmark::State& state)
{
    constexpr int kWrites = 300;
    constexpr int kBytes = 20;
    constexpr uint32_t kBaud = 230400;
    win::VirtualClock clock;
    sim::InProcessBackend backend(clock, testsupport::ProcessorAtFastRate(sim::CrystalVariant::Fast230400));
    d2xx::ScopedPortBackend installed(backend);
    DeviceLink link(clock);
    if (!testsupport::OpenLinkOnDeviceZero(link)) {
        state.SkipWithError("device 0 did not open");
        return;
    }
    link.RaiseCrystalVariantCounter(); // odd: the PC side goes to 230400
    link.SetFastBaudrate();
    link.SetPcMode(1);
    LinkTransferRequests requests(link);
    NullConnectUi display; // a transfer display that shows nothing
    TransferQueue queue(requests, display, clock);
    queue.SetLiveDspWrites(true);

    uint64_t virtualMicros = 0;
    uint64_t lineBytes = 0;
    uint8_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++value;
        for (int i = 0; i < kWrites; ++i) {
            uint8_t coefficients[kBytes];
            for (int b = 0; b < kBytes; ++b)
                coefficients[b] = uint8_t(value + i + b);
            queue.QueueDspWrite(uint8_t(i % 2), uint16_t(0x100 + 5 * i), coefficients, kBytes, 0);
        }
        const uint64_t start = clock.NowMicros();
        state.ResumeTiming();
        while (queue.FillLevel() != 0)
            queue.RunTransferPass();
        virtualMicros += clock.NowMicros() - start;
        // Request: 5 header/sum bytes + opcode, chip, 1, address (2) + data; answer: 10 bytes.
        lineBytes += uint64_t(kWrites) * ((5 + 5 + kBytes) + 10);
    }
    const double lineMicros = double(lineBytes) * 10.0 * 1e6 / kBaud;
    const double bursts = double(state.iterations());
    state.counters["virtual_ms_per_burst"] = double(virtualMicros) / 1000.0 / bursts;
    state.counters["line_ms_per_burst"] = lineMicros / 1000.0 / bursts;
    state.counters["link_efficiency"] = lineMicros / double(virtualMicros);
    state.counters["violations"] = double(backend.Model().ViolationCount());
}
BENCHMARK(BM_BurstThroughSimulator)->Unit(benchmark::kMillisecond);

} // namespace
