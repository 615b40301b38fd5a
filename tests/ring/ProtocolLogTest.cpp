// "Debug.txt" and "alltrans.txt" byte for byte.
#include "RingFakes.h"
#include "devicelink/core/ProtocolLog.h"
#include "support/ByteList.h"
#include "support/FileContents.h"
#include "support/RequestFrame.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

using namespace devicelink;
using testsupport::ByteList;
using testsupport::ReadFileText;
using testsupport::RequestFrame;
namespace fs = std::filesystem;

namespace {

// The 0x01 is what the record prints after "Command:". The frame goes in whole, from its start
// byte 0x42 to its checksum, because the record's count covers every byte.
void LogRequest(ProtocolLog& log, const std::vector<uint8_t>& frame)
{
    log.LogCommand(0x01, frame.data(), frame.size());
}

// Takes a vector so that the length passed to the log cannot differ from the data.
void LogDspWrite(ProtocolLog& log, uint8_t chip, uint16_t address, const std::vector<uint8_t>& data)
{
    log.LogDspWrite(chip, address, data.data(), data.size());
}

// Keeps both logs open in a temporary folder and feeds the log a clock that the tests move by
// hand. Stamps are differences from MarkConnectTime, so a test that leaves the clock alone gets
// 00000000 in front of each record.
class ProtocolLogFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        debugPath = dir / "Debug.txt";
        dspPath = dir / "alltrans.txt";
        ASSERT_TRUE(log.OpenDspWriteLog(dspPath));
        ASSERT_TRUE(log.OpenDebugLog(debugPath));
        // The clock must be set before MarkConnectTime reads it: 10 hours are 10 * 3600 * 1000 =
        // 36,000,000 ms. Marking first would take 0 as the reference and put ten hours into each
        // stamp.
        now = 36'000'000; // 10:00:00.000 UTC
        log.MarkConnectTime();
    }
    void TearDown() override
    {
        // Some tests have closed the log themselves by now, so Close has to tolerate a second
        // call.
        log.Close();
    }
    // The tests read the files while the log still has them open. The comparisons therefore need
    // each record to be in the file by the time the log call returns.
    std::string Debug() { return ReadFileText(debugPath); }
    std::string DspWrites() { return ReadFileText(dspPath); }

    testsupport::TemporaryFolder dir{"ring-log"};
    fs::path debugPath, dspPath;
    std::atomic<int32_t> now{0};
    // The clock function looks at the current value on each call, so changing the member is enough
    // to move time. It must be declared before the log that reads it.
    ProtocolLog log{[this] { return now.load(); }};
};

TEST_F(ProtocolLogFiles, TheDspWriteExampleInBothFiles)
{
    // Moves the clock 1234 ms past the connect time, which gives the stamp 00001234.
    now += 1234;
    std::vector<uint8_t> data = ByteList({0x00, 0x80, 0x00, 0x00});
    log.LogDspWrite(0, 291, data.data(), data.size());
    // Address 291 is 0x0123, the bytes 01, 23 of the frame. The nine payload bytes get four in
    // front and one behind, hence 14 in all. The length byte 0A counts the payload and the 01
    // before it, F5 is its complement, and A8 is the low byte of the payload sum 03 + 01 + 01 + 23
    // + 80.
    LogRequest(log, RequestFrame(ByteList({0x03, 0x00, 0x01, 0x01, 0x23, 0x00, 0x80, 0x00, 0x00})));
    // This file shows the address in decimal, padded to four places, and the bytes as lower-case
    // hex padded with a space, unlike the two-digit upper-case hex of the debug log.
    EXPECT_EQ(DspWrites(), "\n-> DSP0 Address= 291 \n 0,80, 0, 0,\n");
    EXPECT_EQ(Debug(), "00001234 Command: 01, Anz:  14  WRITE DSP     \n"
                       "     42, 0A, F5, 01, 03, 00, 01, 01, 23, 00, 80, 00, 00, A8,\n");
}

// One request and its answer for each request the programs send; the time
// stamps are left aside (0 here). Answers are logged after byte 2 was
// complemented by the exchange, so a valid answer shows bytes 1 and 2 equal.
struct RecordCase {
    const char* name;
    std::vector<uint8_t> request;
    std::vector<uint8_t> answer; // empty: no answer record (PC MODE)
    std::string expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to the existing fixture, so each case starts with freshly
// opened files and a clock at the connect time.
class RequestRecords : public ProtocolLogFiles, public ::testing::WithParamInterface<RecordCase> {};

// Compares the whole file and not just a part of it, so a surplus record, for example an answer to
// PC MODE, fails as well as a wrong one.
TEST_P(RequestRecords, Golden)
{
    const RecordCase& c = GetParam();
    LogRequest(log, c.request);
    if (!c.answer.empty())
        log.LogAnswer(0x01, c.answer.data(), c.answer.size());
    EXPECT_EQ(Debug(), c.expected) << c.name;
}

// In the expected texts the count after "Anz:" is the whole frame in decimal, three places wide.
// "Answer" is one letter shorter than "Command" and gets one more space before the name, which
// keeps the names in one column. For READ EEPROM the payload has 6 bytes, so the length byte is
// 07, the count 11, and the checksum the low byte of 04 + F1 + 00 + 02 + FF + FF = F5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RequestRecords,
    ::testing::Values(
        RecordCase{"READ DSP",
                   RequestFrame(ByteList({0x02, 0x01, 0x04, 0x56, 0xFF, 0xFF, 0xFF, 0xFF})),
                   ByteList({0x43, 0x09, 0x09, 0x01, 0x02, 0x01, 0x04, 0x56, 0x00, 0x3C, 0x00, 0x00, 0xDA}),
                   "00000000 Command: 01, Anz:  13  READ DSP      \n"
                   "     42, 09, F6, 01, 02, 01, 04, 56, FF, FF, FF, FF, 59,\n"
                   "00000000 Answer: 01, Anz:  13   READ DSP      \n"
                   "     43, 09, 09, 01, 02, 01, 04, 56, 00, 3C, 00, 00, DA,\n"},
        RecordCase{"WRITE DSP",
                   RequestFrame(ByteList({0x03, 0x00, 0x01, 0x01, 0x23, 0x00, 0x80, 0x00, 0x00})),
                   ByteList({0x43, 0x06, 0x06, 0x01, 0x03, 0x00, 0x01, 0x01, 0x23, 0x28}),
                   "00000000 Command: 01, Anz:  14  WRITE DSP     \n"
                   "     42, 0A, F5, 01, 03, 00, 01, 01, 23, 00, 80, 00, 00, A8,\n"
                   "00000000 Answer: 01, Anz:  10   WRITE DSP     \n"
                   "     43, 06, 06, 01, 03, 00, 01, 01, 23, 28,\n"},
        RecordCase{"READ EEPROM",
                   RequestFrame(ByteList({0x04, 0xF1, 0x00, 0x02, 0xFF, 0xFF})),
                   ByteList({0x43, 0x07, 0x07, 0x01, 0x04, 0xF1, 0x00, 0x02, 0x68, 0x02, 0xC2}),
                   "00000000 Command: 01, Anz:  11  READ EEPROM   \n"
                   "     42, 07, F8, 01, 04, F1, 00, 02, FF, FF, F5,\n"
                   "00000000 Answer: 01, Anz:  11   READ EEPROM   \n"
                   "     43, 07, 07, 01, 04, F1, 00, 02, 68, 02, C2,\n"},
        RecordCase{"WRITE EEPROM",
                   RequestFrame(ByteList({0x05, 0x44, 0x00, 0x02, 0x12, 0x34})),
                   ByteList({0x43, 0x06, 0x06, 0x01, 0x05, 0x44, 0x00, 0x02, 0x12, 0x9F}),
                   "00000000 Command: 01, Anz:  11  WRITE EEPROM  \n"
                   "     42, 07, F8, 01, 05, 44, 00, 02, 12, 34, 91,\n"
                   "00000000 Answer: 01, Anz:  10   WRITE EEPROM  \n"
                   "     43, 06, 06, 01, 05, 44, 00, 02, 12, 9F,\n"},
        RecordCase{"WRITE AVREEP",
                   RequestFrame(ByteList({0x07, 0x00, 0x01, 0x01, 0x05})),
                   ByteList({0x43, 0x06, 0x06, 0x01, 0x07, 0x00, 0x01, 0x01, 0x05, 0x0E}),
                   "00000000 Command: 01, Anz:  10  WRITE AVREEP  \n"
                   "     42, 06, F9, 01, 07, 00, 01, 01, 05, 0E,\n"
                   "00000000 Answer: 01, Anz:  10   WRITE AVREEP  \n"
                   "     43, 06, 06, 01, 07, 00, 01, 01, 05, 0E,\n"},
        RecordCase{"PC MODE has no answer record", RequestFrame(ByteList({0x09, 0x01})), {},
                   "00000000 Command: 01, Anz:   7  PC MODE       \n"
                   "     42, 03, FC, 01, 09, 01, 0A,\n"},
        RecordCase{"SET BAUDRATE", RequestFrame(ByteList({0x0A, 0x03})), ByteList({0x43, 0x03, 0x03, 0x01, 0x0A, 0x03, 0x0D}),
                   "00000000 Command: 01, Anz:   7  SET BAUDRATE  \n"
                   "     42, 03, FC, 01, 0A, 03, 0D,\n"
                   "00000000 Answer: 01, Anz:   7   SET BAUDRATE  \n"
                   "     43, 03, 03, 01, 0A, 03, 0D,\n"},
        RecordCase{"request 11", RequestFrame(ByteList({0x0B, 0x01})), ByteList({0x43, 0x03, 0x03, 0x01, 0x0B, 0x01, 0x0C}),
                   "00000000 Command: 01, Anz:   7   UNKNOWN      \n"
                   "     42, 03, FC, 01, 0B, 01, 0C,\n"
                   "00000000 Answer: 01, Anz:   7    UNKNOWN      \n"
                   "     43, 03, 03, 01, 0B, 01, 0C,\n"},
        RecordCase{"request 13", RequestFrame(ByteList({0x0D})), ByteList({0x43, 0x02, 0x02, 0x01, 0x0D, 0x0D}),
                   "00000000 Command: 01, Anz:   6   UNKNOWN      \n"
                   "     42, 02, FD, 01, 0D, 0D,\n"
                   "00000000 Answer: 01, Anz:   6    UNKNOWN      \n"
                   "     43, 02, 02, 01, 0D, 0D,\n"},
        RecordCase{"second program EEPROM (0x11)", RequestFrame(ByteList({0x11, 0x00, 0x10, 0x01, 0xAB})), {},
                   "00000000 Command: 01, Anz:  10   UNKNOWN      \n"
                   "     42, 06, F9, 01, 11, 00, 10, 01, AB, CD,\n"}),
    [](const ::testing::TestParamInfo<RecordCase>& testCase) { return "kind" + std::to_string(testCase.index); });

TEST(OpcodeLogName, EveryNameIsFourteenCharactersAndALineBreak)
{
    // The position in this table is the opcode, so the order matters: READ DSP is 2 and WRITE DSP
    // is 3, as in the frames above.
    const char* names[] = {"IIC SEND", "IIC READ", "READ DSP", "WRITE DSP", "READ EEPROM", "WRITE EEPROM",
                           "READ AVREEP", "WRITE AVREEP", "EEPROMOFFSET", "PC MODE", "SET BAUDRATE"};
    // Goes through every value a byte can take, since the opcode may come from a damaged or
    // unfinished answer. Eleven names cover 0 to 10; from 11 on the name is " UNKNOWN" with a
    // leading space of its own.
    for (int op = 0; op < 256; ++op) {
        std::string expected = op < 11 ? names[op] : " UNKNOWN";
        // The longest names have 12 characters, so this pads and never cuts: "READ DSP" gets six
        // spaces.
        expected.resize(14, ' ');
        EXPECT_EQ(OpcodeLogName(uint8_t(op)), expected + "\n") << op;
    }
}

TEST_F(ProtocolLogFiles, AFortyByteFrameWrapsAfterThirtyTwoBytes)
{
    std::vector<uint8_t> frame(40);
    for (int i = 0; i < 40; ++i)
        frame[size_t(i)] = uint8_t(i);
    // Byte 4 is the opcode and picks the name. Counting up had left 0x04 there, which would read
    // READ EEPROM.
    frame[4] = 0x08;
    LogRequest(log, frame);
    std::string expected = "00000000 Command: 01, Anz:  40  EEPROMOFFSET  \n    ";
    // Builds the first line from the frame itself, so it includes the 0x08 put in at byte 4.
    for (int i = 0; i < 32; ++i) {
        char item[8];
        std::snprintf(item, sizeof item, " %02X,", frame[size_t(i)]);
        expected += item;
    }
    // The continuation line is indented by four spaces, and each byte brings one more in front.
    // The remaining eight bytes are 32 to 39, or 20 to 27 in hex.
    expected += "\n    ";
    expected += " 20, 21, 22, 23, 24, 25, 26, 27,\n";
    EXPECT_EQ(Debug(), expected);
}

// The wrap comes right after the 32nd byte, whether or not another byte follows. A frame of
// exactly 32 bytes therefore ends with an indented line that holds nothing.
TEST_F(ProtocolLogFiles, AThirtyTwoByteFrameEndsWithALineOfFourSpaces)
{
    std::vector<uint8_t> frame(32, 0xAA);
    frame[4] = 0x03;
    LogRequest(log, frame);
    std::string text = Debug();
    // Stops the test before size() - 7 can wrap around on a text that is too short, which would
    // make substr throw.
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ(text.substr(text.size() - 7), ",\n    \n");
}

// The line breaks after each fourth byte and not at the end of the data. Six bytes leave "a, 5,"
// without a break, and the next record's own leading break ends that line. After four bytes both
// breaks occur and leave an empty line between records.
TEST_F(ProtocolLogFiles, ASixByteDspWriteLeavesItsLastLineOpen)
{
    LogDspWrite(log, 1, 0x1234, ByteList({0xFF, 0x80, 0x00, 0x00, 0x0A, 0x05}));
    // 65535 has five digits and simply overruns the four places that pad smaller addresses.
    LogDspWrite(log, 2, 65535, ByteList({0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(DspWrites(), "\n-> DSP1 Address=4660 \n"
                           "ff,80, 0, 0,\n"
                           " a, 5,"
                           "\n-> DSP2 Address=65535 \n"
                           " 0, 0, 0, 1,\n");
}

TEST_F(ProtocolLogFiles, AShortAnswerTakesItsNameFromTheBuffersByteFour)
{
    // The exchange presets byte 4 of its answer buffer to 0xFF.
    std::vector<uint8_t> buffer(16, 0);
    // The length passed below is shorter than the five bytes needed to reach the opcode, yet the
    // name is still taken from byte 4. A caller must hand over a buffer that reaches that far,
    // whatever number of bytes arrived.
    buffer[0] = 0x43;
    buffer[1] = 0x06;
    buffer[4] = 0xFF;
    log.LogAnswer(0x01, buffer.data(), 2);
    // A later attempt finds the echo of an earlier one there.
    buffer[4] = 0x03;
    // With a length of 0 the record still has its second line, which consists of the indentation
    // alone.
    log.LogAnswer(0x01, buffer.data(), 0);
    EXPECT_EQ(Debug(), "00000000 Answer: 01, Anz:   2    UNKNOWN      \n"
                       "     43, 06,\n"
                       "00000000 Answer: 01, Anz:   0   WRITE DSP     \n"
                       "    \n");
}

TEST_F(ProtocolLogFiles, RetryAndErrorLines)
{
    // Attempts count from 0 and are printed in hex, so the twentieth retry is number 19, shown as
    // 13, and the error after it shows 20 as 14.
    for (int attempt = 0; attempt < 20; ++attempt)
        log.LogRetry(attempt, 0);
    log.LogError(20, 3);
    std::string text = Debug();
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // file begins without scanning the rest.
    EXPECT_EQ(text.rfind("!!! TX Repeat !!! 00 00 \n\n!!! TX Repeat !!! 01 00 \n\n", 0), 0u);
    EXPECT_NE(text.find("!!! TX Repeat !!! 13 00 \n\n!!! Error !!! 14 03 \n\n"), std::string::npos);
}

// Time stamps: milliseconds since midnight UTC minus the same at "Connect".
struct StampCase {
    int32_t connect;
    int32_t now;
    const char* stamp;
    friend void PrintTo(const StampCase& c, std::ostream* os)
    {
        *os << "connect " << c.connect << ", now " << c.now << " -> " << c.stamp;
    }
};

// Does not use the file fixture, because each case needs its own connect time before
// MarkConnectTime is called.
class TimeStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(TimeStamps, RelativeToConnect)
{
    const StampCase& c = GetParam();
    const testsupport::TemporaryFolder dir("ring-stamp");
    const fs::path path = dir / "Debug.txt";
    // Captured by reference in the clock function: it holds the connect time while that is marked
    // and the record's time afterwards.
    int32_t now = c.connect;
    ProtocolLog log([&now] { return now; });
    ASSERT_TRUE(log.OpenDebugLog(path));
    log.MarkConnectTime();
    now = c.now;
    LogRequest(log, RequestFrame(ByteList({0x09, 0x00})));
    log.Close();
    std::string text = ReadFileText(path);
    // The stamp is everything up to the first space, so a negative one of nine characters is
    // compared whole.
    EXPECT_EQ(text.substr(0, text.find(' ')), c.stamp);
}

// The stamp is the plain difference, zero-padded to eight places with the sign counted among them:
// 35,999,000 - 36,000,000 gives -0001000. No day is added after midnight, so 5 - 86,399,990 stays
// -86399985 and needs nine places.
INSTANTIATE_TEST_SUITE_P(
    Clock, TimeStamps,
    ::testing::Values(StampCase{0, 0, "00000000"}, StampCase{36'000'000, 36'001'234, "00001234"},
                      StampCase{1000, 87'654'321, "87653321"},
                      // Connected before midnight, logged after it: negative.
                      StampCase{86'399'990, 5, "-86399985"}, StampCase{86'399'000, 1'000'000, "-85399000"},
                      StampCase{36'000'000, 35'999'000, "-0001000"}));

// A day has 24 * 3600 * 1000 = 86,400,000 ms, so the last valid value is one less. The range fits
// easily into int32_t.
TEST(ProtocolLog, TheSystemTimeOfDayIsWithinADay)
{
    int32_t t = SystemMillisecondsSinceMidnightUtc();
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 86'400'000);
}

// After a failed open the log calls must do nothing rather than crash. This log also has no clock
// passed in and no connect time marked, so a default-constructed one has to accept records too.
TEST(ProtocolLog, AFileThatCannotBeCreatedIsSimplyNotWritten)
{
    ProtocolLog log;
    EXPECT_FALSE(log.OpenDebugLog("/nonexistent-dir/Debug.txt"));
    EXPECT_FALSE(log.OpenDspWriteLog("/nonexistent-dir/alltrans.txt"));
    LogRequest(log, RequestFrame(ByteList({0x09, 0x00})));
    LogDspWrite(log, 0, 1, ByteList({1, 2, 3, 4}));
    log.LogRetry(0, 0);
    EXPECT_FALSE(log.IsDebugLogOpen());
}

TEST_F(ProtocolLogFiles, OpeningEmptiesAnExistingFileAndCloseEndsWriting)
{
    LogDspWrite(log, 0, 1, ByteList({1, 2, 3, 4}));
    log.Close();
    // Makes sure that there was something to empty; otherwise the check after reopening would
    // prove nothing.
    EXPECT_FALSE(DspWrites().empty());
    ASSERT_TRUE(log.OpenDspWriteLog(dspPath));
    EXPECT_EQ(DspWrites(), "");
    log.Close();
    LogDspWrite(log, 0, 1, ByteList({1, 2, 3, 4}));
    EXPECT_EQ(DspWrites(), "") << "nothing is written after closing";
}

TEST_F(ProtocolLogFiles, LineBreaksAreSingleLineFeeds)
{
    // On Windows a file written in text mode would get a carriage return before each line feed,
    // and the byte-for-byte comparisons in this file would no longer hold.
    LogRequest(log, RequestFrame(ByteList({0x08})));
    LogDspWrite(log, 0, 1, ByteList({1, 2, 3, 4}));
    EXPECT_EQ(Debug().find('\r'), std::string::npos);
    EXPECT_EQ(DspWrites().find('\r'), std::string::npos);
}

} // namespace

// The bootloader entry's key is never written: not of the request, not of its answer,
// also when the answer's opcode byte came damaged; the next request is written whole.
TEST_F(ProtocolLogFiles, TheBootloaderKeyIsNeverWritten)
{
    // Opcode 0x0C at byte 4 marks the entry request. The four bytes after it are the key, and the
    // last byte stands where other frames carry their checksum.
    const std::vector<uint8_t> entry = ByteList({0x42, 0x06, 0xF9, 0x01, 0x0C, 0xB0, 0x07, 0x1D, 0xE5, 0x77});
    // Byte 4 reads 0x0D here, so the answer alone does not show that it belongs to the entry. The
    // log has to remember that from the request before it.
    const std::vector<uint8_t> damaged = ByteList({0x43, 0x06, 0x06, 0x01, 0x0D, 0xB0, 0x07, 0x1D, 0xE5, 0x77});
    // An ordinary request, which must end the masking.
    const std::vector<uint8_t> next = ByteList({0x42, 0x02, 0xFD, 0x01, 0x05, 0xA6});
    LogRequest(log, entry);
    log.LogAnswer(0x01, damaged.data(), damaged.size());
    LogRequest(log, next);
    const std::string text = Debug();
    // Looks for two of the key's bytes in the whole text. Neither pair of digits occurs in the
    // third frame or in the header lines, so a hit can only come from the key.
    EXPECT_EQ(text.find("B0"), std::string::npos) << text;
    EXPECT_EQ(text.find("E5"), std::string::npos) << text;
    // The opcode stays readable, and the five bytes after it, the last one included, turn into
    // asterisks.
    EXPECT_NE(text.find(" 0C, **, **, **, **, **,"), std::string::npos) << text;
    EXPECT_NE(text.find(" 0D, **, **, **, **, **,"), std::string::npos) << "the answer to the entry\n" << text;
    EXPECT_NE(text.find(" 42, 02, FD, 01, 05, A6,"), std::string::npos) << "the next request\n" << text;
}
