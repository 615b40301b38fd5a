// The flashing over a pseudo-terminal to procsim, in real time: the flash that
// procsim writes to its dump file at exit holds the image python3-intelhex reads
// from the file that was flashed.
#include "HexText.h"

#include "devicelink/flows/ControllerFlashing.h"
#include "simulator/Bootloader.h"
#include "simulator/ProcsimProcess.h"
#include "support/FileContents.h"
#include "support/TemporaryFolder.h"
#include "support/link/OpenLink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace flashtest;

namespace {

// Flashes the file into the processor that procsim plays on its pseudo-terminal.
devicelink::FlashResult FlashThroughTerminal(const simtest::ProcsimProcess& procsim, const std::filesystem::path& hex)
{
    ::setenv("VELTRONA_DEV0", procsim.TerminalPath().c_str(), 1);
    devicelink::DeviceLink link(win::DefaultClock());
    if (!testsupport::OpenLinkOnDeviceZero(link))
        return {devicelink::FlashOutcome::FileRefused, "device 0 did not open"};
    link.SetPortBaudRate(devicelink::kFlashBaudRate);
    devicelink::ControllerFlashing flashing(link, devicelink::kDefaultBootloaderKey);
    const devicelink::FlashResult result = flashing.FlashHexFile(hex);
    link.ClosePort();
    return result;
}

} // namespace

TEST(FlashOverProcsim, TheDumpedFlashHoldsTheFileImage)
{
    const testsupport::TemporaryFolder dir("flash-procsim");
    const std::filesystem::path hex = dir.Path() / "firmware.hex";
    // Even and odd starts, odd lengths and an odd jump.
    const std::string text = DataRecords(0, Pattern(100, 0x33)) + DataRecords(0x200, Pattern(40, 0x44)) +
                             DataRecords(0x301, Pattern(41, 0x55), 7) + DataRecords(0x403, Pattern(3, 0x66)) + EndRecord();
    testsupport::WriteFileBytes(hex, Bytes(text.begin(), text.end()));
    const std::filesystem::path dump = dir.Path() / "flash.bin";

    simtest::ProcsimProcess procsim({"--quiet", "--flash-dump", dump.string()});
    ASSERT_FALSE(procsim.TerminalPath().empty()) << procsim.FirstLine();
    const devicelink::FlashResult result = FlashThroughTerminal(procsim, hex);
    EXPECT_EQ(result.outcome, devicelink::FlashOutcome::Flashed) << result.message;
    const std::string stats = procsim.Command("stats");
    EXPECT_NE(stats.find("violations 0"), std::string::npos) << procsim.Command("violations");
    EXPECT_EQ(procsim.Quit(), 0);
    const Bytes flash = testsupport::ReadFileBytes(dump);
    ASSERT_EQ(flash.size(), sim::kFlashSize);
    EXPECT_TRUE(flash == ReferenceImage(hex)) << "procsim's flash differs from python3-intelhex's image";
}

// A bootloader that starts but does not answer in time, over the real line: the
// user is told that the device waits in its bootloader, and nothing was erased.
TEST(FlashOverProcsim, ASlowOrSilentBootloaderIsReportedAsWaiting)
{
    for (const char* fault : {"late", "silent"}) {
        SCOPED_TRACE(fault);
        const testsupport::TemporaryFolder dir(std::string("flash-procsim-") + fault);
        const std::filesystem::path hex = dir.Path() / "firmware.hex";
        const std::string text = DataRecords(0, Pattern(64, 0x33)) + EndRecord();
        testsupport::WriteFileBytes(hex, Bytes(text.begin(), text.end()));
        const std::filesystem::path dump = dir.Path() / "flash.bin";

        simtest::ProcsimProcess procsim({"--quiet", "--bootloader-fault", fault, "--flash-dump", dump.string()});
        ASSERT_FALSE(procsim.TerminalPath().empty()) << procsim.FirstLine();
        const devicelink::FlashResult result = FlashThroughTerminal(procsim, hex);
        EXPECT_EQ(result.outcome, devicelink::FlashOutcome::WaitsInBootloader);
        EXPECT_EQ(result.message, devicelink::kFlashWaitsInBootloaderText);
        EXPECT_EQ(procsim.Quit(), 0);
        const Bytes flash = testsupport::ReadFileBytes(dump);
        EXPECT_TRUE(flash == Bytes(flash.size(), 0xFF)) << "nothing was written";
    }
}
