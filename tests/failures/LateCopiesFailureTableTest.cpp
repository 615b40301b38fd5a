// The failure table of late copies, in-process on the virtual clock: a request
// answered late on its first copy and later still on its second (1, 2, 5 and 20
// times its wait), then a lost request: the next one once, or each following one
// once so that the late answer meets a lost copy however late it comes. The program
// download of both programs (first and second program EEPROM, controller EEPROM),
// Store, the SD-card export and the stored-setting read-back. Up to twice its wait
// every run must end as the same run without faults (MustSucceed); later, success
// means every byte checked against the simulated processor's EEPROM, failure the
// failure box or message, a failure status and no signature or sum over a mismatch.
#include "support/FileContents.h"
#include "support/SdExportText.h"
#include "support/TemporaryFolder.h"
#include "support/download/DownloadRuns.h"
#include "support/download/LateCopies.h"
#include "support/tonedesk/ProgramBench.h"
#include "transfer/TransferBench.h"

#include "devicelink/core/TransferQueue.h"
#include "devicelink/flows/SdCardExport.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "devicelink/session/DeviceLinkSession.h"
#include "platform/vcl/Application.h"
#include "simulator/ProgramBanks.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

constexpr uint8_t kWriteEeprom = 5;
constexpr uint8_t kWriteController = 7;
constexpr uint8_t kWriteSecondEeprom = 0x11;
constexpr uint8_t kReadEeprom = 4;
constexpr LostAfter kLostAfter[] = {LostAfter::Next, LostAfter::EachFollowing};

std::string RowName(const DownloadRequest& request, uint32_t multiple, LostAfter lost)
{
    char name[96];
    std::snprintf(name, sizeof name, "op 0x%02X @0x%04X n %u, second copy %ux its wait late, %s",
                  unsigned(request.opcode), unsigned(request.address), unsigned(request.count), unsigned(multiple),
                  LostAfterName(lost).c_str());
    return name;
}

// The first request of the list with this opcode and the most bytes.
std::optional<size_t> LargestOf(const std::vector<DownloadRequest>& requests, uint8_t opcode)
{
    std::optional<size_t> largest;
    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].opcode == opcode && (!largest || requests[i].count > requests[*largest].count))
            largest = i;
    return largest;
}

// --- the program download ---------------------------------------------------------

class LateCopiesDownloadTable : public ::testing::TestWithParam<DownloadScenario> {};

// A write into each EEPROM the download writes: the largest data write of each
// program EEPROM and the largest controller write.
TEST_P(LateCopiesDownloadTable, TwoLateCopiesOfAWriteThenALostRequest)
{
    const DownloadScenario& scenario = GetParam();
    const DownloadBaseline& baseline = BaselineOf(scenario);
    const bool updater = scenario.program == DownloadProgram::Updater;
    const devicelink::LinkProfile profile = updater ? devicelink::LinkProfile::Updater() : devicelink::LinkProfile::DspTool();
    TemporaryFolder folder{"late-copies-download"};
    WriteDownloadFiles(NewProgramFiles(scenario), folder.Path());
    for (const uint8_t opcode : {kWriteEeprom, kWriteSecondEeprom, kWriteController}) {
        const std::optional<size_t> target = LargestOf(baseline.requests, opcode);
        if (!target)
            continue;
        const uint32_t wait = ExchangeWaitMs(baseline.requests[*target], profile);
        for (const uint32_t multiple : kLateCopyMultiples) {
            for (const LostAfter lost : kLostAfter) {
                const std::vector<sim::FaultRule> plan =
                    LateCopiesThenLost(baseline.requests, *target, wait, multiple, lost);
                SCOPED_TRACE(RowName(baseline.requests[*target], multiple, lost) + ": " + DescribePlan(plan));
                const DownloadRunResult run = RunDownloadInProcess(scenario, baseline.before, plan, folder.Path());
                ASSERT_EQ(run.boxes.size(), 1u) << "one message at the end";
                if (MustSucceed(multiple)) {
                    EXPECT_TRUE(run.finished) << run.boxes[0] << " (every lost request is sent again)";
                }
                EXPECT_EQ(run.failedBox, !run.finished) << run.boxes[0];
                EXPECT_EQ(run.exitStatus, run.finished ? 0 : 1);
                EXPECT_EQ(CheckDownloadOutcome(run.finished, scenario.twoFiles, baseline.before, baseline.clean,
                                               run.memories),
                          "");
                if (run.finished) {
                    EXPECT_GE(run.request13, 1u);
                }
                EXPECT_EQ(run.violations, 0u);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, LateCopiesDownloadTable, ::testing::ValuesIn(AllDownloadScenarios()),
                         [](const auto& testCase) { return testCase.param.Name(); });

// The updater with VQ2 files in two-file mode: a data write into the second program
// EEPROM answered 20 ms and 35 ms late, a directory entry after it lost once (the
// entry at 0x000E, and the entry just after the late write). That EEPROM has no read
// request, so no read-back sees a write that never happened there.
TEST(LateCopiesDownloadTable, ASecondEepromWriteLateTwiceThenADirectoryEntryLost)
{
    const DownloadScenario scenario{DownloadProgram::Updater, true, 1};
    const DownloadBaseline& baseline = BaselineOf(scenario);
    TemporaryFolder folder{"late-copies-second-eeprom"};
    WriteDownloadFiles(NewProgramFiles(scenario), folder.Path());
    std::vector<sim::FaultRule> at0x170;
    for (const char* rule : {"delay=20ms:op=17:at=0x170:from=1:count=1", "delay=35ms:op=17:at=0x170:from=2:count=1",
                             "lose-request:op=17:at=0x0E:count=1"})
        at0x170.push_back(*sim::ParseFaultRule(rule));
    const std::vector<sim::FaultRule> beforeTheEntry = LateBeforeTheFirstDirectoryEntry(baseline.requests);
    ASSERT_EQ(beforeTheEntry.size(), 3u) << "no directory entry of the second program EEPROM";
    for (const std::vector<sim::FaultRule>& plan : {at0x170, beforeTheEntry}) {
        SCOPED_TRACE(DescribePlan(plan));
        const DownloadRunResult run = RunDownloadInProcess(scenario, baseline.before, plan, folder.Path());
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_TRUE(run.finished) << run.boxes[0];
        EXPECT_EQ(run.exitStatus, run.finished ? 0 : 1);
        EXPECT_EQ(CheckDownloadOutcome(run.finished, true, baseline.before, baseline.clean, run.memories), "");
    }
}

// --- Store ----------------------------------------------------------------------------

constexpr uint16_t kImage = devicelink::kSettingImageAddress;
constexpr uint16_t kImageWrite = 128;

struct StoreRow {
    std::string name;
    std::vector<sim::FaultRule> faults;
    bool mustSucceed = true;
    friend void PrintTo(const StoreRow& row, std::ostream* out) { *out << DescribePlan(row.faults); }
};

// The first image write late twice, then the next image write or each following one
// (the rest of the image and its sum) lost once.
std::vector<StoreRow> StoreRows()
{
    const size_t length = devicelink::kCurrentFormImageLength;
    std::vector<DownloadRequest> writes;
    for (size_t at = 0; at < length; at += kImageWrite)
        writes.push_back({kWriteEeprom, uint16_t(kImage + at), uint8_t(std::min<size_t>(kImageWrite, length - at))});
    writes.push_back({kWriteEeprom, uint16_t(kImage + length), 4});
    const uint32_t wait = ExchangeWaitMs(writes[0], devicelink::LinkProfile::DspTool());
    std::vector<StoreRow> rows;
    for (const uint32_t multiple : kLateCopyMultiples)
        for (const LostAfter lost : kLostAfter)
            rows.push_back({"SecondCopy" + std::to_string(multiple) + "xLate" + LostAfterName(lost),
                            LateCopiesThenLost(writes, 0, wait, multiple, lost), MustSucceed(multiple)});
    std::vector<sim::FaultRule> seen;
    for (const char* rule : {"delay=80ms:op=5:at=0xF100:from=1:count=1", "delay=150ms:op=5:at=0xF100:from=2:count=1",
                             "lose-request:op=5:at=0xF180:count=1"})
        seen.push_back(*sim::ParseFaultRule(rule));
    rows.push_back({"Late80And150msThenTheNextLost", seen, true});
    return rows;
}

// The boxes of a Store that may fail: "Communication Problems !" answered No, the
// Error box of a failed Store answered OK; any other box fails the test.
class StoreBoxes final : public vcl::DialogProvider {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        boxes.push_back(caption + ": " + text);
        if (text == QString::fromLatin1(devicelink::kCommunicationProblemsText.data(),
                                        qsizetype(devicelink::kCommunicationProblemsText.size()))) {
            ++questions;
            return vcl::IDNO;
        }
        if (text == QString::fromLatin1(devicelink::kStoreIncompleteText.data(),
                                        qsizetype(devicelink::kStoreIncompleteText.size()))) {
            ++storeFailed;
            return vcl::IDOK;
        }
        ADD_FAILURE() << "unexpected box " << (caption + ": " + text).toStdString();
        return vcl::testing::CautiousAnswer(flags);
    }
    bool ExecuteFileDialog(vcl::FileDialogRequest&) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return false;
    }
    QStringList boxes;
    int questions = 0;
    int storeFailed = 0;
};

class LateCopiesStoreTable : public ProgramBench, public ::testing::WithParamInterface<StoreRow> {
protected:
    LateCopiesStoreTable() : ProgramBench("late-copies-store") {}
    using Bytes = std::vector<uint8_t>;
    Bytes Eeprom(uint16_t address, size_t n)
    {
        return Processor().Memories().ReadEeprom(sim::Eeprom::Program1, address, n);
    }
    void WaitUntilTheStoreIsOver()
    {
        devicelink::TransferQueue& transfer = program->Session().Transfer();
        const auto over = [&] {
            const devicelink::DeviceLink& link = program->Session().Link();
            return transfer.FillLevel() == 0 && !link.IsBusy(devicelink::BusyFlag::EepromWrite) &&
                   !transfer.TransferPending() && !program->ConnectWindow().ProgressBar1->Visible();
        };
        EXPECT_TRUE(WaitUntil(over, [] { vcl::Application().ProcessMessages(); }, std::chrono::seconds(120)))
            << "the Store did not end";
    }
};

// A Store that says nothing leaves the image of out.tmp and its sum; one that fails
// says so in its Error box and leaves no sum over an image that differs.
TEST_P(LateCopiesStoreTable, TheStoreLeavesItsImageAndSumOrSaysItFailed)
{
    const StoreRow& row = GetParam();
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    program->Model().SetDelay(55, 1);
    program->Model().SetChannelGainLinked(-7);
    WaitUntilTheTransferIsOver();
    // Bytes no setting holds where the image goes, so that a write that never
    // happened shows.
    Processor().Memories().WriteEeprom(sim::Eeprom::Program1, kImage, Bytes(0x10000 - kImage, 0xA5));
    SCOPED_TRACE(DescribePlan(row.faults));
    for (const sim::FaultRule& rule : row.faults)
        Processor().Faults().Add(rule);
    StoreBoxes boxes;
    vcl::Application().SetDialogProvider(&boxes);
    program->MainPanel().StoreSettingToDevice();
    WaitUntilTheStoreIsOver();
    Advance(50);
    vcl::Application().SetDialogProvider(&dialogs);

    const Bytes image = ReadFileBytes(dir / "out.tmp");
    ASSERT_EQ(image.size(), devicelink::kCurrentFormImageLength);
    const uint32_t sum = devicelink::SettingImageSum(image.data(), image.size());
    const Bytes sumBytes = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
    const Bytes stored = Eeprom(kImage, image.size());
    const Bytes storedSum = Eeprom(uint16_t(kImage + image.size()), 4);
    if (row.mustSucceed) {
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.boxes.join(" / ").toStdString();
    }
    if (boxes.storeFailed == 0) {
        EXPECT_EQ(stored, image) << "the Store said nothing over an image that differs from out.tmp";
        EXPECT_EQ(storedSum, sumBytes);
    } else if (stored != image) {
        EXPECT_NE(storedSum, sumBytes) << "a sum was written over an image that differs from out.tmp";
    }
    EXPECT_LE(boxes.storeFailed, 1);
    EXPECT_FALSE(program->Session().Link().IsOfflineMode());
    EXPECT_EQ(Processor().ViolationCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ImageWrites, LateCopiesStoreTable, ::testing::ValuesIn(StoreRows()),
                         [](const auto& testCase) { return testCase.param.name; });

// --- the SD-card export and the stored-setting read-back --------------------------

// The link as after the hand-over (its attempt limit), a bank of two blocks whose
// pieces lie at 0x00F7 + 128k, and a stored setting of the current form.
class LateCopiesReadTable : public transfertest::TransferBench {
protected:
    void SetUp() override
    {
        TransferBench::SetUp();
        link.SetAttemptLimit(devicelink::kRunningAttemptLimit);
        std::vector<uint8_t> first(700), second(90);
        for (size_t i = 0; i < first.size(); ++i)
            first[i] = uint8_t(i * 7 + (i >> 8));
        for (size_t i = 0; i < second.size(); ++i)
            second[i] = uint8_t(0xA0 + i * 3);
        sim::WriteBank(Memories(), sim::Eeprom::Program1, 0, '1', {{0x00F5, first}, {0x0400, second}});
        setting.resize(devicelink::kCurrentFormImageLength);
        for (size_t i = 0; i < setting.size(); ++i)
            setting[i] = uint8_t(i * 13 + 1);
        setting[0] = 0x68;
        sim::WriteSettingImage(Memories(), setting);
        image.SetLoadSetting([](const std::filesystem::path&) { return true; });
    }
    // The reads of a run without faults.
    template <typename Run>
    std::vector<DownloadRequest> ReadsOf(Run run)
    {
        Model().ClearFrameLog();
        run();
        std::vector<DownloadRequest> reads = DownloadRequestsIn(Model().FrameLog());
        Model().ClearFrameLog();
        return reads;
    }
    void Plan(const std::vector<sim::FaultRule>& plan)
    {
        Model().Faults().Clear();
        for (const sim::FaultRule& rule : plan)
            Model().Faults().Add(rule);
    }
    std::string ExpectedText() { return SdExportTextOf(Memories().ReadEeprom(sim::Eeprom::Program1, 0, 0x10000), 0); }

    std::vector<uint8_t> setting;
    devicelink::StoredSettingImage image{link, queue, display, dir.Path()};
    devicelink::SdCardExport exporter{link, display, image};
};

std::optional<size_t> IndexOf(const std::vector<DownloadRequest>& requests, const DownloadRequest& wanted)
{
    const auto found = std::find(requests.begin(), requests.end(), wanted);
    if (found == requests.end())
        return std::nullopt;
    return size_t(found - requests.begin());
}

// A block's first read, a piece in its middle and the second block's first read: the
// file holds every byte of the bank where the format puts it, or is not written.
TEST_F(LateCopiesReadTable, TheSdCardExportWritesTheBankAsItIs)
{
    const std::filesystem::path path = dir / "bank.ks1";
    const std::vector<DownloadRequest> reads =
        ReadsOf([&] { ASSERT_EQ(exporter.DownloadSettingFile(path, devicelink::SdExportType::Bank0),
                                devicelink::SdExportResult::Exported); });
    ASSERT_EQ(testsupport::ReadFileText(path), ExpectedText());
    const uint32_t wait = ExchangeWaitMs({kReadEeprom, 0, 137}, link.Profile());
    const std::string failed =
        "Error:  The DSP did not answer. The SD-card file '" + path.string() + "' was not written ! ";
    for (const DownloadRequest& target :
         {DownloadRequest{kReadEeprom, 0x00F5, 11}, DownloadRequest{kReadEeprom, 0x01F7, 137},
          DownloadRequest{kReadEeprom, 0x0400, 11}}) {
        const std::optional<size_t> index = IndexOf(reads, target);
        ASSERT_TRUE(index) << RowName(target, 0, LostAfter::Next);
        for (const uint32_t multiple : kLateCopyMultiples) {
            for (const LostAfter lost : kLostAfter) {
                const std::vector<sim::FaultRule> plan = LateCopiesThenLost(reads, *index, wait, multiple, lost);
                SCOPED_TRACE(RowName(target, multiple, lost) + ": " + DescribePlan(plan));
                Plan(plan);
                std::filesystem::remove(path);
                display.messages.clear();
                const devicelink::SdExportResult result =
                    exporter.DownloadSettingFile(path, devicelink::SdExportType::Bank0);
                if (MustSucceed(multiple)) {
                    EXPECT_EQ(result, devicelink::SdExportResult::Exported);
                }
                if (result == devicelink::SdExportResult::Exported) {
                    EXPECT_EQ(testsupport::ReadFileText(path), ExpectedText());
                    EXPECT_EQ(display.messages.size(), 1u) << "only the wait notice";
                } else {
                    EXPECT_EQ(result, devicelink::SdExportResult::ReadFailed);
                    EXPECT_FALSE(std::filesystem::exists(path));
                    ASSERT_FALSE(display.messages.empty());
                    EXPECT_EQ(display.messages.back(), failed);
                }
            }
        }
    }
}

// The reads of 0x01F7 answered 350 ms and 700 ms late, the read of 0x0277 lost once.
TEST_F(LateCopiesReadTable, TheSdCardExportUnderLateAnswersSeenOnAShippedProgram)
{
    std::vector<sim::FaultRule> plan;
    for (const char* rule : {"delay=350ms:op=4:at=0x1F7:from=1:count=1", "delay=700ms:op=4:at=0x1F7:from=2:count=1",
                             "lose-request:op=4:at=0x277:count=1"})
        plan.push_back(*sim::ParseFaultRule(rule));
    Plan(plan);
    const std::filesystem::path path = dir / "bank.ks1";
    EXPECT_EQ(exporter.DownloadSettingFile(path, devicelink::SdExportType::Bank0),
              devicelink::SdExportResult::Exported);
    EXPECT_EQ(testsupport::ReadFileText(path), ExpectedText());
}

// The first piece, one in the middle and the stored sum: in.tmp is the stored image,
// or the read-back says there is none.
TEST_F(LateCopiesReadTable, TheReadBackTakesTheStoredImage)
{
    const std::vector<DownloadRequest> reads = ReadsOf([&] { ASSERT_TRUE(image.ReadStoredSetting()); });
    ASSERT_EQ(testsupport::ReadFileBytes(image.InTmpPath()), setting);
    const uint32_t wait = ExchangeWaitMs({kReadEeprom, 0, 137}, link.Profile());
    const uint16_t sumAt = uint16_t(kImage + setting.size());
    for (const DownloadRequest& target :
         {DownloadRequest{kReadEeprom, kImage, 137}, DownloadRequest{kReadEeprom, uint16_t(kImage + 0x500), 137},
          DownloadRequest{kReadEeprom, sumAt, 13}}) {
        const std::optional<size_t> index = IndexOf(reads, target);
        ASSERT_TRUE(index) << RowName(target, 0, LostAfter::Next);
        for (const uint32_t multiple : kLateCopyMultiples) {
            for (const LostAfter lost : kLostAfter) {
                const std::vector<sim::FaultRule> plan = LateCopiesThenLost(reads, *index, wait, multiple, lost);
                SCOPED_TRACE(RowName(target, multiple, lost) + ": " + DescribePlan(plan));
                Plan(plan);
                std::filesystem::remove(image.InTmpPath());
                display.messages.clear();
                const bool loaded = image.ReadStoredSetting();
                if (MustSucceed(multiple)) {
                    EXPECT_TRUE(loaded);
                }
                if (loaded) {
                    EXPECT_EQ(testsupport::ReadFileBytes(image.InTmpPath()), setting);
                    EXPECT_TRUE(display.messages.empty());
                } else {
                    EXPECT_EQ(display.messages,
                              std::vector<std::string>{"Info: No data for displaying DSP setting found !"});
                }
            }
        }
    }
}

} // namespace
