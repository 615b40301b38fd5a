// Tonedesk as it ships (its own main(), no test driver inside) against procsim on a
// pseudo-terminal, through the script behind `make run`: a processor whose firmware
// has no description, so that Tonedesk offers the program download; a preloaded hand
// (program_walk, WALK=download) answers for the user. The exit status is the one the
// README gives: 0 after a finished download, 1 after one that failed.
#include "support/FileContents.h"
#include "support/ProgramFileText.h"
#include "support/ShellQuoted.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ReadFileText;
using testsupport::ShellQuoted;

namespace {

struct ExitRow {
    const char* name;
    bool programFile;  // KV20.VQ1 in the working folder
    const char* fault; // a procsim --fault rule, or nullptr
    const char* box;   // what the walk printed for the download's box
    int exitStatus;
    friend void PrintTo(const ExitRow& row, std::ostream* out) { *out << row.name; }
};

const ExitRow kRows[] = {
    {"Finished", true, nullptr, "walk: box 'Info': Programming finished. Closing software", 0},
    {"FileMissing", false, nullptr, "walk: box 'Error': VQ-Update file: 'KV20.VQ1' not found !", 1},
    {"WritesNeverTaken", true, "lose-answer:op=5:count=all", "walk: box 'Error': ", 1},
};

class ShippedTonedeskExitStatus : public ::testing::TestWithParam<ExitRow> {};

TEST_P(ShippedTonedeskExitStatus, SaysWhetherTheOfferedDownloadFinished)
{
    const ExitRow& row = GetParam();
    const testsupport::TemporaryFolder folder(std::string("shipped-tonedesk-") + row.name);
    const fs::path& run = folder.Path();
    if (row.programFile) {
        std::vector<uint8_t> bytes(200);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(0x30 + i * 5);
        std::ofstream(run / "KV20.VQ1", std::ios::binary) << testsupport::ProgramText(bytes);
    }
    // The walk goes into the script's shell and procsim as well; a sanitized program
    // then finds it loaded before its own runtime.
    std::string command = "TONEDESK_RUN_DIR=" + ShellQuoted(run.string()) +
                          " QT_QPA_PLATFORM=offscreen WALK=download LD_PRELOAD='" WALK_LIBRARY "'"
                          " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\""
                          " timeout 150 '" VELTRONA_SOURCE_DIR "/scripts/start-tonedesk-with-procsim' '"
                          VELTRONA_BINARY_DIR "' --log --firmware-id Z9000000";
    if (row.fault)
        command += std::string(" --fault ") + ShellQuoted(row.fault);
    command += " >" + ShellQuoted((run / "tonedesk.out").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFileText(run / "tonedesk.out");
    const std::string processor = ReadFileText(run / "procsim.out");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_NE(output.find("walk: update question answered OK"), std::string::npos) << output;
    EXPECT_NE(output.find(row.box), std::string::npos) << output;
    EXPECT_EQ(output.find("walk: unexpected"), std::string::npos) << output;
    EXPECT_EQ(output.find("walk: deadline"), std::string::npos) << output;
    EXPECT_EQ(WEXITSTATUS(status), row.exitStatus) << output << processor;
}

INSTANTIATE_TEST_SUITE_P(Runs, ShippedTonedeskExitStatus, ::testing::ValuesIn(kRows),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
