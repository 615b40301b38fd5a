// Writes that procsim acknowledges and does not keep, for both programs as they ship,
// through procsim on a pseudo-terminal in real time: at places of a one-file and a
// two-file download, and in Store. Where the link can read the EEPROM back the
// program finds the write missing: the download says it failed (the failure box, a
// non-zero exit status, no bank signed over it), Store shows its Error box, ends
// with a non-zero status and writes no sum. The second program EEPROM has no read
// request: a download finishes over a write there that was not kept, as its rows
// record (the in-process table records it on every run; in real time such a row may
// also fail for reasons of its own, and is then judged as any failed download).
#include "devicelink/core/TransferQueue.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "simulator/ProcessorMemories.h"
#include "support/FileContents.h"
#include "support/ProcsimStoreRun.h"
#include "support/TemporaryFolder.h"
#include "support/download/ProcsimDownloadRun.h"
#include "support/download/UnstoredWrites.h"

#include <gtest/gtest.h>

#include <string>

using namespace testsupport;
using Bytes = std::vector<uint8_t>;

namespace {

class ProcsimUnstoredWriteDownload : public ::testing::TestWithParam<DownloadScenario> {};

TEST_P(ProcsimUnstoredWriteDownload, AWriteNotKeptIsFoundWhereTheLinkCanReadIt)
{
    const DownloadScenario& scenario = GetParam();
    const DownloadBaseline& baseline = BaselineOf(scenario);
    const std::vector<size_t> all = UnstoredWritePlaces(baseline.requests, baseline.before, baseline.clean);
    ASSERT_GE(all.size(), 4u);
    // The middle place, the last, and the first write that cannot be read back.
    std::vector<size_t> places{all[all.size() / 2], all.back()};
    for (size_t place : all) {
        if (!CanBeReadBack(baseline.requests[place])) {
            places.push_back(place);
            break;
        }
    }
    for (size_t place : places) {
        const DownloadRequest& write = baseline.requests[place];
        // Every copy from that request on: in real time a write may go out again, and a
        // copy that is kept would leave nothing to find.
        const std::vector<sim::FaultRule> plan = {
            RuleForRequest(baseline.requests, place, sim::FaultAction::RefuseWrite, 0, 0)};
        SCOPED_TRACE("request " + std::to_string(place) + " (" + DescribeRequest(write) + "): " + DescribePlan(plan));
        const TemporaryFolder folder("procsim-unstored-" + scenario.Name());
        const ProcsimDownloadRun run = RunDownloadOnProcsim(scenario, baseline.before, plan, folder.Path());
        ASSERT_NE(run.finished, run.failedBox) << "one of the two messages\n" << run.output << run.processor;
        EXPECT_EQ(run.exitStatus, run.finished ? 0 : 1) << run.output;
        if (CanBeReadBack(write)) {
            EXPECT_TRUE(run.failedBox) << run.output << run.processor;
        }
        // Real time on a loaded machine may fail a download for reasons of its own (a
        // write not answered within its wait): then it is judged as any failed download.
        if (run.finished || CanBeReadBack(write)) {
            EXPECT_EQ(
                CheckUnstoredWriteOutcome(write, scenario.twoFiles, baseline.before, baseline.clean, run.memories), "")
                << run.output;
        } else {
            EXPECT_EQ(CheckDownloadOutcome(false, scenario.twoFiles, baseline.before, baseline.clean, run.memories),
                      "")
                << run.output;
        }
        EXPECT_EQ(run.processor.find("violation"), std::string::npos) << run.processor;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProcsimUnstoredWriteDownload,
                         ::testing::Values(DownloadScenario{DownloadProgram::DspTool, false, 0},
                                           DownloadScenario{DownloadProgram::DspTool, true, 0},
                                           DownloadScenario{DownloadProgram::Updater, false, 0},
                                           DownloadScenario{DownloadProgram::Updater, true, 1}),
                         [](const auto& testCase) { return testCase.param.Name(); });

TEST(ProcsimUnstoredWriteStore, AWriteNotKeptIsAFailedStoreWithNoSum)
{
    struct Row {
        const char* name;
        const char* fault; // empty: none
    };
    const Row rows[] = {
        {"no fault", ""},
        {"the first image piece not kept", "refuse-write:op=5:at=0xF100"},
        {"the short last image piece not kept", "refuse-write:op=5:at=0xFC80"},
        {"the sum not kept", "refuse-write:op=5:at=0xFC8A"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool fault = *row.fault != '\0';
        const TemporaryFolder folder("procsim-unstored-store");
        const ProcsimStoreRun run = RunStoreOnProcsim(folder.Path(), fault ? std::vector<std::string>{row.fault}
                                                                           : std::vector<std::string>{});
        ASSERT_TRUE(run.exited) << run.output;
        ASSERT_NE(run.output.find("autotest: Store"), std::string::npos) << run.output;
        const std::string errorBox =
            std::string("autotest: box 'Error': ") + std::string(devicelink::kStoreIncompleteText);
        EXPECT_EQ(run.output.find(errorBox) != std::string::npos, fault) << run.output;
        EXPECT_EQ(run.exitStatus, fault ? 1 : 0) << run.output;

        sim::ProcessorMemories processor;
        ASSERT_EQ(processor.Load(folder / "memories"), "");
        const Bytes image = ReadFileBytes(folder / "out.tmp");
        ASSERT_EQ(image.size(), devicelink::kCurrentFormImageLength);
        const uint32_t sum = devicelink::SettingImageSum(image.data(), image.size());
        const Bytes sumBytes = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
        const uint16_t sumAddress = uint16_t(devicelink::kSettingImageAddress + image.size());
        const Bytes stored = processor.ReadEeprom(sim::Eeprom::Program1, sumAddress, 4);
        if (!fault) {
            EXPECT_EQ(processor.ReadEeprom(sim::Eeprom::Program1, devicelink::kSettingImageAddress, image.size()),
                      image);
            EXPECT_EQ(stored, sumBytes);
        } else {
            // A fresh processor's EEPROM reads 0xFF; no sum was kept.
            EXPECT_EQ(stored, Bytes(4, 0xFF)) << "a sum over an image Store did not write";
        }
    }
}

} // namespace
