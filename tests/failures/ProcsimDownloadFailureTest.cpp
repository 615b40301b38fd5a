// The failure table of the program download through procsim on a pseudo-terminal,
// in real time, for both programs as they ship (tonedesk-autotest and
// vq-file-update-autotest through the scripts behind `make run` and `make
// run-updater`): at each step of a one-file and a two-file download a late answer
// followed by a lost request (lost once at even steps, for good at odd ones). Real
// time on a loaded machine may add retries of its own, so each row is judged by
// what it must never break: finished means every byte of procsim's EEPROMs is as
// the download without faults leaves it, with exit status 0; failed means the
// failure box, a non-zero exit status and no bank signed over another program.
#include "support/TemporaryFolder.h"
#include "support/download/ProcsimDownloadRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace testsupport;

namespace {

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
        const ProcsimDownloadRun run = RunDownloadOnProcsim(scenario, baseline.before, plan, folder.Path());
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
