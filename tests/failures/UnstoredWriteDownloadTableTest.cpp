// A program download, in-process, in both programs, in which one write is
// acknowledged by the processor and not kept, at several places of a one-file and
// a two-file download. A write to an EEPROM the link can read (the first program
// EEPROM, the controller's) is found by the read-back before the banks are signed:
// the download says it failed, ends with a failure status and leaves no bank signed
// over bytes it does not hold. The second program EEPROM has no read request: a
// write there that is not kept cannot be seen, and the download says it finished
// over it. Those rows record exactly that.
#include "support/TemporaryFolder.h"
#include "support/download/DownloadRuns.h"
#include "support/download/UnstoredWrites.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class UnstoredWriteDownloadTable : public ::testing::TestWithParam<DownloadScenario> {};

TEST_P(UnstoredWriteDownloadTable, AWriteNotKeptIsFoundWhereTheLinkCanReadIt)
{
    const DownloadScenario& scenario = GetParam();
    const DownloadBaseline& baseline = BaselineOf(scenario);
    const std::vector<size_t> places = UnstoredWritePlaces(baseline.requests, baseline.before, baseline.clean);
    ASSERT_GE(places.size(), 4u);
    TemporaryFolder folder{"unstored-write-download"};
    WriteDownloadFiles(NewProgramFiles(scenario), folder.Path());

    for (size_t place : places) {
        const DownloadRequest& write = baseline.requests[place];
        const std::vector<sim::FaultRule> plan = {
            RuleForRequest(baseline.requests, place, sim::FaultAction::RefuseWrite)};
        SCOPED_TRACE("request " + std::to_string(place) + " (" + DescribeRequest(write) + "): " + DescribePlan(plan));
        const DownloadRunResult run = RunDownloadInProcess(scenario, baseline.before, plan, folder.Path());
        ASSERT_EQ(run.boxes.size(), 1u) << "one message at the end";
        // Not seen on the second program EEPROM: the download finishes over it.
        const bool seen = CanBeReadBack(write);
        EXPECT_EQ(run.finished, !seen) << run.boxes[0];
        EXPECT_EQ(run.failedBox, seen) << run.boxes[0];
        EXPECT_EQ(run.exitStatus, seen ? 1 : 0);
        EXPECT_EQ(CheckUnstoredWriteOutcome(write, scenario.twoFiles, baseline.before, baseline.clean, run.memories),
                  "");
        EXPECT_EQ(run.violations, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, UnstoredWriteDownloadTable, ::testing::ValuesIn(AllDownloadScenarios()),
                         [](const auto& testCase) { return testCase.param.Name(); });

} // namespace
