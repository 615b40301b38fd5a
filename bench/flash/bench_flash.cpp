// The flashing's own cost for a full 14 KiB Intel-HEX file: reading and checking
// it and gathering its blocks, and the whole FlashHexFile against the in-process
// simulator on a virtual clock (CPU only: the 2 s erase pause and the line time
// pass on the virtual clock).
#include "devicelink/flows/ControllerFlashing.h"
#include "devicelink/flows/FlashBlocks.h"
#include "devicelink/flows/IntelHexFile.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/FileContents.h"
#include "support/TemporaryFolder.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Builds the text one 16-byte data record at a time, from address 0 to the application limit
// without gaps, then adds the end-of-file record. The bytes follow a fixed formula, so each run
// works on the same file.
std::string FullFlashFile()
{
    std::string text;
    char line[64];
    for (unsigned address = 0; address < devicelink::kFlashApplicationLimit; address += 16) {
        // The checksum also covers the length and both address bytes; the record type is 00 and
        // adds nothing to the sum.
        unsigned sum = 16 + (address >> 8) + (address & 0xFF);
        std::string data;
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned byte = (address * 7 + i * 13) & 0xFF;
            std::snprintf(line, sizeof line, "%02X", byte);
            data += line;
            sum += byte;
        }
        // The checksum is the two's complement of the sum's low byte: at address 0 the sum is 16 +
        // 1560 = 0x628, so the record ends in D8. The outer mask turns 0x100 into 00 when that
        // byte is zero; without it three digits would be printed.
        std::snprintf(line, sizeof line, ":10%04X00%s%02X\r\n", address, data.c_str(), (0x100 - (sum & 0xFF)) & 0xFF);
        text += line;
    }
    return text + ":00000001FF\r\n";
}

void BM_ReadAndGatherBlocks14KiB(benchmark::State& state)
{
    const std::string text = FullFlashFile();
    for (auto _ : state) {
        const auto check = devicelink::ReadIntelHex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        devicelink::FlashBlockBuffer buffer;
        std::vector<devicelink::FlashBlock> blocks;
        for (const auto& record : check.records)
            buffer.Add(record.address, record.data, blocks);
        benchmark::DoNotOptimize(blocks.data());
    }
    // Counts characters of hex text, not flash bytes: a record spends 45 characters, line end
    // included, on 16 data bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadAndGatherBlocks14KiB);

void BM_FlashHexFileIntoSimulator14KiB(benchmark::State& state)
{
    const testsupport::TemporaryFolder dir("bench-flash");
    const std::string text = FullFlashFile();
    testsupport::WriteFileBytes(dir.Path() / "full.hex", std::vector<uint8_t>(text.begin(), text.end()));
    for (auto _ : state) {
        // Clock, simulator and link are new in each pass, so no flash starts from the state the
        // last one left; their set-up and the link's opening are therefore timed too.
        win::VirtualClock clock;
        sim::InProcessBackend backend(clock, testsupport::ProcessorAt19200());
        d2xx::ScopedPortBackend installed(backend);
        devicelink::DeviceLink link(clock);
        if (!testsupport::OpenLinkOnDeviceZero(link)) {
            state.SkipWithError("device 0 did not open");
            return;
        }
        devicelink::ControllerFlashing flashing(link, devicelink::kDefaultBootloaderKey);
        if (flashing.FlashHexFile(dir.Path() / "full.hex").outcome != devicelink::FlashOutcome::Flashed) {
            state.SkipWithError("not flashed");
            return;
        }
        state.counters["virtual_s"] = double(clock.NowMicros()) / 1e6;
    }
}
BENCHMARK(BM_FlashHexFileIntoSimulator14KiB)->Unit(benchmark::kMillisecond);

} // namespace
