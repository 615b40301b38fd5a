// Ending with a silent processor, through procsim on a pseudo-terminal, in real time,
// for both programs as they ship (tonedesk-autotest and vq-file-update-autotest
// through the scripts behind `make run` and `make run-updater`, procsim logging every
// frame). Tonedesk: the processor stops answering (procsim's console command "stop")
// once the hand-over's transfer is over, while the level meter reads; the user closes
// a moment or a few seconds later. The updater: the processor stops answering after
// the download (which real time on a loaded machine may fail: then it says so), or
// after the handshake switched PC mode on while the user closes. Each run ends within a bound, shows no failure question once the user has
// closed, tries the closing requests where they can arrive, and ends with the status
// that says how it went.
#include "simulator/ProcessorMemories.h"
#include "support/FileContents.h"
#include "support/Occurrences.h"
#include "support/ProgramFileText.h"
#include "support/ShellQuoted.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testsupport::Occurrences;
using testsupport::ReadFileText;
using testsupport::ShellQuoted;

namespace {

enum class Program { Tonedesk, Updater };

struct SilentRow {
    const char* name;
    Program program;
    std::vector<std::string> faults;   // procsim --fault rules
    bool stopWhenIdle;                 // "stop" on procsim's console once Tonedesk idles
    std::vector<std::string> options;  // the autotest's options
    int exitStatus;                    // (a download: 0 when it finished, 1 when it failed)
    bool download;                     // the updater downloads a file before the silence
    const char* closedAfter;           // the line that tells how long the user's close took, or nullptr
    bool closingRequestsArrive;        // the PC talks at the processor's rate when it closes
    friend void PrintTo(const SilentRow& row, std::ostream* out) { *out << row.name; }
};

// The stop sequence waits 4 s at most for the ring (a silent processor keeps the
// level meter's reads in it that long); the exchange the worker is in and the
// closing requests take about a second more on a loaded machine.
constexpr long kCloseBoundMs = 7500;
constexpr const char* kPcModeOff = "PC mode: 42 03 FC 01 09 00 09";
constexpr const char* kClosingBaud = "set baud rate: 42 03 FC 01 0A 33 3D";
constexpr const char* kProgrammingDone = "programming done: ";
constexpr const char* kFinishedBox = "autotest: box 'Info':  Programming finished. Closing software ";
constexpr const char* kFailedBox = "autotest: box 'Error':  Programming failed: ";

const SilentRow kRows[] = {
    {"TonedeskClosedDuringTheFirstFailingRead", Program::Tonedesk, {}, true,
     {"--autotest-idle-ms=1000", "--autotest-no-to-failures"}, 0, false, "autotest: stopped after ", true},
    {"TonedeskClosedAfterFailuresWereAnswered", Program::Tonedesk, {}, true,
     {"--autotest-idle-ms=3000", "--autotest-no-to-failures"}, 0, false, "autotest: stopped after ", true},
    {"UpdaterSilentAfterTheDownload", Program::Updater, {"stop:op=13"}, false, {}, 0, true, nullptr,
     true},
    // The updater probes on through the rates, so its closing requests may go out at a
    // rate the processor does not listen at: the in-process row looks at them.
    {"UpdaterSilentAfterPcModeOnTheUserCloses", Program::Updater, {"stop:op=8"}, false,
     {"--autotest-deadline-ms=3000"}, 5, false, "autotest: closed after ", false},
};

// The whole milliseconds a line that begins with `prefix` tells; nothing without one.
std::optional<long> MillisecondsAfter(const std::string& output, const std::string& prefix)
{
    const size_t at = output.find(prefix);
    if (at == std::string::npos)
        return std::nullopt;
    return std::strtol(output.c_str() + at + prefix.size(), nullptr, 10);
}

// The time procsim logged for the frame whose line holds `text` (the last such line),
// in ms since it started; -1 when there is none.
double FrameTimeMs(const std::string& processor, const std::string& text)
{
    const size_t at = processor.rfind(text);
    if (at == std::string::npos)
        return -1;
    const size_t lineStart = processor.rfind('\n', at);
    return std::strtod(processor.c_str() + (lineStart == std::string::npos ? 0 : lineStart + 1), nullptr);
}

class ProcsimSilentAtClose : public ::testing::TestWithParam<SilentRow> {};

TEST_P(ProcsimSilentAtClose, EndsInTimeAsksNothingAfterTheCloseAndTriesTheClosingRequests)
{
    const SilentRow& row = GetParam();
    const testsupport::TemporaryFolder folder(std::string("procsim-silent-") + row.name);
    const fs::path& run = folder.Path();
    const bool tonedesk = row.program == Program::Tonedesk;

    // procsim's console: a FIFO this test holds open for writing.
    const fs::path console = run / "procsim-console";
    ASSERT_EQ(::mkfifo(console.c_str(), 0600), 0);
    const int consoleFd = ::open(console.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(consoleFd, 0);

    const std::vector<uint8_t> program = [] {
        std::vector<uint8_t> bytes(300);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(0x21 + i * 13);
        return bytes;
    }();
    std::string command;
    if (tonedesk) {
        command = "TONEDESK_RUN_DIR=" + ShellQuoted(run.string()) +
                  " TONEDESK_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/tonedesk-autotest'"
                  " PROCSIM_INPUT=" + ShellQuoted(console.string()) +
                  " QT_QPA_PLATFORM=offscreen timeout 150 '" VELTRONA_SOURCE_DIR
                  "/scripts/start-tonedesk-with-procsim' '" VELTRONA_BINARY_DIR "' --log";
    } else {
        std::ofstream(run / "x.vq1", std::ios::binary) << testsupport::ProgramText(program);
        command = "UPDATER_RUN_DIR=" + ShellQuoted(run.string()) +
                  " UPDATER_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/vq-file-update-autotest'"
                  " QT_QPA_PLATFORM=offscreen timeout 150 '" VELTRONA_SOURCE_DIR
                  "/scripts/start-updater-with-procsim' '" VELTRONA_BINARY_DIR "' --log";
    }
    for (const std::string& fault : row.faults)
        command += " --fault " + ShellQuoted(fault);
    command += " --";
    if (!tonedesk)
        command += " --autotest-update VQ1 " + ShellQuoted((run / "x.vq1").string());
    for (const std::string& option : row.options)
        command += " " + option;
    const fs::path outputFile = run / "program.out";
    command += " >" + ShellQuoted(outputFile.string()) + " 2>&1";

    int status = -1;
    std::thread runner([&] { status = std::system(command.c_str()); });
    bool stopSent = false;
    if (row.stopWhenIdle) {
        // The hand-over's transfer is over and Tonedesk idles: the processor goes silent.
        const bool idle = testsupport::WaitUntil(
            [&] { return ReadFileText(outputFile).find("autotest: idle\n") != std::string::npos; },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }, std::chrono::seconds(140));
        if (idle)
            stopSent = ::write(consoleFd, "stop\n", 5) == 5;
    }
    runner.join();
    ::close(consoleFd);

    const std::string output = ReadFileText(outputFile);
    const std::string processor = ReadFileText(run / "procsim.out");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    if (row.stopWhenIdle) {
        ASSERT_TRUE(stopSent) << "Tonedesk never idled\n" << output;
    }
    // Real time on a loaded machine may fail the download itself (the updater tries
    // each request once): then it must say so.
    const bool finished = output.find(kFinishedBox) != std::string::npos;
    const bool failed = output.find(kFailedBox) != std::string::npos;
    if (row.download) {
        ASSERT_NE(finished, failed) << "one of the two messages\n" << output;
    }
    EXPECT_EQ(WEXITSTATUS(status), row.download && failed ? 1 : row.exitStatus) << output << processor;
    EXPECT_NE(output.find("autotest: stopped"), std::string::npos) << output;
    EXPECT_EQ(output.find("unexpected"), std::string::npos) << output;
    EXPECT_EQ(Occurrences(output, "autotest: box"), row.download ? 1u : 0u) << output;
    EXPECT_EQ(Occurrences(processor, "violation"), 0u) << processor;

    if (row.closedAfter) {
        const std::optional<long> closeMs = MillisecondsAfter(output, row.closedAfter);
        ASSERT_TRUE(closeMs) << output;
        EXPECT_LT(*closeMs, kCloseBoundMs) << "the close took too long\n" << output;
    }
    if (tonedesk) {
        // The question is never shown once the user has closed.
        const size_t closedAt = output.find("autotest: idle over");
        ASSERT_NE(closedAt, std::string::npos) << output;
        EXPECT_EQ(output.find("communication question", closedAt), std::string::npos) << output;
        // The processor was silent before the close: its answer to "stop" comes before
        // the closing requests, and the level meter's reads went unanswered.
        const size_t silentAt = processor.find("\nok\n");
        ASSERT_NE(silentAt, std::string::npos) << processor;
        EXPECT_NE(processor.find("-> not answering", silentAt), std::string::npos) << processor;
        EXPECT_LT(silentAt, processor.rfind(kPcModeOff)) << "the stop came after the close\n" << processor;
    }
    if (row.closingRequestsArrive) {
        EXPECT_EQ(Occurrences(processor, kPcModeOff), 3u) << processor;
        const size_t closingBaud = processor.rfind(kClosingBaud);
        ASSERT_NE(closingBaud, std::string::npos) << processor;
        EXPECT_LT(processor.rfind(kPcModeOff), closingBaud) << processor;
        EXPECT_EQ(processor.find("-> answered", closingBaud), std::string::npos)
            << "the processor answered after it had gone silent\n" << processor;
    }
    if (row.download) {
        // Silent from request 13 on: the closing requests follow at once; a finished
        // download stands in the EEPROM, signed, a failed one leaves the bank unsigned.
        const double silentMs = FrameTimeMs(processor, kProgrammingDone);
        ASSERT_GE(silentMs, 0) << processor;
        EXPECT_LT(FrameTimeMs(processor, kClosingBaud) - silentMs, double(kCloseBoundMs)) << processor;
        sim::ProcessorMemories memories;
        ASSERT_EQ(memories.Load(run / "memories"), "");
        const std::vector<uint8_t> signature = memories.ReadEeprom(sim::Eeprom::Program1, 12, 2);
        if (finished) {
            EXPECT_EQ(memories.ReadEeprom(sim::Eeprom::Program1, 0x00F0, program.size()), program);
            EXPECT_EQ(signature, (std::vector<uint8_t>{'B', '$'}));
        } else {
            EXPECT_NE(signature, (std::vector<uint8_t>{'B', '$'})) << "a failed download signed its bank";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProcsimSilentAtClose, ::testing::ValuesIn(kRows),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
