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

using namespace flashtest;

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
    ::setenv("VELTRONA_DEV0", procsim.TerminalPath().c_str(), 1);
    {
        devicelink::DeviceLink link(win::DefaultClock());
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
        link.SetPortBaudRate(devicelink::kFlashBaudRate);
        devicelink::ControllerFlashing flashing(link, devicelink::kDefaultBootloaderKey);
        const devicelink::FlashResult result = flashing.FlashHexFile(hex);
        EXPECT_EQ(result.outcome, devicelink::FlashOutcome::Flashed) << result.message;
        link.ClosePort();
    }
    const std::string stats = procsim.Command("stats");
    EXPECT_NE(stats.find("violations 0"), std::string::npos) << procsim.Command("violations");
    EXPECT_EQ(procsim.Quit(), 0);
    const Bytes flash = testsupport::ReadFileBytes(dump);
    ASSERT_EQ(flash.size(), sim::kFlashSize);
    EXPECT_TRUE(flash == ReferenceImage(hex)) << "procsim's flash differs from python3-intelhex's image";
}
