// Tonedesk itself against procsim on a pseudo-terminal, in real time, through the
// script behind `make run`: it connects, identifies the processor, hands over, and
// stops cleanly, leaving the processor out of PC mode at 19200 baud. The waits are
// generous: a loaded machine makes the probe miss now and then, and the handshake
// then simply probes again.
#include "support/FileContents.h"
#include "support/Occurrences.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using testsupport::Occurrences;
using testsupport::ReadFileText;

namespace {

struct VariantCase {
    const char* variant;
    const char* closingBaudFrame; // SET BAUDRATE with the variant's 19200 code
    friend void PrintTo(const VariantCase& c, std::ostream* out) { *out << c.variant << " variant"; }
};

class TonedeskOnProcsim : public ::testing::TestWithParam<VariantCase> {};

TEST_P(TonedeskOnProcsim, ConnectsIdentifiesAndStopsCleanly)
{
    const VariantCase& c = GetParam();
    const testsupport::TemporaryFolder folder(std::string("tonedesk-e2e-") + c.variant);
    const fs::path& run = folder.Path();
    const std::string command = std::string("TONEDESK_RUN_DIR='") + run.string() +
                                "' TONEDESK_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/tonedesk-autotest'"
                                " QT_QPA_PLATFORM=offscreen timeout 150 '" VELTRONA_SOURCE_DIR
                                "/scripts/start-tonedesk-with-procsim' '" VELTRONA_BINARY_DIR "' --log --variant " +
                                c.variant + " >'" + (run / "tonedesk.out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFileText(run / "tonedesk.out");
    const std::string processor = ReadFileText(run / "procsim.out");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output << processor;
    EXPECT_NE(output.find("autotest: handed over: device 'KV20     ' firmware file 'KV20.VQ1' description 'A6.ZEL' "
                          "range 499"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("autotest: save question answered No"), std::string::npos) << output;
    EXPECT_NE(output.find("autotest: stopped"), std::string::npos) << output;
    EXPECT_EQ(output.find("unexpected"), std::string::npos) << output;

    // The processor saw the identification and, at the end, PC mode off three times and
    // the code that takes it back to 19200; nothing it should never get.
    EXPECT_GE(Occurrences(processor, "identify: 42 02 FD 01 08 08 -> answered"), 1u) << processor;
    const size_t pcModeOff = processor.rfind("PC mode: 42 03 FC 01 09 00 09");
    const size_t closingBaud = processor.rfind(c.closingBaudFrame);
    EXPECT_EQ(Occurrences(processor, "PC mode: 42 03 FC 01 09 00 09"), 3u) << processor;
    ASSERT_NE(closingBaud, std::string::npos) << processor;
    EXPECT_LT(pcModeOff, closingBaud);
    EXPECT_NE(processor.find("-> answered", closingBaud), std::string::npos) << processor;
    EXPECT_EQ(Occurrences(processor, "violation"), 0u) << processor;
    // procsim ends on a signal, so in a sanitizer build its reports show only in its output.
    EXPECT_EQ(Occurrences(processor, "Sanitizer"), 0u) << processor;
    // The logs were written in the working folder.
    EXPECT_NE(ReadFileText(run / "Debug.txt").find("EEPROMOFFSET"), std::string::npos);
    EXPECT_TRUE(fs::exists(run / "alltrans.txt"));
    // procsim was stopped with Tonedesk: its link is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(run / "procsim-dev0")));
}

INSTANTIATE_TEST_SUITE_P(BothCrystalVariants, TonedeskOnProcsim,
                         ::testing::Values(VariantCase{"250000", "set baud rate: 42 03 FC 01 0A 33 3D"},
                                           VariantCase{"230400", "set baud rate: 42 03 FC 01 0A 2F 39"}),
                         [](const auto& testCase) { return std::string("variant") + testCase.param.variant; });

} // namespace
