// The stored-setting read-back at connect (23 + 2 reads) and a whole SD-card
// export of a 32 KiB bank, through the in-process simulator on a virtual clock
// paced at 230400 baud. Wall time is what a test pays; the counters give the
// virtual time the flow took and the line time of all its bytes at 230400 baud.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkTransferRequests.h"
#include "devicelink/flows/SdCardExport.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "devicelink/core/TransferQueue.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "simulator/ProgramBanks.h"
#include "support/TemporaryFolder.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <benchmark/benchmark.h>

namespace {

class QuietDisplay final : public devicelink::SilentTransferDisplay<> {
public:
    // Runs the task at once on the calling thread, so it has finished when this returns and no GUI
    // loop is needed.
    void PostToGuiThread(std::function<void()> task) override { task(); }
};

// Later members are built from earlier ones: queue from requests, display and clock, image from
// queue, exporter from image. Reordering them would pass on objects not yet constructed. dir comes
// first and is therefore destroyed last.
struct Bench {
    Bench()
        : backend(clock, testsupport::ProcessorAtFastRate(sim::CrystalVariant::Fast230400)), installed(backend),
          link(clock)
    {
        opened = testsupport::OpenLinkOnDeviceZero(link);
        link.RaiseCrystalVariantCounter(); // odd: 230400
        link.SetFastBaudrate();
        link.SetPcMode(1);
        // The hook accepts the path without loading anything, so the flows are timed without the
        // cost of applying a setting.
        image.SetLoadSetting([](const std::filesystem::path&) { return true; });
        std::vector<uint8_t> setting(2954, 0x11);
        setting[0] = 0x68;
        // Written straight into the simulator's memories, not through the link, so preparing the
        // data sends no frames.
        sim::WriteSettingImage(backend.Model().Memories(), setting);
        std::vector<sim::BankBlock> blocks;
        // Sixteen blocks of 2048 bytes make the 32 KiB. They start at 240, 2288 and so on up to
        // 30960, each filled with its own index so that the blocks differ.
        for (uint16_t i = 0; i < 16; ++i)
            blocks.push_back({uint16_t(240 + i * 2048), std::vector<uint8_t>(2048, uint8_t(i))});
        sim::WriteBank(backend.Model().Memories(), sim::Eeprom::Program1, 0, '1', blocks);
    }
    // Line time in microseconds of every byte both ways since the frame log was cleared.
    double LineMicros()
    {
        size_t bytes = 0;
        for (const sim::FrameRecord& frame : backend.Model().FrameLog())
            bytes += frame.bytes.size() + frame.answer.size();
        // A byte takes 10 bits on the line, start and stop bit included: 2304 bytes are 23040
        // bits, or 100000 microseconds.
        return double(bytes) * 10.0 * 1e6 / 230400.0;
    }

    testsupport::TemporaryFolder dir{"bench-transfer"};
    win::VirtualClock clock;
    sim::InProcessBackend backend;
    d2xx::ScopedPortBackend installed;
    devicelink::DeviceLink link;
    devicelink::LinkTransferRequests requests{link};
    QuietDisplay display;
    devicelink::TransferQueue queue{requests, display, clock};
    devicelink::StoredSettingImage image{link, queue, display, dir.Path()};
    devicelink::SdCardExport exporter{link, display, image};
    bool opened = false;
};

// Runs flow once per iteration on a single Bench, so state left by one pass is there for the next.
// flow takes a Bench& and returns whether it succeeded; the first false ends the benchmark without
// counters.
template <class Flow>
void RunFlow(benchmark::State& state, Flow flow)
{
    Bench bench;
    if (!bench.opened) {
        state.SkipWithError("device 0 did not open");
        return;
    }
    double virtualMicros = 0, lineMicros = 0;
    for (auto _ : state) {
        // Cleared on each pass because LineMicros sums the whole log; otherwise earlier passes
        // would be counted again.
        bench.backend.Model().ClearFrameLog();
        const uint64_t start = bench.clock.NowMicros();
        if (!flow(bench)) {
            state.SkipWithError("the flow failed");
            return;
        }
        virtualMicros += double(bench.clock.NowMicros() - start);
        lineMicros += bench.LineMicros();
    }
    // Both sums are averaged per iteration and turned into milliseconds: 300000 microseconds over
    // 3 iterations give 100.
    const double n = double(state.iterations());
    state.counters["virtual_ms"] = virtualMicros / n / 1000.0;
    state.counters["line_ms"] = lineMicros / n / 1000.0;
}

void BM_StoredSettingReadBack(benchmark::State& state)
{
    RunFlow(state, [](Bench& bench) { return bench.image.ReadStoredSetting(); });
}
BENCHMARK(BM_StoredSettingReadBack)->Unit(benchmark::kMillisecond);

void BM_SdExportOf32KiBBank(benchmark::State& state)
{
    // Each pass exports to the same path, and a result other than Exported counts as a failed
    // flow.
    RunFlow(state, [](Bench& bench) {
        return bench.exporter.DownloadSettingFile(bench.dir / "bank.ks1", devicelink::SdExportType::Bank0) ==
               devicelink::SdExportResult::Exported;
    });
}
BENCHMARK(BM_SdExportOf32KiBBank)->Unit(benchmark::kMillisecond);

} // namespace
