// The sample program file that tools/programgen writes, downloaded by the
// device link into the simulated processor, leaves what procsim
// --sample-program starts with: the file and the table agree.
#include "ProgramText.h"
#include "TransferBench.h"
#include "devicelink/flows/ProgramDownload.h"
#include "simulator/SampleProgram.h"

#include <fstream>

using namespace transfertest;

namespace {

class SampleProgramTest : public TransferBench {};

TEST_F(SampleProgramTest, ItsDownloadLeavesWhatProcsimStartsWith)
{
    const sim::SampleProgram& sample = sim::TheSampleProgram();
    std::ofstream(dir / sample.fileName, std::ios::binary) << programgen::ProgramText(sample);
    link.SetAttemptLimit(5);
    devicelink::ProgramDownload download{link, display, dir.Path()};
    uint8_t bankCount = 1;
    ASSERT_EQ(download.DownloadProgram(0, sample.fileName, bankCount), 1);
    ASSERT_EQ(display.messages, std::vector<std::string>{"Info:  Programming finished. Closing software "});

    sim::ProcessorMemories expected;
    sim::WriteSampleProgram(expected);
    const auto eeprom1 = [](const sim::ProcessorMemories& m, uint16_t at, size_t n) {
        return m.ReadEeprom(sim::Eeprom::Program1, at, n);
    };
    // Both headers and the data; byte 11 of a header is not the download's to set.
    EXPECT_EQ(eeprom1(Memories(), 0, 11), eeprom1(expected, 0, 11));
    EXPECT_EQ(eeprom1(Memories(), 12, 0x200 - 12), eeprom1(expected, 12, 0x200 - 12));
    EXPECT_EQ(Memories().ReadEeprom(sim::Eeprom::Controller, 0, 16),
              expected.ReadEeprom(sim::Eeprom::Controller, 0, 16));
    // The table's words, for a reader of the README: three blocks from 0x00F0.
    EXPECT_EQ(eeprom1(Memories(), 14, 14),
              (Bytes{0x00, 0xF0, 0x00, 0x10, 0x01, 0x00, 0x00, 0x82, 0x01, 0x82, 0x00, 0x06, 0xFF, 0xFF}));
}

} // namespace
