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

#include "devicelink/flows/BankHeader.h"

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

// The first write of a bank makes its header fresh, without the signature of the program
// it held before. Not kept, the old signature would stand over the new bytes: the download
// stops before it writes over the bank, which still holds the program it was signed for
// (here a later write of the bank's data is not kept either, as a worn EEPROM would).
TEST_P(UnstoredWriteDownloadTable, AHeaderThatStaysSignedIsFoundBeforeItsBankIsWrittenOver)
{
    const DownloadScenario& scenario = GetParam();
    const DownloadBaseline& baseline = BaselineOf(scenario);
    TemporaryFolder folder{"unstored-header-write"};
    WriteDownloadFiles(NewProgramFiles(scenario), folder.Path());
    int headers = 0;
    for (size_t place = 0; place < baseline.requests.size(); ++place) {
        const DownloadRequest& write = baseline.requests[place];
        if (!IsDownloadWrite(write) || !CanBeReadBack(write) || EepromWrittenBy(write) != sim::Eeprom::Program1 ||
            write.count != devicelink::BankHeader::kSize || write.address % devicelink::BankHeader::kSize != 0)
            continue;
        // And a write of the bank's data not kept either, so that the bank holds neither
        // program when the download stops.
        size_t data = place + 1;
        while (data < baseline.requests.size() &&
               !(IsDownloadWrite(baseline.requests[data]) && CanBeReadBack(baseline.requests[data]) &&
                 EepromWrittenBy(baseline.requests[data]) == sim::Eeprom::Program1 &&
                 baseline.requests[data].address >= 2 * devicelink::BankHeader::kSize))
            ++data;
        if (data == baseline.requests.size())
            continue;
        ++headers;
        const std::vector<sim::FaultRule> plan = {
            RuleForRequest(baseline.requests, place, sim::FaultAction::RefuseWrite),
            RuleForRequest(baseline.requests, data, sim::FaultAction::RefuseWrite)};
        SCOPED_TRACE("request " + std::to_string(place) + " (" + DescribeRequest(write) + "): " + DescribePlan(plan));
        const DownloadRunResult run = RunDownloadInProcess(scenario, baseline.before, plan, folder.Path());
        ASSERT_EQ(run.boxes.size(), 1u) << "one message at the end";
        EXPECT_TRUE(run.failedBox) << run.boxes[0];
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(CheckDownloadOutcome(false, scenario.twoFiles, baseline.before, baseline.clean, run.memories), "");
    }
    if (headers == 0)
        GTEST_SKIP() << "no bank header in the first program EEPROM";
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, UnstoredWriteDownloadTable, ::testing::ValuesIn(AllDownloadScenarios()),
                         [](const auto& testCase) { return testCase.param.Name(); });

} // namespace
