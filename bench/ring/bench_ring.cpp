// The cost of queueing: one DSP write copies its bytes and scans every pending
// entry once for superseding, so it grows with the number of entries pending.
#include "devicelink/TransferQueue.h"

#include <benchmark/benchmark.h>

using namespace devicelink;

namespace {

class NoRequests final : public TransferRequests {
public:
    bool IsOfflineMode() const override { return false; }
    bool WriteDspParameter(uint8_t, uint16_t, const uint8_t*, int) override { return true; }
    bool ReadDspParameter(uint8_t, uint16_t, uint8_t*, int) override { return true; }
    bool WriteEeprom(int, uint16_t, const uint8_t*, int) override { return true; }
    uint16_t EepromBankBase(int) const override { return 0; }
};

class NoDisplay final : public TransferDisplay {
public:
    void ShowTransferWindow() override {}
    void SetTransferBarMaximum(int) override {}
    void SetTransferBarPosition(int) override {}
    void RemoveBorderIcons() override {}
    void HideTransferWindow() override {}
    void ShowMessage(std::string_view, std::string_view) override {}
    void ShowSystemMessage(std::string_view, std::string_view) override {}
    void ProcessPendingMessages() override {}
    void PostToGuiThread(std::function<void()>) override {}
};

// One QueueDspWrite of a 4-byte word with `pending` entries already in the
// ring (range(0)); 32766 pending makes it the write that fills the ring to
// its 32767 entries. Each iteration then frees one slot (not timed) so that
// the fill level stays the same.
void BM_QueueDspWrite(benchmark::State& state)
{
    NoRequests requests;
    NoDisplay display;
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

} // namespace
