// The stored setting image: queued behind Store in pieces of 128 bytes with its
// big-endian sum, read back into "in.tmp" with its sum checked, against the
// simulated processor's EEPROM.
#include "TransferBench.h"
#include "devicelink/flows/RepeatedEepromRead.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "simulator/FaultPlan.h"
#include "simulator/ProgramBanks.h"
#include "support/FileContents.h"

#include <filesystem>

using namespace devicelink;
using namespace transfertest;

namespace {

// Setting-file-like bytes: the form's magic, then a pattern.
Bytes ImageOfForm(uint8_t magicLow, size_t length)
{
    Bytes image(length);
    // The factor 37 is odd, so the 256 positions of a page all differ, and each further page is
    // shifted by 11: position 0 holds 5 and position 256 holds 16. A piece stored or read at the
    // wrong address therefore shows up in the comparison.
    for (size_t i = 0; i < length; ++i)
        image[i] = uint8_t(i * 37 + (i >> 8) * 11 + 5);
    // Written after the pattern, which would otherwise overwrite it. The low byte tells the form
    // on reading back: 0x68 goes with 2954 bytes and 0x66 with 2936. The length has to be at least
    // 4.
    image[0] = magicLow;
    image[1] = 0x02;
    image[2] = 0x24;
    image[3] = 0x00;
    return image;
}

// Bench for the image alone. Storing goes through the queue and reaches the EEPROM once it is
// drained; reading back goes over the link into in.tmp, which is then handed to the loader set
// here.
class StoredSettingImageTest : public TransferBench {
protected:
    void SetUp() override
    {
        TransferBench::SetUp();
        // Looks at loaderAccepts when it is called, so a test can change the answer between two
        // read-backs.
        image.SetLoadSetting([this](const std::filesystem::path& path) {
            loadedFrom.push_back(path);
            return loaderAccepts;
        });
    }
    Bytes InTmp() { return testsupport::ReadFileBytes(dir / "in.tmp"); }

    StoredSettingImage image{link, queue, display, dir.Path()};
    std::vector<std::filesystem::path> loadedFrom;
    bool loaderAccepts = true;
};

TEST_F(StoredSettingImageTest, StoreThenReadBackGivesTheStoredFileInBothForms)
{
    // 2954 bytes are 23 full pieces and 10 bytes: the last full piece is at 0xF100 + 22 × 128 =
    // 0xFC00, the rest at 0xFC80, the sum at 0xFC8A. 2936 bytes are 22 full pieces and 120 bytes,
    // which puts the sum at 0xFC78. Reads ask for 9 bytes more than the data, so the sum's read
    // has length 13.
    const struct {
        const char* form;
        Bytes outTmp;
        std::vector<SeenRequest> writes; // the last pieces and the sum
        std::vector<SeenRequest> lastReads;
        size_t fullReads;
    } cases[] = {
        {"current form", ImageOfForm(0x68, 2954), {{5, 0xFC00, 128}, {5, 0xFC80, 10}, {5, 0xFC8A, 4}},
         {{4, 0xFC80, 19}, {4, 0xFC8A, 13}}, 23},
        {"older form", ImageOfForm(0x66, 2936), {{5, 0xFB80, 128}, {5, 0xFC00, 120}, {5, 0xFC78, 4}},
         {{4, 0xFC00, 129}, {4, 0xFC78, 13}}, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        Model().ClearFrameLog();
        ASSERT_EQ(image.QueueSettingImage(c.outTmp.data(), c.outTmp.size()), QueueImageResult::Queued);
        // Queueing only fills the ring; the writes are sent while it drains, so the log and the
        // EEPROM can be looked at only after this.
        Drain();
        const auto writes = RequestsOf(5);
        ASSERT_GE(writes.size(), 3u);
        EXPECT_EQ(writes.front(), (SeenRequest{5, 0xF100, 128})) << "the image starts at 0xF100";
        EXPECT_EQ(std::vector<SeenRequest>(writes.end() - 3, writes.end()), c.writes);

        Model().ClearFrameLog();
        loadedFrom.clear();
        // The older form is stored over the longer current one and ends at 0xFC7C, with bytes of
        // the current one still behind it. The read-back must go by the first byte of the image
        // and not by what follows.
        ASSERT_TRUE(image.ReadStoredSetting());
        EXPECT_EQ(InTmp(), c.outTmp) << "in.tmp differs from the stored out.tmp";
        EXPECT_EQ(loadedFrom, std::vector<std::filesystem::path>{dir / "in.tmp"});
        EXPECT_TRUE(image.IsStoredSettingLoaded());
        EXPECT_FALSE(image.IsStoredSettingUnusable());
        EXPECT_TRUE(display.messages.empty());

        const auto reads = RequestsOf(4);
        // The exact count also shows that finding out the form costs no read of its own: the first
        // piece already holds the byte that decides it. The two extra reads are the rest and the
        // sum.
        ASSERT_EQ(reads.size(), c.fullReads + 2);
        for (size_t i = 0; i < c.fullReads; ++i)
            EXPECT_EQ(reads[i], (SeenRequest{4, int(0xF100 + 128 * i), 137})) << "read " << i;
        EXPECT_EQ(std::vector<SeenRequest>(reads.end() - 2, reads.end()), c.lastReads);
    }
}

// Store: the parameter words queued in store mode go to the EEPROM first, the
// image follows them in the same ring.
TEST_F(StoredSettingImageTest, TheImageFollowsTheStoreModeParameterWordsInTheRing)
{
    const Bytes setting = ImageOfForm(0x68, 2954);
    const uint8_t word[4] = {0x00, 0x12, 0x34, 0x56};
    // The image is queued before store mode ends, just after the parameter word. The order in the
    // ring is the order of the writes, which the log below confirms.
    queue.SetLiveDspWrites(true);
    queue.BeginStoreMode();
    ASSERT_EQ(queue.QueueDspWrite(0, 0x0010, word, 4, 0), QueueResult::Queued);
    ASSERT_EQ(image.QueueSettingImage(setting.data(), setting.size()), QueueImageResult::Queued);
    queue.EndStoreMode();
    Drain();
    const auto writes = RequestsOf(5);
    // One parameter word, 23 full pieces, then the rest of 10 bytes and the sum.
    ASSERT_EQ(writes.size(), 1u + 23u + 2u);
    EXPECT_EQ(writes[0], (SeenRequest{5, 0x00F0 + 4 * 0x0010, 4})) << "the parameter word at the bank base + 4 × its address";
    EXPECT_EQ(writes[1], (SeenRequest{5, 0xF100, 128}));
    // Taken straight from the simulated memory, so this check does not depend on the read-back.
    EXPECT_EQ(Memories().ReadEeprom(sim::Eeprom::Program1, 0xF100, setting.size()), setting);
    EXPECT_EQ(queue.FailedEepromWrites(), 0u);
}

TEST_F(StoredSettingImageTest, ImagesThatFailTheSumCheckAreRefusedWithTheMessage)
{
    const Bytes good = ImageOfForm(0x68, 2954);
    const struct {
        const char* name;
        std::function<void(sim::ProcessorMemories&)> prepare;
        // True in the first three cases, so there the refusal can come only from the sum check. In
        // the last case the sum agrees and the loader's answer decides.
        bool loaderAccepts;
    } cases[] = {
        {"blank EEPROM", [](sim::ProcessorMemories&) {}, true},
        {"spoiled by a download of program 1",
         [&](sim::ProcessorMemories& m) {
             sim::WriteSettingImage(m, good);
             const Bytes spoiled{0xFF};
             m.WriteEeprom(sim::Eeprom::Program1, 0xF100, spoiled);
         },
         true},
        {"one byte changed after the store",
         [&](sim::ProcessorMemories& m) {
             sim::WriteSettingImage(m, good);
             // Address 0xF300 is position 512 of the image, where the pattern holds 2 × 11 + 5 =
             // 0x1B, so writing 0x00 really changes the byte. The first byte stays 0x68 and the
             // length is still read as 2954.
             const Bytes changed{0x00};
             m.WriteEeprom(sim::Eeprom::Program1, 0xF300, changed);
         },
         true},
        {"a zero-filled area whose sum agrees but that is no setting file",
         [](sim::ProcessorMemories& m) { sim::WriteSettingImage(m, Bytes(2936, 0)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
        c.prepare(Memories());
        display.messages.clear();
        loaderAccepts = c.loaderAccepts;
        // The loaded and unusable flags belong to the object. A new one for each case shows that
        // this read-back set them and not an earlier one.
        StoredSettingImage fresh{link, queue, display, dir.Path()};
        fresh.SetLoadSetting([this](const std::filesystem::path&) { return loaderAccepts; });
        EXPECT_FALSE(fresh.ReadStoredSetting());
        EXPECT_EQ(display.messages, std::vector<std::string>{"Info: No data for displaying DSP setting found !"});
        EXPECT_TRUE(fresh.IsStoredSettingUnusable());
        EXPECT_FALSE(fresh.IsStoredSettingLoaded());
    }
}

TEST_F(StoredSettingImageTest, TheSpoiledImageIsReadWithTheOlderLength)
{
    // A first byte of 0xFF names neither form, and the read-back then falls back to 2936 bytes,
    // with the sum at 0xF100 + 2936 = 0xFC78.
    Memories().WriteEeprom(sim::Eeprom::Program1, 0xF100, Bytes{0xFF});
    EXPECT_FALSE(image.ReadStoredSetting());
    // in.tmp is written even though the image is refused, and it holds the image without the four
    // bytes of the sum.
    EXPECT_EQ(InTmp().size(), 2936u);
    EXPECT_EQ(RequestsOf(4).back(), (SeenRequest{4, 0xFC78, 13}));
}

// A rest of 0 bytes must not become an empty write: 256 bytes give pieces at 0xF100 and 0xF180 and
// the sum at 0xF200. These lengths belong to neither form, so the result is checked in the EEPROM
// and not by a read-back.
TEST_F(StoredSettingImageTest, ImageLengthsThatAreMultiplesOf128AreQueuedAsFullPiecesThenTheSum)
{
    for (size_t length : {size_t(128), size_t(256), size_t(23 * 128)}) {
        SCOPED_TRACE(length);
        Model().ClearFrameLog();
        const Bytes bytes = ImageOfForm(0x68, length);
        ASSERT_EQ(image.QueueSettingImage(bytes.data(), bytes.size()), QueueImageResult::Queued);
        Drain();
        std::vector<SeenRequest> expected;
        for (size_t at = 0; at < length; at += 128)
            expected.push_back({5, int(0xF100 + at), 128});
        expected.push_back({5, int(0xF100 + length), 4});
        EXPECT_EQ(RequestsOf(5), expected);
        const uint32_t sum = SettingImageSum(bytes.data(), bytes.size());
        EXPECT_EQ(Memories().ReadEeprom(sim::Eeprom::Program1, uint16_t(0xF100 + length), 4),
                  (Bytes{uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)}))
            << "the sum is stored big-endian behind the image";
    }
}

TEST_F(StoredSettingImageTest, AnImageThatCannotFitBehind0xF100IsNotQueued)
{
    // One buffer serves both refusals: length 0, and one byte more than the longest image allowed.
    const Bytes tooLong(kMaxSettingImageLength + 1, 1);
    EXPECT_EQ(image.QueueSettingImage(tooLong.data(), 0), QueueImageResult::Refused);
    EXPECT_EQ(image.QueueSettingImage(tooLong.data(), tooLong.size()), QueueImageResult::Refused);
    // A refusal must come before the first piece is queued, or part of an image would be written
    // without its sum.
    EXPECT_EQ(queue.FillLevel(), 0u);
}

// Offline says nothing about the stored image, so the read-back fails without marking it unusable.
// That differs from a processor that is connected and does not answer.
TEST_F(StoredSettingImageTest, OfflineNothingIsReadNothingShownNoFlagSet)
{
    link.SetOffline(true);
    EXPECT_FALSE(image.ReadStoredSetting());
    EXPECT_FALSE(image.WantStoredSetting());
    EXPECT_FALSE(std::filesystem::exists(dir / "in.tmp"));
    EXPECT_TRUE(display.messages.empty());
    EXPECT_FALSE(image.IsStoredSettingUnusable());
    link.SetOffline(false);
}

TEST_F(StoredSettingImageTest, WantStoredSettingFollowsTheTickBox)
{
    for (bool ticked : {true, false}) {
        StoredSettingImage fresh{link, queue, display, dir.Path()};
        // The source is asked when WantStoredSetting is called, and its answer is passed on while
        // the link is live.
        fresh.SetTickedSource([ticked] { return ticked; });
        EXPECT_EQ(fresh.WantStoredSetting(), ticked);
        EXPECT_EQ(fresh.IsStoredSettingUnusable(), !ticked) << "not ticked on a live link: the default setting is sent";
    }
}

TEST_F(StoredSettingImageTest, AProcessorThatStopsAnsweringEndsTheReadBackWithTheMessage)
{
    sim::WriteSettingImage(Memories(), ImageOfForm(0x68, 2954));
    // The read-back takes 25 reads: 23 full pieces, the rest and the sum. The faults strike at the
    // very first read, at the piece at 0xF400, and at the sum, when the whole image has been
    // fetched but cannot be checked.
    for (const char* fault : {"stop:op=4:from=1", "stop:op=4:from=7", "stop:op=4:from=25"}) {
        SCOPED_TRACE(fault);
        // Removing the rule and restarting come before PC mode is set, so that each round begins
        // with a processor that answers.
        Model().Faults().Clear();
        Model().PowerCycle(clock.NowMicros());
        for (int i = 0; i < 3; ++i)
            link.SetPcMode(1);
        Model().Faults().Add(*sim::ParseFaultRule(fault));
        display.messages.clear();
        const uint64_t start = clock.NowMicros();
        EXPECT_FALSE(image.ReadStoredSetting());
        EXPECT_EQ(display.messages, std::vector<std::string>{"Info: No data for displaying DSP setting found !"});
        EXPECT_TRUE(image.IsStoredSettingUnusable());
        // The window for repeating reads plus 2 seconds, turned into microseconds of the bench's
        // clock. Repeats that began a new window for every piece could run past it.
        EXPECT_LE(clock.NowMicros() - start, uint64_t(kEepromReadRepeatWindowMs + 2000) * 1000)
            << "the read-back waited longer than its bound";
    }
}

} // namespace

