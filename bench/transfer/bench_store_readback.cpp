// What Store's read-back costs: the setting image (2954 bytes from 0xF100) and its
// sum written by the transfer worker through the in-process simulator on a virtual
// clock paced at 230400 baud, once as Store sends it (the image read back before the
// sum is written, the sum read back after it) and once as the same writes alone.
// The difference of the two is the time the read-back adds to a Store. Wall time is
// what a test pays; virtual_ms is the time on the line and in the processor, reads
// the READ EEPROM requests sent.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkTransferRequests.h"
#include "devicelink/core/TransferQueue.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/TemporaryFolder.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr uint8_t kReadEeprom = 4;

class QuietDisplay final : public devicelink::SilentTransferDisplay<> {
public:
    void PostToGuiThread(std::function<void()> task) override { task(); }
};

struct Bench {
    Bench()
        : backend(clock, testsupport::ProcessorAtFastRate(sim::CrystalVariant::Fast230400)), installed(backend),
          link(clock)
    {
        opened = testsupport::OpenLinkOnDeviceZero(link);
        link.RaiseCrystalVariantCounter(); // odd: 230400
        link.SetFastBaudrate();
        link.SetPcMode(1);
        for (size_t i = 0; i < setting.size(); ++i)
            setting[i] = uint8_t(i * 13 + (i >> 7));
        setting[0] = devicelink::kCurrentFormFirstByte;
    }

    // The worker's passes, on this thread, until the ring is empty.
    void Drain()
    {
        while (queue.FillLevel() > 0)
            queue.RunTransferPass();
    }

    testsupport::TemporaryFolder dir{"bench-store"};
    win::VirtualClock clock;
    sim::InProcessBackend backend;
    d2xx::ScopedPortBackend installed;
    devicelink::DeviceLink link;
    devicelink::LinkTransferRequests requests{link};
    QuietDisplay display;
    devicelink::TransferQueue queue{requests, display, clock};
    devicelink::StoredSettingImage image{link, queue, display, dir.Path()};
    std::vector<uint8_t> setting = std::vector<uint8_t>(devicelink::kCurrentFormImageLength);
    bool opened = false;
};

template <class Queue>
void RunStore(benchmark::State& state, Queue queueStore)
{
    Bench bench;
    if (!bench.opened) {
        state.SkipWithError("device 0 did not open");
        return;
    }
    double virtualMicros = 0;
    size_t reads = 0;
    for (auto _ : state) {
        bench.backend.Model().ClearFrameLog();
        bench.queue.BeginStoreReport();
        queueStore(bench);
        const uint64_t start = bench.clock.NowMicros();
        bench.Drain();
        virtualMicros += double(bench.clock.NowMicros() - start);
        reads = bench.backend.Model().FramesWithOpcode(kReadEeprom).size();
        if (bench.queue.FailedEepromWrites() > 0) {
            state.SkipWithError("the store failed");
            return;
        }
    }
    state.counters["virtual_ms"] = virtualMicros / double(state.iterations()) / 1000.0;
    state.counters["reads"] = double(reads);
}

// The image and its sum as Store queues them: read back before and after the sum.
void BM_StoreWithItsReadBack(benchmark::State& state)
{
    RunStore(state, [](Bench& bench) { bench.image.QueueSettingImage(bench.setting.data(), bench.setting.size()); });
}
BENCHMARK(BM_StoreWithItsReadBack)->Unit(benchmark::kMillisecond);

// The same writes, the sum included, as plain EEPROM writes: nothing read back.
void BM_StoreWritesAlone(benchmark::State& state)
{
    RunStore(state, [](Bench& bench) {
        uint16_t address = devicelink::kSettingImageAddress;
        for (size_t offset = 0; offset < bench.setting.size(); offset += devicelink::kSettingImagePiece) {
            const size_t piece = std::min(devicelink::kSettingImagePiece, bench.setting.size() - offset);
            bench.queue.QueueEepromWrite(0, address, bench.setting.data() + offset, int(piece));
            address = uint16_t(address + piece);
        }
        const uint32_t sum = devicelink::SettingImageSum(bench.setting.data(), bench.setting.size());
        const uint8_t sumBytes[4] = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
        bench.queue.QueueEepromWrite(0, address, sumBytes, 4);
    });
}
BENCHMARK(BM_StoreWritesAlone)->Unit(benchmark::kMillisecond);

} // namespace
