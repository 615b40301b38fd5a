// What one exchange costs the PC beyond the wire: building the request frame,
// checking the answer, and a whole Transact (time-outs, purge, write, poll, read,
// log calls) against a device whose answer is already waiting. The target is that
// this stays far below the 1 ms poll pause, so the poll counts alone set the pace.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkFrame.h"
#include "platform/d2xx/PortBackend.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using devicelink::LinkFrame;

// Answers every request at once with the answer a processor would give a DSP write.
class LoopbackDevice final : public d2xx::PortDevice {
public:
    FT_STATUS ResetDevice() override { return FT_OK; }
    FT_STATUS SetBaudRate(uint32_t) override { return FT_OK; }
    FT_STATUS SetDataCharacteristics(uint8_t, uint8_t, uint8_t) override { return FT_OK; }
    FT_STATUS SetFlowControl(uint16_t, uint8_t, uint8_t) override { return FT_OK; }
    FT_STATUS SetChars(uint8_t, uint8_t, uint8_t, uint8_t) override { return FT_OK; }
    FT_STATUS SetEventNotification(uint32_t, void*) override { return FT_OK; }
    FT_STATUS SetDtr(bool) override { return FT_OK; }
    FT_STATUS SetRts(bool) override { return FT_OK; }
    FT_STATUS SetTimeouts(uint32_t, uint32_t) override { return FT_OK; }
    FT_STATUS Purge(uint32_t) override { return FT_OK; }
    FT_STATUS GetModemStatus(uint32_t* status) override
    {
        *status = FT_MODEM_STATUS_CTS | FT_MODEM_STATUS_DSR;
        return FT_OK;
    }
    FT_STATUS GetStatus(uint32_t* rx, uint32_t* tx, uint32_t* events) override
    {
        *rx = uint32_t(answer_.size());
        *tx = 0;
        *events = 0;
        return FT_OK;
    }
    FT_STATUS Write(const void* buffer, uint32_t count, uint32_t* written) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        answer_ = LinkFrame::Answer({bytes[4], bytes[5], bytes[7], bytes[8], 0});
        *written = count;
        return FT_OK;
    }
    FT_STATUS Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        const uint32_t n = std::min<uint32_t>(count, uint32_t(answer_.size()));
        std::memcpy(buffer, answer_.data(), n);
        answer_.clear();
        *read = n;
        return FT_OK;
    }

private:
    std::vector<uint8_t> answer_;
};

class LoopbackBackend final : public d2xx::PortBackend {
public:
    std::unique_ptr<d2xx::PortDevice> Open(int) override { return std::make_unique<LoopbackDevice>(); }
};

void BM_BuildRequestFrame(benchmark::State& state)
{
    std::vector<uint8_t> payload(size_t(state.range(0)), 0x5A);
    payload[0] = 3;
    uint8_t frame[LinkFrame::kMaxFrame];
    for (auto _ : state) {
        benchmark::DoNotOptimize(LinkFrame::BuildRequest(payload, 1, frame));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BuildRequestFrame)->Arg(9)->Arg(205)->Arg(250);

void BM_CheckAnswer(benchmark::State& state)
{
    const std::vector<uint8_t> answer = LinkFrame::Answer({3, 0, 1, 0x23, 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(LinkFrame::IsValidAnswer(answer, 5, 3));
}
BENCHMARK(BM_CheckAnswer);

// One DSP write of a biquad (20 bytes), answered at once: no poll pause is made.
void BM_DspWriteExchange(benchmark::State& state)
{
    LoopbackBackend backend;
    d2xx::ScopedPortBackend installed(backend);
    win::VirtualClock clock;
    devicelink::DeviceLink link(clock);
    if (!link.Port().OpenDevice("DEV0")) {
        state.SkipWithError("no loopback device");
        return;
    }
    link.SetConnected(true);
    link.SetFastBaudrate();
    const std::vector<uint8_t> words(20, 0x40);
    for (auto _ : state) {
        if (!link.WriteDspParameter(0, 0x0123, words.data(), words.size())) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DspWriteExchange);

} // namespace
