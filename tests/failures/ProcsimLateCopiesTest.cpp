// The failure table of late copies through procsim on a pseudo-terminal, in real
// time: a request answered late on its first copy and later still on its second
// (1, 2, 5 and 20 times its wait), then the next request lost once. The program
// download of both programs as they ship (first and second program EEPROM,
// controller EEPROM), Store of Tonedesk as it ships, and the SD-card export and
// the stored-setting read-back over the link. Real time on a loaded machine may add
// retries of its own, so each row is judged by what it must never break: success
// means every byte checked against procsim's EEPROM (the export's file against a
// text made from the EEPROM); failure means the failure box or message, a non-zero
// exit status where the program ends, and no signature or sum over a mismatch.
#include "support/FileContents.h"
#include "support/ProcsimProcess.h"
#include "support/ProcsimStoreRun.h"
#include "support/SdExportText.h"
#include "support/TemporaryFolder.h"
#include "support/download/LateCopies.h"
#include "support/download/ProcsimDownloadRun.h"
#include "support/link/OpenLink.h"
#include "transfer/TransferBench.h"

#include "devicelink/core/TransferQueue.h"
#include "devicelink/flows/SdCardExport.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "devicelink/session/DeviceLinkSession.h"
#include "simulator/ProgramBanks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kWriteEeprom = 5;
constexpr uint8_t kWriteController = 7;
// The rule texts below name the opcode in decimal, so their op=17 is this 0x11.
constexpr uint8_t kWriteSecondEeprom = 0x11;
constexpr uint8_t kReadEeprom = 4;
// Program EEPROM writes are answered at once: a busy machine must not make the
// processor's own page time longer than the waits.
const std::vector<std::string> kQuickWrites = {"--page-write-time", "0"};

// Builds a plan from rule texts, in the order given. Each text has to be one that ParseFaultRule
// accepts, because its result is dereferenced without a test.
std::vector<sim::FaultRule> Parsed(std::initializer_list<const char*> rules)
{
    std::vector<sim::FaultRule> plan;
    for (const char* rule : rules)
        plan.push_back(*sim::ParseFaultRule(rule));
    return plan;
}

// procsim runs as a process of its own and takes its faults as command-line words, so the rules go
// back to text here, one string per rule in plan order.
std::vector<std::string> RuleTexts(const std::vector<sim::FaultRule>& plan)
{
    std::vector<std::string> texts;
    for (const sim::FaultRule& rule : plan)
        texts.push_back(sim::DescribeFaultRule(rule));
    return texts;
}

// Returns a position instead of the request, because LateCopiesThenLost needs to know what follows
// the target in the list. The strict comparison keeps the first of equals: counts 64, 128, 128
// give index 1. An opcode that does not occur gives nullopt.
std::optional<size_t> LargestOf(const std::vector<DownloadRequest>& requests, uint8_t opcode)
{
    std::optional<size_t> largest;
    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].opcode == opcode && (!largest || requests[i].count > requests[*largest].count))
            largest = i;
    return largest;
}

// --- the program download ---------------------------------------------------------

void ExpectDownloadHolds(const DownloadScenario& scenario, const DownloadBaseline& baseline,
                         const std::vector<sim::FaultRule>& plan)
{
    SCOPED_TRACE(DescribePlan(plan));
    // A new folder for each plan, so that no file of an earlier run can be taken for a result of
    // this one.
    const TemporaryFolder folder("procsim-late-copies-" + scenario.Name());
    const ProcsimDownloadRun run = RunDownloadOnProcsim(scenario, baseline.before, plan, folder.Path(), kQuickWrites);
    // Exactly one of the two flags must be set: a run that ended without a message fails here, and
    // so does one that showed both. After this check run.finished alone tells success from
    // failure. A failure leaves only this function, so the caller goes on with its next plan.
    ASSERT_NE(run.finished, run.failedBox) << "one of the two messages\n" << run.output << run.processor;
    EXPECT_EQ(run.exitStatus, run.finished ? 0 : 1) << run.output;
    // The check returns a description of what is wrong, and an empty string when the memories fit
    // the outcome. Comparing with "" puts that description into the test's output.
    EXPECT_EQ(CheckDownloadOutcome(run.finished, scenario.twoFiles, baseline.before, baseline.clean, run.memories),
              "")
        << run.output;
    EXPECT_EQ(run.processor.find("violation"), std::string::npos) << run.processor;
}

class ProcsimLateCopiesDownload : public ::testing::TestWithParam<DownloadScenario> {};

TEST_P(ProcsimLateCopiesDownload, TwoLateCopiesOfAWriteThenTheNextLost)
{
    const DownloadScenario& scenario = GetParam();
    const DownloadBaseline& baseline = BaselineOf(scenario);
    // The delays are multiples of the wait, so the wait has to come from the profile of the
    // program that runs. With the other profile a row named 2x could be late by a different
    // multiple.
    const devicelink::LinkProfile profile = scenario.program == DownloadProgram::Updater
                                                ? devicelink::LinkProfile::Updater()
                                                : devicelink::LinkProfile::DspTool();
    for (const uint8_t opcode : {kWriteEeprom, kWriteSecondEeprom, kWriteController}) {
        const std::optional<size_t> target = LargestOf(baseline.requests, opcode);
        // A scenario whose download without faults sends no request with this opcode has nothing
        // to delay.
        if (!target)
            continue;
        const uint32_t wait = ExchangeWaitMs(baseline.requests[*target], profile);
        for (const uint32_t multiple : kLateCopyMultiples) {
            SCOPED_TRACE("second copy " + std::to_string(multiple) + "x its wait (" + std::to_string(wait) +
                         " ms) late");
            // Only LostAfter::Next is run here, one real-time download for each opcode and
            // multiple; the in-process table also covers EachFollowing.
            ExpectDownloadHolds(scenario, baseline,
                                LateCopiesThenLost(baseline.requests, *target, wait, multiple, LostAfter::Next));
        }
    }
}

// The generated name becomes part of the test's name, so Name() has to differ between the
// scenarios listed here.
INSTANTIATE_TEST_SUITE_P(BothPrograms, ProcsimLateCopiesDownload,
                         ::testing::Values(DownloadScenario{DownloadProgram::DspTool, true, 0},
                                           DownloadScenario{DownloadProgram::Updater, false, 0},
                                           DownloadScenario{DownloadProgram::Updater, true, 1}),
                         [](const auto& testCase) { return testCase.param.Name(); });

// The updater with VQ2 files in two-file mode: a data write into the second program
// EEPROM answered 20 ms and 35 ms late, a directory entry after it lost once (the
// entry at 0x000E, and the entry just after the late write). That EEPROM has no read
// request, so no read-back sees a write that never happened there.
TEST(ProcsimLateCopiesDownload, ASecondEepromWriteLateTwiceThenADirectoryEntryLost)
{
    const DownloadScenario scenario{DownloadProgram::Updater, true, 1};
    const DownloadBaseline& baseline = BaselineOf(scenario);
    const std::vector<sim::FaultRule> beforeTheEntry = LateBeforeTheFirstDirectoryEntry(baseline.requests);
    // Two delays and one loss make three rules. Stopping here keeps a run with an incomplete plan
    // from passing as if it had tested the lost entry.
    ASSERT_EQ(beforeTheEntry.size(), 3u) << "no directory entry of the second program EEPROM";
    // In the fixed plan from=1 and from=2 pick the first and the second copy of the same write, so
    // the resent request is answered late as well. The second plan takes its addresses from the
    // recorded download.
    for (const std::vector<sim::FaultRule>& plan :
         {Parsed({"delay=20ms:op=17:at=0x170:from=1:count=1", "delay=35ms:op=17:at=0x170:from=2:count=1",
                  "lose-request:op=17:at=0x0E:count=1"}),
          beforeTheEntry})
        ExpectDownloadHolds(scenario, baseline, plan);
}

// --- Store ------------------------------------------------------------------------------

TEST(ProcsimLateCopiesStore, TheFirstImageWriteLateTwiceThenTheNextLost)
{
    // The two requests are written out by hand, not recorded as for the download. Their addresses
    // have to match the pieces Store sends, 128 bytes apart, or the rules would meet no request.
    const DownloadRequest first{kWriteEeprom, devicelink::kSettingImageAddress, 128};
    const DownloadRequest next{kWriteEeprom, uint16_t(devicelink::kSettingImageAddress + 128), 128};
    const uint32_t wait = ExchangeWaitMs(first, devicelink::LinkProfile::DspTool());
    std::vector<std::vector<sim::FaultRule>> plans;
    for (const uint32_t multiple : kLateCopyMultiples)
        plans.push_back(LateCopiesThenLost({first, next}, 0, wait, multiple, LostAfter::Next));
    // This plan has fixed delays that do not follow the computed wait. It delays the write at
    // 0xF100 twice and loses the one at 0xF180, which is 128 bytes further on.
    plans.push_back(Parsed({"delay=80ms:op=5:at=0xF100:from=1:count=1", "delay=150ms:op=5:at=0xF100:from=2:count=1",
                            "lose-request:op=5:at=0xF180:count=1"}));
    for (const std::vector<sim::FaultRule>& plan : plans) {
        SCOPED_TRACE(DescribePlan(plan));
        const TemporaryFolder folder("procsim-late-copies-store");
        const fs::path& run = folder.Path();
        const ProcsimStoreRun store = RunStoreOnProcsim(run, RuleTexts(plan), kQuickWrites);
        ASSERT_TRUE(store.exited) << store.output;
        // Without this line in the output, a program that ended before its Store would show no
        // Error box and be judged as a success below.
        ASSERT_NE(store.output.find("autotest: Store"), std::string::npos) << store.output;
        // The box text is the only sign of a failed Store used here; the exit status must agree
        // with it, and it selects which of the checks below apply.
        const bool errorBox = store.output.find("autotest: box 'Error': " +
                                                std::string(devicelink::kStoreIncompleteText)) != std::string::npos;
        EXPECT_EQ(store.exitStatus, errorBox ? 1 : 0) << store.output;

        sim::ProcessorMemories processor;
        // The EEPROM is judged from the memories saved in the run's folder, not from what the
        // program reports. Load returns an empty string on success.
        ASSERT_EQ(processor.Load(run / "memories"), "");
        const Bytes image = ReadFileBytes(run / "out.tmp");
        // The size is checked first because the stored bytes are read with image.size(): an empty
        // out.tmp would otherwise be compared with zero bytes and match.
        ASSERT_EQ(image.size(), devicelink::kCurrentFormImageLength);
        const uint32_t sum = devicelink::SettingImageSum(image.data(), image.size());
        // The sum is stored high byte first, directly after the image: 0x01020304 gives the bytes
        // 01 02 03 04.
        const Bytes sumBytes = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
        const Bytes stored = processor.ReadEeprom(sim::Eeprom::Program1, devicelink::kSettingImageAddress, image.size());
        const Bytes storedSum =
            processor.ReadEeprom(sim::Eeprom::Program1, uint16_t(devicelink::kSettingImageAddress + image.size()), 4);
        if (!errorBox) {
            EXPECT_EQ(stored, image) << "the Store said nothing over an image that differs from out.tmp";
            EXPECT_EQ(storedSum, sumBytes);
        } else if (stored != image) {
            // Reached only when the Store failed and the image differs. A failed Store whose image
            // did arrive whole has no demand made on its sum.
            EXPECT_NE(storedSum, sumBytes) << "a sum was written over the partial image";
        }
    }
}

// --- the SD-card export and the stored-setting read-back --------------------------

// procsim with a bank of two blocks (pieces at 0x00F7 + 128k) and a stored setting,
// the link to it as after the hand-over.
class ProcsimLateReads : public ::testing::Test {
protected:
    // Called by each test instead of being a SetUp, because the plan has to be on procsim's
    // command line when the process starts. The steps depend on each other: the memories are saved
    // before procsim is told to load them, and the device variable is set before the link is
    // opened.
    void Start(const std::vector<sim::FaultRule>& plan)
    {
        Bytes first(700), second(90);
        // The i >> 8 term keeps the pattern from repeating every 256 bytes: index 0 gives 0 and
        // index 256 gives 1. A piece put at the wrong place in the file therefore shows as a
        // difference.
        for (size_t i = 0; i < first.size(); ++i)
            first[i] = uint8_t(i * 7 + (i >> 8));
        for (size_t i = 0; i < second.size(); ++i)
            second[i] = uint8_t(0xA0 + i * 3);
        sim::ProcessorMemories memories;
        // The first block's 700 bytes end near 245 + 700 = 945, below the second block at 0x0400
        // (1024), so the two do not overlap.
        sim::WriteBank(memories, sim::Eeprom::Program1, 0, '1', {{0x00F5, first}, {0x0400, second}});
        setting.resize(devicelink::kCurrentFormImageLength);
        for (size_t i = 0; i < setting.size(); ++i)
            setting[i] = uint8_t(i * 13 + 1);
        setting[0] = 0x68;
        sim::WriteSettingImage(memories, setting);
        ASSERT_EQ(memories.Save(dir / "memories"), "");
        // The expected text is made from the memories before procsim starts, so it does not depend
        // on anything read over the link.
        expectedText = SdExportTextOf(memories.ReadEeprom(sim::Eeprom::Program1, 0, 0x10000), 0);

        std::vector<std::string> options = {"--start-rate", "250000", "--memories", (dir / "memories").string()};
        // Each rule takes two words, the option and then its text.
        for (const std::string& rule : RuleTexts(plan)) {
            options.push_back("--fault");
            options.push_back(rule);
        }
        procsim.emplace(dir / "dev0", dir / "procsim.out", options);
        ASSERT_TRUE(procsim->Started());
        ASSERT_TRUE(WaitForProcsimLink(dir / "dev0")) << ReadFileText(dir / "procsim.out");
        // The variable belongs to the whole test process, hence the unsetenv in TearDown: a later
        // test must not find the path of a folder that is gone.
        setenv("VELTRONA_DEV0", (dir / "dev0").c_str(), 1);
        ASSERT_TRUE(OpenLinkOnDeviceZero(link));
        link.SetFastBaudrate();
        for (int i = 0; i < 3; ++i)
            link.SetPcMode(1);
        link.SyncLink();
        link.SetAttemptLimit(devicelink::kRunningAttemptLimit);
        // The callback accepts the file without loading it, so the tests judge the bytes of in.tmp
        // themselves.
        image.SetLoadSetting([](const fs::path&) { return true; });
    }
    void TearDown() override { unsetenv("VELTRONA_DEV0"); }

    // The order of these members matters. Each is built from ones above it, and destruction runs
    // the other way: the link goes before procsim, and the folder, which holds procsim's files,
    // goes last.
    TemporaryFolder dir{"procsim-late-reads"};
    Bytes setting;
    std::string expectedText;
    std::optional<ProcsimProcess> procsim;
    win::SystemClock clock;
    devicelink::DeviceLink link{clock};
    devicelink::LinkTransferRequests requests{link};
    transfertest::RecordingDisplay display;
    devicelink::TransferQueue queue{requests, display, clock};
    devicelink::StoredSettingImage image{link, queue, display, dir.Path()};
    devicelink::SdCardExport exporter{link, display, image};
};

// One wait serves all the rows below, since their reads all have the count 137. The profile is
// named directly because no link exists yet when the rows are made.
const uint32_t kReadWait = ExchangeWaitMs({kReadEeprom, 0, 137}, devicelink::LinkProfile::DspTool());

// A row of fault rules and its name.
struct PlanRow {
    // Used as the test's name, so it may hold only letters, digits and underscores and must be
    // unique within its suite.
    std::string name;
    std::vector<sim::FaultRule> plan;
    // GoogleTest finds this function by the argument's type and prints the rules instead of the
    // raw bytes of the row.
    friend void PrintTo(const PlanRow& row, std::ostream* out) { *out << DescribePlan(row.plan); }
};

// One row for each multiple: both copies of the read at late are delayed, then the first copy of
// the read at next is lost. The two should be neighbours in the reading order, as 0x01F7 and
// 0x0277 are, 128 bytes apart.
std::vector<PlanRow> LateReadRows(uint16_t late, uint16_t next, uint8_t lateCount, uint8_t nextCount)
{
    std::vector<PlanRow> rows;
    for (const uint32_t multiple : kLateCopyMultiples)
        rows.push_back({"SecondCopy" + std::to_string(multiple) + "xLateThenTheNextLost",
                        LateCopiesThenLost({{kReadEeprom, late, lateCount}, {kReadEeprom, next, nextCount}}, 0,
                                           kReadWait, multiple, LostAfter::Next)});
    return rows;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one ProcsimLateReads already has.
class ProcsimLateExportReads : public ProcsimLateReads,
                               public ::testing::WithParamInterface<PlanRow> {};

TEST_P(ProcsimLateExportReads, TheFileHoldsTheBankOrIsNotWritten)
{
    SCOPED_TRACE(DescribePlan(GetParam().plan));
    Start(GetParam().plan);
    const fs::path path = dir / "bank.ks1";
    const devicelink::SdExportResult result = exporter.DownloadSettingFile(path, devicelink::SdExportType::Bank0);
    if (result == devicelink::SdExportResult::Exported) {
        EXPECT_EQ(ReadFileText(path), expectedText) << "the file differs from the bank";
    } else {
        // ReadFailed is the only failure accepted, and it must leave no file behind, not even a
        // partial one.
        EXPECT_EQ(result, devicelink::SdExportResult::ReadFailed);
        EXPECT_FALSE(fs::exists(path));
        ASSERT_FALSE(display.messages.empty());
        // rfind with position 0 matches only at the start of the text, so this tests for the
        // prefix.
        EXPECT_EQ(display.messages.back().rfind("Error: ", 0), 0u) << display.messages.back();
    }
}

std::vector<PlanRow> ExportRows()
{
    // 0x01F7 is 0x00F7 + 2 * 128 and 0x0277 the piece after it, so both lie inside the first
    // block, away from its first read.
    std::vector<PlanRow> rows = LateReadRows(0x01F7, 0x0277, 137, 137);
    rows.push_back({"Late350And700msThenTheNextLost",
                    Parsed({"delay=350ms:op=4:at=0x1F7:from=1:count=1", "delay=700ms:op=4:at=0x1F7:from=2:count=1",
                            "lose-request:op=4:at=0x277:count=1"})});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(APieceOfABlock, ProcsimLateExportReads, ::testing::ValuesIn(ExportRows()),
                         [](const auto& testCase) { return testCase.param.name; });

class ProcsimLateReadBackReads : public ProcsimLateReads,
                                 public ::testing::WithParamInterface<PlanRow> {};

TEST_P(ProcsimLateReadBackReads, InTmpIsTheStoredImageOrTheReadBackSaysSo)
{
    SCOPED_TRACE(DescribePlan(GetParam().plan));
    Start(GetParam().plan);
    // Either outcome is accepted, but it has to be consistent: true needs the exact image and no
    // message, false needs exactly the one message.
    if (image.ReadStoredSetting()) {
        EXPECT_EQ(ReadFileBytes(image.InTmpPath()), setting) << "in.tmp differs from the stored image";
        EXPECT_TRUE(display.messages.empty());
    } else {
        EXPECT_EQ(display.messages, std::vector<std::string>{"Info: No data for displaying DSP setting found !"});
    }
}

// The late read is the first piece of the stored image and the lost one is the piece 128 bytes
// after it.
INSTANTIATE_TEST_SUITE_P(TheFirstPiece, ProcsimLateReadBackReads,
                         ::testing::ValuesIn(LateReadRows(devicelink::kSettingImageAddress,
                                                          devicelink::kSettingImageAddress + 128, 137, 137)),
                         [](const auto& testCase) { return testCase.param.name; });

} // namespace
