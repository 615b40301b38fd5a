// What the check of a program download costs: a download of a 16 KiB program (eight
// blocks of 2 KiB) through the in-process simulator on a virtual clock paced at
// 230400 baud, in the DSP tool's and the updater's link settings, and the read-back
// of the same bytes alone, which is the time the check adds before the signature.
// Wall time is what a test pays; virtual_ms is the time the flow takes on the line
// and in the processor, readback_kib what it read back.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/TransferDisplay.h"
#include "devicelink/flows/DownloadReadBack.h"
#include "devicelink/flows/ProgramDownload.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/ProgramFileText.h"
#include "support/TemporaryFolder.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

constexpr size_t kBlocks = 8;
constexpr size_t kBlockBytes = 2048;
constexpr uint16_t kDataStart = 240;
constexpr uint8_t kReadEeprom = 4;

struct Bench {
    explicit Bench(bool updater)
        : backend(clock, testsupport::ProcessorAtFastRate(sim::CrystalVariant::Fast230400)), installed(backend),
          link(clock, updater ? devicelink::LinkProfile::Updater() : devicelink::LinkProfile::DspTool())
    {
        opened = testsupport::OpenLinkOnDeviceZero(link);
        link.RaiseCrystalVariantCounter(); // odd: 230400
        link.SetFastBaudrate();
        link.SetPcMode(1);
        link.SetAttemptLimit(updater ? 1 : 5);
        std::string text;
        for (size_t b = 0; b < kBlocks; ++b) {
            std::vector<uint8_t> block(kBlockBytes);
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = uint8_t(b * 31 + i * 7);
            text += testsupport::ProgramText(block);
        }
        std::ofstream(dir / "P.VQ1", std::ios::binary) << text;
        download.SetDownloadFileName("P.VQ1");
    }

    testsupport::TemporaryFolder dir{"bench-download"};
    win::VirtualClock clock;
    sim::InProcessBackend backend;
    d2xx::ScopedPortBackend installed;
    devicelink::DeviceLink link;
    struct Display final : devicelink::SilentTransferDisplay<> {
        void PostToGuiThread(std::function<void()>) override {}
    } display;
    devicelink::ProgramDownload download{link, display, dir.Path()};
    bool opened = false;
};

void BM_DownloadOf16KiBWithItsCheck(benchmark::State& state)
{
    Bench bench(state.range(0) == 1);
    if (!bench.opened) {
        state.SkipWithError("device 0 did not open");
        return;
    }
    double virtualMicros = 0;
    size_t readBack = 0;
    for (auto _ : state) {
        const uint64_t start = bench.clock.NowMicros();
        if (bench.download.DownloadProgramFile(0, false).result != devicelink::DownloadFileResult::Written) {
            state.SkipWithError("the download failed");
            return;
        }
        virtualMicros += double(bench.clock.NowMicros() - start);
        readBack = 0;
        for (const sim::FrameRecord& frame : bench.backend.Model().FramesWithOpcode(kReadEeprom))
            readBack += frame.bytes[7] - devicelink::kReadSlack;
        bench.backend.Model().ClearFrameLog();
    }
    state.counters["virtual_ms"] = virtualMicros / double(state.iterations()) / 1000.0;
    state.counters["readback_kib"] = double(readBack) / 1024.0;
}
BENCHMARK(BM_DownloadOf16KiBWithItsCheck)->ArgName("updater")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The read-back of the same bytes alone (header, data, spoiled image byte): the
// time the check adds to the download.
void BM_ReadBackOf16KiB(benchmark::State& state)
{
    Bench bench(state.range(0) == 1);
    if (!bench.opened || bench.download.DownloadProgramFile(0, false).result != devicelink::DownloadFileResult::Written) {
        state.SkipWithError("no download to read back");
        return;
    }
    devicelink::WrittenBytes written;
    const auto eeprom = bench.backend.Model().Memories().ReadEeprom(sim::Eeprom::Program1, 0, 0x10000);
    written.Note(devicelink::EepromKind::Program, 0, eeprom.data(), 120);
    written.Note(devicelink::EepromKind::Program, kDataStart, eeprom.data() + kDataStart, kBlocks * kBlockBytes);
    written.Note(devicelink::EepromKind::Program, 0xF100, eeprom.data() + 0xF100, 1);
    double virtualMicros = 0;
    for (auto _ : state) {
        const uint64_t start = bench.clock.NowMicros();
        if (!written.ReadBack(bench.link).empty()) {
            state.SkipWithError("the read-back found a difference");
            return;
        }
        virtualMicros += double(bench.clock.NowMicros() - start);
    }
    state.counters["virtual_ms"] = virtualMicros / double(state.iterations()) / 1000.0;
    state.counters["readback_kib"] = double(written.ReadableCount()) / 1024.0;
}
BENCHMARK(BM_ReadBackOf16KiB)->ArgName("updater")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
