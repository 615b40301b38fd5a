// The failure table of the program download through procsim on a pseudo-terminal,
// in real time, for both programs as they ship (tonedesk-autotest and
// vq-file-update-autotest through the scripts behind `make run` and `make
// run-updater`): at each step of a one-file and a two-file download a late answer
// followed by a lost request (lost once at even steps, for good at odd ones). Real
// time on a loaded machine may add retries of its own, so each row is judged by
// what it must never break: finished means every byte of procsim's EEPROMs is as
// the download without faults leaves it, with exit status 0; failed means the
// failure box, a non-zero exit status and no bank signed over another program.
#include "support/FileContents.h"
#include "support/ShellQuoted.h"
#include "support/TemporaryFolder.h"
#include "support/download/DownloadRuns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

struct ProcsimRun {
    int exitStatus = -1;
    std::string output;
    std::string processor;
    bool finished = false;
    bool failedBox = false;
    EepromImages memories;
};

ProcsimRun RunOnProcsim(const DownloadScenario& scenario, const EepromImages& before,
                        const std::vector<sim::FaultRule>& plan, const fs::path& run)
{
    fs::create_directories(run / "memories");
    before.SaveTo(run / "memories");
    WriteDownloadFiles(NewProgramFiles(scenario), run);
    std::string faults;
    for (const std::string& option : ProcsimFaultOptions(plan)) {
        faults.push_back(' ');
        faults.append(ShellQuoted(option));
    }
    const bool updater = scenario.program == DownloadProgram::Updater;
    const std::string script = updater ? "start-updater-with-procsim" : "start-tonedesk-with-procsim";
    std::string command = std::string(updater ? "UPDATER_RUN_DIR=" : "TONEDESK_RUN_DIR=") + ShellQuoted(run.string()) +
                          (updater ? " UPDATER_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/vq-file-update-autotest'"
                                   : " TONEDESK_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/tonedesk-autotest'") +
                          " QT_QPA_PLATFORM=offscreen timeout 150 '" VELTRONA_SOURCE_DIR "/scripts/" + script + "' '" +
                          VELTRONA_BINARY_DIR "' --memories " + ShellQuoted((run / "memories").string()) + faults;
    if (updater) {
        const std::string chosen = (run / NewProgramFiles(scenario).mainName).string();
        command += " --states 0 -- --autotest-update " + std::string(scenario.fileKind == 0 ? "VQ1" : "VQ2") + " " +
                   ShellQuoted(chosen);
    } else {
        // A firmware without a description on the PC: the DSP tool offers the download.
        command += " --firmware-id Z9000000 -- --autotest-download";
    }
    command += " >" + ShellQuoted((run / "program.out").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ProcsimRun result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadFileText(run / "program.out");
    result.processor = ReadFileText(run / "procsim.out");
    result.finished = result.output.find("box 'Info':  Programming finished. Closing software ") != std::string::npos;
    result.failedBox = result.output.find("box 'Error':  Programming failed") != std::string::npos;
    result.memories = EepromImages::FromFolder(run / "memories");
    return result;
}

class ProcsimDownloadFailureTable : public ::testing::TestWithParam<DownloadScenario> {};

TEST_P(ProcsimDownloadFailureTable, ALateAnswerThenALostRequestAtEachStep)
{
    const DownloadScenario& scenario = GetParam();
    const DownloadBaseline& baseline = BaselineOf(scenario);
    const bool updater = scenario.program == DownloadProgram::Updater;
    for (size_t step = 0; step + 1 < baseline.requests.size(); ++step) {
        const uint32_t lostCopies = step % 2 == 0 ? 1 : 0;
        const std::vector<sim::FaultRule> plan =
            LateThenLost(baseline.requests, step, AnswerWaitMs(baseline.requests[step], updater), lostCopies);
        SCOPED_TRACE("step " + std::to_string(step) + ": " + DescribePlan(plan));
        const TemporaryFolder folder("procsim-download-" + scenario.Name());
        const ProcsimRun run = RunOnProcsim(scenario, baseline.before, plan, folder.Path());
        ASSERT_NE(run.finished, run.failedBox) << "one of the two messages\n" << run.output << run.processor;
        EXPECT_EQ(run.exitStatus, run.finished ? 0 : 1) << run.output;
        EXPECT_EQ(CheckDownloadOutcome(run.finished, scenario.twoFiles, baseline.before, baseline.clean,
                                       run.memories),
                  "")
            << run.output;
        EXPECT_EQ(run.processor.find("violation"), std::string::npos) << run.processor;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProcsimDownloadFailureTable,
                         ::testing::Values(DownloadScenario{DownloadProgram::DspTool, false, 0},
                                           DownloadScenario{DownloadProgram::DspTool, true, 0},
                                           DownloadScenario{DownloadProgram::Updater, false, 0},
                                           DownloadScenario{DownloadProgram::Updater, true, 0},
                                           DownloadScenario{DownloadProgram::Updater, true, 1}),
                         [](const auto& testCase) { return testCase.param.Name(); });

} // namespace
