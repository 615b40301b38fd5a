// Both programs as they ship (their own main(), no test driver inside), a preloaded
// hand (program_walk) acting for the user; the exit status is the one the README
// gives. Tonedesk against procsim on a pseudo-terminal, through the script behind
// `make run`, on a processor whose firmware has no description, so that it offers
// the program download (WALK=download): 0 after a finished download, 1 after one that
// failed. VQ-File-Update without a device: 2 after "Update VQ1 File" (WALK=update),
// 0 when the window is closed before anything was asked (WALK=close).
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

enum class Program { Tonedesk, Updater };

struct ExitRow {
    const char* name;
    Program program;
    const char* walk;
    bool programFile;  // KV20.VQ1 in Tonedesk's working folder
    const char* fault; // a procsim --fault rule, or nullptr
    const char* box;   // what the walk printed for the box that ends the run, or nullptr
    int exitStatus;
    friend void PrintTo(const ExitRow& row, std::ostream* out) { *out << row.name; }
};

const ExitRow kRows[] = {
    {"TonedeskDownloadFinished", Program::Tonedesk, "download", true, nullptr,
     "walk: box 'Info': Programming finished. Closing software", 0},
    {"TonedeskDownloadFileMissing", Program::Tonedesk, "download", false, nullptr,
     "walk: box 'Error': VQ-Update file: 'KV20.VQ1' not found !", 1},
    {"TonedeskDownloadWritesNeverTaken", Program::Tonedesk, "download", true, "lose-answer:op=5:count=all",
     "walk: box 'Error': ", 1},
    {"UpdaterNoDevice", Program::Updater, "update", false, nullptr, "Can't find DSP-Interface !", 2},
    {"UpdaterClosedBeforeAnything", Program::Updater, "close", false, nullptr, nullptr, 0},
};

class ShippedProgramsExitStatus : public ::testing::TestWithParam<ExitRow> {};

TEST_P(ShippedProgramsExitStatus, SaysHowTheRunEnded)
{
    const ExitRow& row = GetParam();
    const testsupport::TemporaryFolder folder(std::string("shipped-exit-") + row.name);
    const fs::path& run = folder.Path();
    if (row.programFile) {
        std::vector<uint8_t> bytes(200);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(0x30 + i * 5);
        std::ofstream(run / "KV20.VQ1", std::ios::binary) << testsupport::ProgramText(bytes);
    }
    // The walk goes into the script's shell and procsim as well; a sanitized program
    // then finds it loaded before its own runtime.
    std::string command = std::string("QT_QPA_PLATFORM=offscreen WALK=") + row.walk +
                          " LD_PRELOAD='" WALK_LIBRARY "'"
                          " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
    if (row.program == Program::Tonedesk) {
        command = "TONEDESK_RUN_DIR=" + ShellQuoted(run.string()) + " " + command +
                  " timeout 150 '" VELTRONA_SOURCE_DIR "/scripts/start-tonedesk-with-procsim' '" VELTRONA_BINARY_DIR
                  "' --log --firmware-id Z9000000";
        if (row.fault)
            command += std::string(" --fault ") + ShellQuoted(row.fault);
    } else {
        // Device 0 is a path where nothing is.
        command = "cd " + ShellQuoted(run.string()) + " && VELTRONA_DEV0=" + ShellQuoted((run / "none").string()) +
                  " " + command + " timeout 60 '" VELTRONA_BINARY_DIR "/updater/VQ-File-Update'";
    }
    command += " >" + ShellQuoted((run / "program.out").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFileText(run / "program.out");
    const std::string processor = ReadFileText(run / "procsim.out");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    if (row.program == Program::Tonedesk) {
        EXPECT_NE(output.find("walk: update question answered OK"), std::string::npos) << output;
    }
    if (row.box) {
        EXPECT_NE(output.find(row.box), std::string::npos) << output;
    }
    EXPECT_EQ(output.find("walk: unexpected"), std::string::npos) << output;
    EXPECT_EQ(output.find("walk: deadline"), std::string::npos) << output;
    EXPECT_EQ(WEXITSTATUS(status), row.exitStatus) << output << processor;
}

INSTANTIATE_TEST_SUITE_P(Runs, ShippedProgramsExitStatus, ::testing::ValuesIn(kRows),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
