// The SD-card export of a prepared processor: the files byte for byte for each
// kind of block, the reads the processor sees, the progress, the read-back
// afterwards, and what is left when the processor stops answering.
#include "TransferBench.h"
#include "devicelink/flows/SdCardExport.h"
#include "simulator/FaultPlan.h"
#include "simulator/ProgramBanks.h"
#include "support/FileContents.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

using namespace devicelink;
using namespace transfertest;

namespace {

// Bytes 0xB1, 0xB2, ... so every position of a block reads differently.
Bytes Counting(size_t n, uint8_t first = 0xB1)
{
    Bytes bytes(n);
    // The cast wraps at 256, so values differ only inside any run of 256 bytes: from 0xB1 position
    // 78 holds 0xFF and position 79 holds 0x00, and a block of 300 bytes from 0 starts over at
    // position 256.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

const std::string kHead = "/* Veltrona SD-card file */\r\n";
// The body already ends its last line, so these two line ends show as two empty lines. An empty
// directory gives the head followed directly by them.
const std::string kTail = "\r\n\r\n";

// Bench for the export. The exporter and the stored setting image share the bench's link and
// display, because an export that succeeds is followed by a read-back of the stored setting over
// the same link.
class SdCardExportTest : public TransferBench {
protected:
    void SetUp() override
    {
        TransferBench::SetUp();
        // A stored setting to read back after each file.
        Bytes setting(2954, 0x11);
        // The read-back takes the image's length from its first byte: 0x68 means 2954 bytes. With
        // 0x11 left here it would look for the sum at another address and refuse the image.
        setting[0] = 0x68;
        sim::WriteSettingImage(Memories(), setting);
        // Accepts whatever file was read back and counts the calls, so a test can tell that the
        // read-back got as far as loading.
        image.SetLoadSetting([this](const std::filesystem::path&) {
            ++readBacks;
            return true;
        });
    }
    std::string Exported(const std::filesystem::path& path) { return testsupport::ReadFileText(path); }

    StoredSettingImage image{link, queue, display, dir.Path()};
    SdCardExport exporter{link, display, image};
    // Runs on over several exports of one test; nothing sets it back.
    int readBacks = 0;
};

// Compares whole files. A block is a comment with its index, start and directory length, then a
// line of two bytes closed by three tabs, then lines of six. Nine bytes split as 2 + 6 + 1, so the
// last one stands alone on its line.
TEST_F(SdCardExportTest, EachKindOfBlockIsWrittenAsTheFormatSays)
{
    const struct {
        const char* name;
        std::vector<sim::BankBlock> blocks;
        std::string body;
    } cases[] = {
        {"a block of 2 bytes", {{0x0102, Counting(2)}}, "/* 0. 0x0102,0x0002 */\r\n0xB1, 0xB2, \t\t\t\r\n"},
        {"a block of 8 bytes", {{0x00F0, Counting(8)}},
         "/* 0. 0x00f0,0x0008 */\r\n0xB1, 0xB2, \t\t\t\r\n0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, \r\n"},
        {"a block of 12 bytes", {{0x00F0, Counting(12)}},
         "/* 0. 0x00f0,0x000c */\r\n0xB1, 0xB2, \t\t\t\r\n0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, \r\n"
         "0xB9, 0xBA, 0xBB, 0xBC, \r\n"},
        {"the third entry, 9 bytes at 0x0102",
         {{0x0200, Counting(2, 0x10)}, {0x0300, Counting(2, 0x20)}, {0x0102, Counting(9)}},
         "/* 0. 0x0200,0x0002 */\r\n0x10, 0x11, \t\t\t\r\n/* 1. 0x0300,0x0002 */\r\n0x20, 0x21, \t\t\t\r\n"
         "/* 2. 0x0102,0x0009 */\r\n0xB1, 0xB2, \t\t\t\r\n0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, \r\n0xB9, \r\n"},
        {"a directory length of 1 still shows two bytes",
         {{0x0400, Counting(2), 1}}, "/* 0. 0x0400,0x0001 */\r\n0xB1, 0xB2, \t\t\t\r\n"},
        {"an empty directory", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before wrote. Blank bytes also read as 0xFFFF, which ends a
        // directory, so the one-entry case after the three-entry case cannot pick up old entries.
        Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
        sim::WriteBank(Memories(), sim::Eeprom::Program1, 0, '1', c.blocks);
        // The same path serves all cases, so an export also has to replace the file that is
        // already there.
        const auto path = dir / "bank.ks1";
        ASSERT_EQ(exporter.DownloadSettingFile(path, SdExportType::Bank0), SdExportResult::Exported);
        EXPECT_EQ(Exported(path), kHead + c.body + kTail);
    }
}

TEST_F(SdCardExportTest, ABlockOf140BytesRunsItsLinesOnAcrossTwoPieces)
{
    // Counting from 0 makes a byte's value its offset in the block, which lets the lines below be
    // checked by eye.
    const Bytes block = Counting(140, 0x00);
    sim::WriteBank(Memories(), sim::Eeprom::Program1, 0, '1', {{0x00F0, block}});
    // Drops earlier requests, so the reads compared below begin with the export's own.
    Model().ClearFrameLog();
    ASSERT_EQ(exporter.DownloadSettingFile(dir / "long.ks1", SdExportType::Bank0), SdExportResult::Exported);

    // getline takes off only the line feed, so the carriage return stays at the end of the lines
    // compared below, and an empty line arrives as a lone carriage return.
    std::istringstream lines(Exported(dir / "long.ks1"));
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    // Head, comment, first data line, 23 lines of six, two empty lines.
    ASSERT_EQ(all.size(), 1u + 1u + 1u + 23u + 2u);
    EXPECT_EQ(all[2], "0x00, 0x01, \t\t\t\r");
    EXPECT_EQ(all[3], "0x02, 0x03, 0x04, 0x05, 0x06, 0x07, \r");
    // After the first two bytes, 128 bytes make 21 lines of six and leave two over. Those are 0x80
    // and 0x81; the other four bytes of this line come from the second piece.
    EXPECT_EQ(all[24], "0x80, 0x81, 0x82, 0x83, 0x84, 0x85, \r") << "the line that spans the two pieces";
    EXPECT_EQ(all[25], "0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, \r");

    // Entries are opcode, address and requested length. The length is the data plus 9: 128 gives
    // 137, 2 gives 11 and 10 gives 19. The second piece starts at 0x00F2 + 128 = 0x0172.
    const std::vector<SeenRequest> expected = {
        {4, 0, 137}, {4, 0, 137}, {4, 0, 137},     // the header
        {4, 0x00F0, 11},                           // the first two bytes
        {4, 0x00F2, 137}, {4, 0x0172, 19},         // 128 and 10 bytes
    };
    const auto reads = RequestsOf(4);
    ASSERT_GE(reads.size(), expected.size());
    // Only the front of the list is compared, since the reads of the stored setting follow in the
    // same log.
    EXPECT_EQ(std::vector<SeenRequest>(reads.begin(), reads.begin() + long(expected.size())), expected);
    EXPECT_EQ(reads[expected.size()], (SeenRequest{4, 0xF100, 137})) << "the stored setting is read back afterwards";
    EXPECT_EQ(readBacks, 1);
    // The maximum is the whole block with its first two bytes, while the positions count from
    // behind them. The bar therefore stops at 128 here and does not reach 140.
    EXPECT_EQ(display.barMaximum, 140);
    EXPECT_EQ(display.barPositions, (std::vector<int>{0, 128})) << "only full pieces move the bar";
    EXPECT_EQ(display.messages, std::vector<std::string>{"KS1 file download:  The download will take some time. Please wait !"});
    EXPECT_FALSE(display.shown) << "the connect window is hidden again";
}

// The bar moves by 128 for each piece read while more than 128 bytes are left; the
// last piece (1 to 128 bytes) does not move it, also when it is a full 128.
TEST_F(SdCardExportTest, OnlyPiecesBeforeTheLastMoveTheBar)
{
    // Lengths are written as the first two bytes plus the rest. For a rest of 257, 257 are left
    // and the bar goes to 128, then 129 are left and it goes to 256, then the last byte leaves it
    // there. For a rest of 256 it stops at 128.
    const struct {
        size_t length;
        std::vector<int> positions;
    } cases[] = {
        {2 + 127, {0}},
        {2 + 128, {0}},
        {2 + 129, {0, 128}},
        {2 + 256, {0, 128}},
        {2 + 257, {0, 128, 256}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("a block of " + std::to_string(c.length) + " bytes");
        Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
        sim::WriteBank(Memories(), sim::Eeprom::Program1, 0, '1', {{0x00F0, Counting(c.length, 0x00)}});
        // The display collects positions over all exports, so the list has to be emptied for each
        // length.
        display.barPositions.clear();
        ASSERT_EQ(exporter.DownloadSettingFile(dir / "bank.ks1", SdExportType::Bank0), SdExportResult::Exported);
        EXPECT_EQ(display.barPositions, c.positions);
    }
}

// A directory entry is four bytes, a big-endian start and a big-endian length. In the first two
// cases a valid entry at 0x0110 stands behind the end mark, so reading past the mark would give a
// second block. 106 bytes hold 26 entries and two bytes that make no entry.
TEST_F(SdCardExportTest, TheDirectoryEndsAtTheFirst0xFFFFOrAfterItsLastEntry)
{
    const struct {
        const char* name;
        Bytes directory;
        size_t blocks;
    } cases[] = {
        {"start 0xFFFF", {0x01, 0x00, 0x00, 0x02, 0xFF, 0xFF, 0x00, 0x02, 0x01, 0x10, 0x00, 0x02}, 1},
        {"length 0xFFFF", {0x01, 0x00, 0x00, 0x02, 0x01, 0x08, 0xFF, 0xFF, 0x01, 0x10, 0x00, 0x02}, 1},
        {"no end at all: 26 entries and no more", Bytes(106, 0x02), 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
        sim::WriteBank(Memories(), sim::Eeprom::Program1, 0, '1', {});
        // Written over the bank's empty directory, because a list of blocks cannot describe an end
        // mark in the middle or a directory without one.
        sim::WriteDirectoryBytes(Memories(), sim::Eeprom::Program1, 0, c.directory);
        ASSERT_EQ(exporter.DownloadSettingFile(dir / "d.ks1", SdExportType::Bank0), SdExportResult::Exported);
        const std::string text = Exported(dir / "d.ks1");
        size_t comments = 0;
        // The search starts at position 1 to pass over the comment that opens the file's head;
        // what it then counts is one comment per block.
        for (size_t at = text.find("/*", 1); at != std::string::npos; at = text.find("/*", at + 1))
            ++comments;
        EXPECT_EQ(comments, c.blocks);
    }
}

// The banks differ in start, length and data, so a file filled from the wrong bank fails the
// comparison.
TEST_F(SdCardExportTest, TheSecondBankIsReadFromHeader1IntoTheSecondFile)
{
    sim::WriteBank(Memories(), sim::Eeprom::Program1, 0, '1', {{0x00F0, Counting(2)}});
    sim::WriteBank(Memories(), sim::Eeprom::Program1, 1, '2', {{0x79F0, Counting(8, 0x40)}});
    const std::filesystem::path first = dir / "two.ks1";
    const std::filesystem::path second = SecondSdFileName(first.string());
    EXPECT_EQ(second.filename(), "two.ks3");
    ASSERT_EQ(exporter.ExportSdCardFiles(first, 2), SdExportResult::Exported);
    EXPECT_EQ(Exported(first), kHead + "/* 0. 0x00f0,0x0002 */\r\n0xB1, 0xB2, \t\t\t\r\n" + kTail);
    EXPECT_EQ(Exported(second), kHead + "/* 0. 0x79f0,0x0008 */\r\n0x40, 0x41, \t\t\t\r\n"
                                         "0x42, 0x43, 0x44, 0x45, 0x46, 0x47, \r\n" + kTail);
    const auto reads = RequestsOf(4);
    // Header 1 lies at byte 120. Its read is looked for anywhere in the log, as the whole export
    // of the first bank comes before it.
    EXPECT_NE(std::find(reads.begin(), reads.end(), SeenRequest{4, 120, 137}), reads.end()) << "header 1 is read";
    EXPECT_EQ(display.messages, std::vector<std::string>{"KS1 file download:  The download will take some time. Please wait !"})
        << "only the first bank's export asks the user to wait";
    EXPECT_EQ(readBacks, 2) << "the stored setting is read back after each file";
}

TEST_F(SdCardExportTest, AProcessorThatStopsAnsweringLeavesNoFileThatLooksComplete)
{
    // 300 bytes are read as 2, 128, 128 and 42. With three header reads in front, read 3 is the
    // last header read, read 4 fetches the first two bytes and read 6 the second full piece, so
    // the faults strike before, at the start of and inside the data.
    const Bytes block = Counting(300, 0);
    for (const char* fault : {"stop:op=4:from=3", "stop:op=4:from=4", "stop:op=4:from=6"}) {
        SCOPED_TRACE(fault);
        // The old rule goes and the processor restarts before PC mode is set again, so a processor
        // stopped in one round does not spoil the next. The new rule comes last, when the bank is
        // prepared.
        Model().Faults().Clear();
        Model().PowerCycle(clock.NowMicros());
        for (int i = 0; i < 3; ++i)
            link.SetPcMode(1);
        sim::WriteBank(Memories(), sim::Eeprom::Program1, 0, '1', {{0x00F0, block}});
        const auto path = dir / "stopped.ks1";
        std::filesystem::remove(path);
        Model().Faults().Add(*sim::ParseFaultRule(fault));
        display.messages.clear();
        const uint64_t start = clock.NowMicros();
        EXPECT_EQ(exporter.DownloadSettingFile(path, SdExportType::Bank0), SdExportResult::ReadFailed);
        // Neither the file nor the partial one beside it may stay behind, even when some data had
        // already been read.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(dir / "stopped.ks1.part"));
        ASSERT_FALSE(display.messages.empty());
        // Only the last message is compared, because the request to wait may stand before it.
        EXPECT_EQ(display.messages.back(),
                  "Error:  The DSP did not answer. The SD-card file '" + path.string() + "' was not written ! ");
        EXPECT_FALSE(display.shown);
        // Measured on the bench's clock in microseconds, so the bound is 8 seconds.
        EXPECT_LE(clock.NowMicros() - start, 8'000'000u) << "the export waited longer than its bound";
    }
}

// The folder is not there, so creating the file fails. This has to be found out before the first
// EEPROM read, and the error is the only message: the user is not asked to wait first.
TEST_F(SdCardExportTest, AFileThatCannotBeCreatedCostsNoRead)
{
    const auto path = dir / "missing-folder" / "x.ks1";
    EXPECT_EQ(exporter.DownloadSettingFile(path, SdExportType::Bank0), SdExportResult::FileNotCreated);
    EXPECT_TRUE(RequestsOf(4).empty());
    EXPECT_EQ(display.messages, std::vector<std::string>{"Error:  The SD-card file '" + path.string() +
                                                         "' cannot be written ! "});
}

// Being offline is a result of its own and not an error: no message appears, and the check covers
// requests of every opcode, not just reads.
TEST_F(SdCardExportTest, OfflineNothingIsWrittenOrRead)
{
    link.SetOffline(true);
    EXPECT_EQ(exporter.DownloadSettingFile(dir / "off.ks1", SdExportType::Bank0), SdExportResult::Offline);
    link.SetOffline(false);
    EXPECT_FALSE(std::filesystem::exists(dir / "off.ks1"));
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(display.messages.empty());
}

} // namespace
