// The failure table of the program download, in-process, in both programs: at each
// step of a one-file and a two-file download a late answer (answered after its wait,
// so the request goes out again) followed by a lost request, lost once or for good.
// A download that says it finished leaves every byte of every EEPROM as the same
// download without faults does; one that says it failed leaves no bank signed that
// does not hold its own download, and ends with a failure status.
#include "support/TemporaryFolder.h"
#include "support/download/DownloadRuns.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace testsupport;

namespace {

std::string Steps(const std::vector<DownloadRequest>& requests)
{
    std::string text;
    char step[48];
    for (const DownloadRequest& r : requests) {
        std::snprintf(step, sizeof step, "\n  op %u @0x%04X n %u", unsigned(r.opcode), unsigned(r.address),
                      unsigned(r.count));
        text += step;
    }
    return text;
}

class DownloadFailureTable : public ::testing::TestWithParam<DownloadScenario> {};

TEST_P(DownloadFailureTable, ALateAnswerThenALostRequestAtEachStep)
{
    const DownloadScenario& scenario = GetParam();
    const DownloadBaseline& baseline = BaselineOf(scenario);
    ASSERT_GT(baseline.requests.size(), 8u) << Steps(baseline.requests);
    TemporaryFolder folder{"download-failure-table"};
    WriteDownloadFiles(NewProgramFiles(scenario), folder.Path());
    const bool updater = scenario.program == DownloadProgram::Updater;

    for (size_t step = 0; step + 1 < baseline.requests.size(); ++step) {
        for (uint32_t lostCopies : {1u, 0u}) {
            const std::vector<sim::FaultRule> plan = LateThenLost(
                baseline.requests, step, AnswerWaitMs(baseline.requests[step], updater), lostCopies);
            SCOPED_TRACE("step " + std::to_string(step) + ": " + DescribePlan(plan));
            const DownloadRunResult run = RunDownloadInProcess(scenario, baseline.before, plan, folder.Path());
            ASSERT_EQ(run.boxes.size(), 1u) << "one message at the end";
            EXPECT_EQ(run.finished, lostCopies == 1)
                << run.boxes[0] << (lostCopies == 1 ? " (a request lost once is sent again)" : " (lost for good)");
            EXPECT_EQ(run.failedBox, !run.finished) << run.boxes[0];
            EXPECT_EQ(run.exitStatus, run.finished ? 0 : 1);
            EXPECT_EQ(CheckDownloadOutcome(run.finished, scenario.twoFiles, baseline.before, baseline.clean,
                                           run.memories),
                      "");
            EXPECT_EQ(run.request13, 1u);
            EXPECT_EQ(run.violations, 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, DownloadFailureTable, ::testing::ValuesIn(AllDownloadScenarios()),
                         [](const auto& testCase) { return testCase.param.Name(); });

// A good two-file download, then another whose companion header write is lost for
// good: neither bank is signed over a pair of the new main program and the old companion.
TEST(DownloadFailureTable, ALostCompanionHeaderLeavesNoMixedPairSigned)
{
    for (const DownloadScenario& scenario : AllDownloadScenarios()) {
        if (!scenario.twoFiles)
            continue;
        SCOPED_TRACE(scenario.Name());
        const DownloadBaseline& baseline = BaselineOf(scenario);
        TemporaryFolder folder{"download-companion-header"};
        WriteDownloadFiles(NewProgramFiles(scenario), folder.Path());
        size_t companionHeader = 0;
        for (size_t i = 0; i < baseline.requests.size(); ++i)
            if (baseline.requests[i].address == 120 && baseline.requests[i].count == 120)
                companionHeader = i;
        ASSERT_NE(companionHeader, 0u) << Steps(baseline.requests);
        const std::vector<sim::FaultRule> plan = {
            RuleForRequest(baseline.requests, companionHeader, sim::FaultAction::LoseRequest, 0, 0)};
        const DownloadRunResult run = RunDownloadInProcess(scenario, baseline.before, plan, folder.Path());
        EXPECT_FALSE(run.finished);
        EXPECT_TRUE(run.failedBox);
        EXPECT_EQ(CheckDownloadOutcome(false, true, baseline.before, baseline.clean, run.memories), "");
        const std::vector<uint8_t>& eeprom =
            run.memories.Of(scenario.fileKind == 0 ? sim::Eeprom::Program1 : sim::Eeprom::Program2);
        for (int header : {0, 1})
            EXPECT_FALSE(eeprom[header * 120 + 12] == 'B' && eeprom[header * 120 + 13] == '$')
                << "header " << header << " signed after a failed two-file download";
    }
}

} // namespace
