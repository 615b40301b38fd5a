// The program download into the simulated processor: the requests of the
// worked example in order, what the EEPROMs hold afterwards for one and two
// banks, the reader's rules, the refused files and the failures.
#include "TransferBench.h"
#include "devicelink/flows/ProgramDownload.h"
#include "simulator/FaultPlan.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace devicelink;
using namespace transfertest;

namespace {

// Binary mode keeps "\r\n" and embedded zero bytes exactly as the test gives them. An existing
// file is replaced, and the temporary stream closes it before the download can open it.
void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A line of data bytes in the file's own notation.
std::string DataLine(const Bytes& bytes, bool blockMark = false)
{
    std::string line;
    // A token such as "0x0A, " has six characters and its terminator, seven bytes in all.
    char token[8];
    for (uint8_t b : bytes) {
        std::snprintf(token, sizeof token, "0x%02X, ", unsigned(b));
        line += token;
    }
    // The mark goes after the data because the reader counts a line's data as part of the block
    // its mark opens. Bytes 1 and 2 with a mark give "0x01, 0x02, \t\t\t\r\n", a new block that
    // starts with both bytes.
    return line + (blockMark ? "\t\t\t" : "") + "\r\n";
}

// The first bytes of a freshly written and signed header: the name, byte 11, "B$".
Bytes SignedHeaderStart(const std::string& name)
{
    // The name must have 11 characters: only then do the zero byte land at offset 11 and "B$" at
    // offsets 12 and 13, where the download writes the signature.
    Bytes header(name.begin(), name.end());
    header.insert(header.end(), {0x00, 'B', '$'});
    return header;
}

// Runs the download over the bench's link and looks at the result from two sides: the requests the
// simulated processor saw, and its memories. The memory helpers read the simulator directly, so
// they add no requests to the log that the order checks compare.
class ProgramDownloadTest : public TransferBench {
protected:
    void SetUp() override
    {
        TransferBench::SetUp();
        // Set after the base's set-up, so nothing done there can replace this limit.
        link.SetAttemptLimit(kDownloadAttemptLimitForTests);
    }
    Bytes Eeprom1(uint16_t address, size_t n) { return Memories().ReadEeprom(sim::Eeprom::Program1, address, n); }
    Bytes Eeprom2(uint16_t address, size_t n) { return Memories().ReadEeprom(sim::Eeprom::Program2, address, n); }
    Bytes Cells(uint16_t address, size_t n) { return Memories().ReadEeprom(sim::Eeprom::Controller, address, n); }
    std::vector<SeenRequest> Writes()
    {
        // Requests 4 and 6 are the read-backs and are left out. Everything else stays, including
        // the closing request 13, which carries no data; that is why the expected lists end with
        // it.
        std::vector<SeenRequest> writes;
        for (const SeenRequest& r : Requests())
            if (r.opcode != 4 && r.opcode != 6)
                writes.push_back(r);
        return writes;
    }

    static constexpr int kDownloadAttemptLimitForTests = 5;
    ProgramDownload download{link, display, dir.Path()};
    // Goes into the download and comes back changed: it becomes 2 when a companion file is found.
    // Tests that download repeatedly set it again before each pass.
    uint8_t bankCount = 1;
};

TEST_F(ProgramDownloadTest, TheWorkedExampleSendsItsRequestsInOrder)
{
    // The file holds two blocks: 1 to 5, spread over two lines, and 6 and 7. The first goes to 240
    // and the second straight after it to 245.
    WriteFile(dir / "KV20.VQ1", "/* program */\r\n" + DataLine({1, 2}, true) + DataLine({3, 4, 5}) + "$E+\r\n" +
                                    DataLine({6, 7}, true));
    EXPECT_EQ(download.DownloadProgram(0, "KV20.VQ1", bankCount), 1);

    // Each entry is opcode, address and length. Every block's data is followed by its four-byte
    // directory entry, at 14 for the first block and 18 for the second. The signature at 12 comes
    // only after all of them, so an interrupted download leaves no bank that looks complete.
    const std::vector<SeenRequest> expected = {
        {5, 0, 120}, {5, 0xF100, 1}, {7, 0, 1}, {5, 240, 5}, {5, 14, 4}, {5, 245, 2}, {5, 18, 4},
        {5, 12, 2}, {5, 133, 1}, {13, 0, 0},
    };
    EXPECT_EQ(Writes(), expected);
    // The fresh header and the spoiled byte are read back before the bank's data is
    // written over. Before the signature everything written is read back (each read 9
    // bytes longer than it uses): the header with its directory, the data, the spoiled
    // byte, the controller cell; after it the signature and the marker.
    const std::vector<SeenRequest> all = {
        {5, 0, 120}, {5, 0xF100, 1}, {4, 0, 129}, {4, 0xF100, 10}, {7, 0, 1}, {5, 240, 5}, {5, 14, 4}, {5, 245, 2}, {5, 18, 4},
        {4, 0, 129}, {4, 240, 16}, {4, 0xF100, 10}, {6, 0, 10},
        {5, 12, 2}, {5, 133, 1}, {4, 12, 11}, {4, 133, 10}, {13, 0, 0},
    };
    // The two blocks lie next to each other and are read back in one request: 5 + 2 bytes and the
    // 9 extra make the 16 at address 240.
    EXPECT_EQ(Requests(), all);
    // A directory entry is the address and then the length, high byte first: 0x00F0 and 0x0005 are
    // 5 bytes at 240, 0x00F5 and 0x0002 are 2 bytes at 245.
    EXPECT_EQ(Eeprom1(0, 22), (Bytes{'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'V', 'Q', '1', 0, 'B', '$', 0x00, 0xF0,
                                     0x00, 0x05, 0x00, 0xF5, 0x00, 0x02}));
    EXPECT_EQ(Eeprom1(22, 2), (Bytes{0xFF, 0xFF})) << "the rest of the directory stays empty";
    EXPECT_EQ(Eeprom1(240, 7), (Bytes{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Eeprom1(0xF100, 1), Bytes{0xFF}) << "program 1 spoils the stored setting image";
    EXPECT_EQ(Eeprom1(133, 1), Bytes{0xFF}) << "bank 1 is marked invalid";
    EXPECT_EQ(Cells(0, 1), Bytes{1});
    // The display records the title, a colon and a space before the text; the second space belongs
    // to the message itself.
    EXPECT_EQ(display.messages, std::vector<std::string>{"Info:  Programming finished. Closing software "});
    EXPECT_EQ(bankCount, 1);
}

TEST_F(ProgramDownloadTest, TheEepromHoldsWhatTheFileSaysInBothBanksAndForTheCompanion)
{
    Bytes big(130), small(20), second(300);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i);
    for (size_t i = 0; i < small.size(); ++i)
        small[i] = uint8_t(0xA0 + i);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = uint8_t(i * 3);
    // Writes two bytes on the line with the mark and the rest six to a line, so a block needs at
    // least two bytes. For the 130-byte block that is 21 full lines and a last one of 2 bytes,
    // which the min keeps inside the block.
    auto fileOf = [](const std::vector<Bytes>& blocks) {
        std::string text = "/* file */\r\n";
        for (const Bytes& block : blocks) {
            text += DataLine({block[0], block[1]}, true);
            for (size_t at = 2; at < block.size(); at += 6)
                text += DataLine(Bytes(block.begin() + long(at), block.begin() + long(std::min(at + 6, block.size()))));
        }
        return text;
    };

    // One file: two blocks one after the other from 240.
    WriteFile(dir / "KV20.VQ1", fileOf({big, small}));
    download.DownloadProgram(0, "KV20.VQ1", bankCount);
    EXPECT_EQ(Eeprom1(240, 130), big);
    EXPECT_EQ(Eeprom1(370, 20), small) << "the next block starts where the 130 bytes end";
    // The entries read 0x00F0 with length 0x0082 (130 bytes at 240) and 0x0172 with length 0x0014
    // (20 bytes at 370).
    EXPECT_EQ(Eeprom1(14, 8), (Bytes{0x00, 0xF0, 0x00, 0x82, 0x01, 0x72, 0x00, 0x14}));
    const auto writes = Writes();
    // The 130-byte block does not go out in one request: 128 bytes are written from 240 and the
    // remaining 2 from 368.
    EXPECT_NE(std::find(writes.begin(), writes.end(), SeenRequest{5, 240, 128}), writes.end());
    EXPECT_NE(std::find(writes.begin(), writes.end(), SeenRequest{5, 368, 2}), writes.end());

    // The companion makes it two banks: the main file in bank 0 and the
    // companion in bank 1 of the first EEPROM; the second EEPROM's headers marked.
    Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
    // Zeros instead of the erased value, so that an 0xFF found at a header marker later can only
    // have been written by the download.
    Memories().FillEeprom(sim::Eeprom::Program2, 0x00);
    // The checks below count requests and messages, so those of the first download have to go.
    Model().ClearFrameLog();
    display.messages.clear();
    WriteFile(dir / "KV20.VQ3", fileOf({second}));
    // The same call as before with a count of 1; the companion file now in the folder is what
    // raises it to 2.
    download.DownloadProgram(0, "KV20.VQ1", bankCount);
    EXPECT_EQ(bankCount, 2);
    EXPECT_EQ(download.DownloadFileName(), "KV20.VQ3");
    EXPECT_EQ(Eeprom1(240, 130), big);
    EXPECT_EQ(Eeprom1(0x79F0, 300), second);
    EXPECT_EQ(Eeprom1(0, 14), SignedHeaderStart("AAAAAAAAVQ1"));
    EXPECT_EQ(Eeprom1(120, 14), SignedHeaderStart("AAAAAAAAVQ3"));
    // Header 1 starts at 120, so its directory starts at 120 + 14 = 134. The entry names 0x79F0
    // and 0x012C, which is 300 bytes.
    EXPECT_EQ(Eeprom1(134, 4), (Bytes{0x79, 0xF0, 0x01, 0x2C}));
    EXPECT_EQ(Eeprom2(13, 1), Bytes{0xFF}) << "header 0 of the second EEPROM marked invalid";
    EXPECT_EQ(Eeprom2(133, 1), Bytes{0xFF}) << "header 1 of the second EEPROM marked invalid";
    const std::vector<SeenRequest> ends = {{0x11, 133, 1}, {0x11, 13, 1}};
    const auto all = Writes();
    // Two files are downloaded and the second EEPROM's marker is written after each, whereas
    // request 13 closes the whole download.
    EXPECT_EQ(std::count(all.begin(), all.end(), ends[0]), 2) << "after each file";
    EXPECT_EQ(all.back(), (SeenRequest{13, 0, 0}));
    EXPECT_EQ(display.messages, std::vector<std::string>{"Info:  Programming finished. Closing software "});
}

TEST_F(ProgramDownloadTest, ProgramTwoInOneFileModeGoesToBank1AndLeavesTheImage)
{
    WriteFile(dir / "P.VQ1", DataLine({9, 8, 7}, true));
    // DownloadProgramFile takes no file name, so it has to be set beforehand.
    download.SetDownloadFileName("P.VQ1");
    EXPECT_EQ(download.DownloadProgramFile(1, false).result, DownloadFileResult::Written);
    EXPECT_EQ(Eeprom1(0x79F0, 3), (Bytes{9, 8, 7}));
    // The name in the header follows the program's number, not the file: P.VQ1 downloaded as
    // program 2 is headed VQ2.
    EXPECT_EQ(Eeprom1(120, 14), SignedHeaderStart("AAAAAAAAVQ2"));
    // Offset 13 holds the second signature character, so 0xFF there breaks the "B$" of header 0.
    // For header 1 the same byte is at 120 + 13 = 133.
    EXPECT_EQ(Eeprom1(13, 1), Bytes{0xFF}) << "header 0 marked invalid";
    EXPECT_EQ(Eeprom1(0xF100, 1), Bytes{0xFF});
    for (const SeenRequest& r : Writes())
        EXPECT_NE(r.address, 0xF100) << "0xF100 is touched only for program 1";
}

TEST_F(ProgramDownloadTest, MissingFilesAreNamedAndRequest13IsStillSent)
{
    const struct {
        const char* name;
        uint8_t bankCount;
        bool writeMain;
        std::string message;
    } cases[] = {
        {"main file missing", 1, false, "Error:  VQ-Update file: 'KV20.VQ1' not found !"},
        {"two banks, companion missing", 2, true, "Error:  VQ-Update file: 'KV20.VQ3' not found !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that is not there is no error, so the first pass needs no special case.
        std::filesystem::remove(dir / "KV20.VQ1");
        if (c.writeMain)
            WriteFile(dir / "KV20.VQ1", DataLine({1, 2}, true));
        Model().ClearFrameLog();
        display.messages.clear();
        // A count of 2 asks for the companion even though none is in the folder.
        bankCount = c.bankCount;
        EXPECT_EQ(download.DownloadProgram(0, "KV20.VQ1", bankCount), 1);
        EXPECT_EQ(display.messages, std::vector<std::string>{c.message});
        // In the second case the main file is present and usable, yet it is not written either:
        // both files must be found before the first write.
        EXPECT_EQ(Writes(), std::vector<SeenRequest>{(SeenRequest{13, 0, 0})}) << "nothing written before request 13";
    }
}

TEST_F(ProgramDownloadTest, FilesThatAreNoProgramAreRefusedBeforeAnythingIsWritten)
{
    std::string manyBlocks;
    // One block more than the 26 allowed. A directory of 26 four-byte entries from offset 14 ends
    // at 118, inside the 120-byte header.
    for (int i = 0; i < 27; ++i)
        manyBlocks += DataLine({1, 2}, true);
    std::string tooMuch;
    // 30736 / 6 + 1 is 5123 lines, or 30738 bytes, two more than 30736. No line has a mark, so the
    // data form a single block and the block limit is not what refuses the file.
    for (int i = 0; i < 30736 / 6 + 1; ++i)
        tooMuch += DataLine(Bytes(6, 0x55));
    // The binary case gives its length of 8 explicitly, because the string would otherwise end at
    // the zero byte. The case without a line feed holds valid data that the reader never delivers,
    // since it hands on a line only at its line feed.
    const struct {
        const char* name;
        std::string text;
        std::string problem;
    } cases[] = {
        {"an empty file", "", "the file holds no program data"},
        {"comments only", "/* 0x01 */\r\n/* nothing */\r\n", "the file holds no program data"},
        {"data only on a last line without a line feed", "0x01, 0x02, \t\t\t", "the file holds no program data"},
        {"a binary file", std::string("0x01\0\x02\x03\n", 8), "the file is not a text file"},
        {"27 blocks", manyBlocks, "the file holds more than 26 blocks"},
        {"more data than the bank holds", tooMuch, "the program does not fit into its bank"},
        {"longer than any program file", std::string(kMaxDownloadFileBytes + 1, ' '), "the file is too long for a program file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "BAD.VQ1", c.text);
        Model().ClearFrameLog();
        display.messages.clear();
        bankCount = 1;
        // The result is 1 for a refused file too, so it does not tell success from failure; the
        // message does.
        EXPECT_EQ(download.DownloadProgram(0, "BAD.VQ1", bankCount), 1);
        EXPECT_EQ(display.messages,
                  std::vector<std::string>{"Error:  VQ-Update file: 'BAD.VQ1' cannot be used: " + c.problem + " !"});
        EXPECT_EQ(Writes(), std::vector<SeenRequest>{(SeenRequest{13, 0, 0})});
    }
}

TEST_F(ProgramDownloadTest, AProcessorThatStopsAnsweringNeverGetsASignature)
{
    // Three blocks of 2 + 30 * 6 = 182 bytes give enough write requests for the later faults to
    // strike between the blocks' data and directory entries.
    std::string text;
    for (int block = 0; block < 3; ++block) {
        text += DataLine({uint8_t(block), 2}, true);
        for (int line = 0; line < 30; ++line)
            text += DataLine(Bytes(6, uint8_t(line)));
    }
    WriteFile(dir / "KV20.VQ1", text);
    // Following the order of the worked example, the first write is the header and the second the
    // byte at 0xF100; the fifth and ninth fall among the blocks. All of them come before the
    // signature.
    for (const char* fault : {"stop:op=5:from=1", "stop:op=5:from=2", "stop:op=5:from=5", "stop:op=5:from=9"}) {
        SCOPED_TRACE(fault);
        Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
        // The order matters: the old fault is cleared first so that the restarted processor
        // answers the mode requests, and the new one is added last so that it strikes only during
        // the download.
        Model().Faults().Clear();
        Model().PowerCycle(clock.NowMicros());
        for (int i = 0; i < 3; ++i)
            link.SetPcMode(1);
        Model().Faults().Add(*sim::ParseFaultRule(fault));
        display.messages.clear();
        bankCount = 1;
        download.DownloadProgram(0, "KV20.VQ1", bankCount);
        // Has to stop the test on a mismatch, because the next line indexes the first message.
        ASSERT_EQ(display.messages.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(display.messages[0].rfind("Error:  Programming failed:", 0), 0u) << display.messages[0];
        EXPECT_NE(Eeprom1(12, 2), (Bytes{'B', '$'})) << "a bank not written completely must not look valid";
        // At least one, not exactly one, as a request may be sent again when no answer comes.
        EXPECT_GE(Model().FramesWithOpcode(13).size(), 1u) << "request 13 is still sent";
    }
}

TEST_F(ProgramDownloadTest, OfflineNothingHappens)
{
    // The file is valid and present, so the result 0 and the silence come from being offline and
    // not from a missing file.
    WriteFile(dir / "KV20.VQ1", DataLine({1, 2}, true));
    link.SetOffline(true);
    EXPECT_EQ(download.DownloadProgram(0, "KV20.VQ1", bankCount), 0);
    link.SetOffline(false);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(display.messages.empty());
}

} // namespace
