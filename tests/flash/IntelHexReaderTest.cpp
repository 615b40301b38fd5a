// The Intel-HEX reader on its own: what it takes from a record, which records it
// skips, why it refuses a file (with the line); the replay of its fuzz checks over
// the kept inputs; the flashing's two settings and the hidden gesture.
#include "HexText.h"

#include "devicelink/flows/FirmwareGesture.h"
#include "devicelink/flows/FlashingSettings.h"
#include "devicelink/flows/IntelHexFile.h"
#include "support/FileContents.h"
#include "tools/fuzz/IntelHexFuzzer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace flashtest;
using devicelink::HexRecordType;

namespace {

devicelink::IntelHexCheck Read(const std::string& text)
{
    // The length goes along with the pointer, so a zero byte in the text does not end the input.
    return devicelink::ReadIntelHex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(HexPairToByte, UpperAndLowerCaseDigits)
{
    const struct {
        const char* pair;
        uint8_t value;
    } cases[] = {{"00", 0x00}, {"9F", 0x9F}, {"a5", 0xA5}, {"Ff", 0xFF}, {"7e", 0x7E}};
    for (const auto& c : cases)
        EXPECT_EQ(devicelink::HexPairToByte(c.pair), c.value) << c.pair;
}

TEST(IntelHexReader, TakesRecordsAsTokensAndEndsAtTheEndRecord)
{
    // Stray words and blanks between the records must be passed over. The last token starts with a
    // colon but is no valid record, so acceptance shows that reading stopped at the end record.
    const std::string text = "garbage before\n" + HexRecordText(0x0010, 0, {1, 2, 3}) + "  \t" +
                             HexRecordText(0x3800, 0, {4}) + "not-a-record " + HexRecordText(0, 1, {}) +
                             ":this-is-never-read\n";
    const devicelink::IntelHexCheck check = Read(text);
    ASSERT_TRUE(check.Accepted()) << check.problem;
    ASSERT_EQ(check.records.size(), 3u);
    EXPECT_EQ(check.records[0].address, 0x0010);
    EXPECT_EQ(check.records[0].data, (Bytes{1, 2, 3}));
    EXPECT_FALSE(check.records[0].skipped);
    EXPECT_TRUE(check.records[1].skipped) << "at 0x3800: the bootloader's memory";
    EXPECT_EQ(check.records[2].type, HexRecordType::EndOfFile);
}

TEST(IntelHexReader, NamesTheLineOfTheRecordItRefuses)
{
    const std::string text = HexRecordText(0, 0, {1}) + HexRecordText(1, 0, {2}) + HexRecordText(2, 0, {3}, false, 5) +
                             EndRecord();
    const devicelink::IntelHexCheck check = Read(text);
    EXPECT_FALSE(check.Accepted());
    EXPECT_EQ(check.problem, "a record with a wrong checksum (line 3)");
    // The two good records before the bad one are dropped as well, so a caller gets no part of a
    // refused file.
    EXPECT_TRUE(check.records.empty());
}

// Every file the fuzzer kept and a few made by hand keep the reader's rules.
TEST(IntelHexReader, FuzzChecksHoldForTheKeptInputs)
{
    const std::filesystem::path corpus = std::filesystem::path(VELTRONA_SOURCE_DIR) / "tools/fuzz/corpus/intelhex";
    std::vector<std::pair<std::string, Bytes>> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        inputs.emplace_back(entry.path().filename().string(), testsupport::ReadFileBytes(entry.path()));
    // With an empty folder the test would pass without trying a single kept input.
    ASSERT_FALSE(inputs.empty());
    // Among the edges are 300 bytes split into 255 and 45, data that end exactly at 0x3800, and
    // records that go back to 0x10 and run over the bytes already given at 0x20.
    const std::string handMade[] = {
        "", ":", ":00000001FF", ":00000001ff", DataRecords(0, Pattern(300, 1), 255) + EndRecord(),
        DataRecords(0x37F0, Pattern(16, 2)) + EndRecord(), DataRecords(0, Pattern(40, 3)) + EndRecord(40),
        DataRecords(0x20, Pattern(8, 4)) + DataRecords(0x10, Pattern(32, 5)) + EndRecord(),
    };
    for (const std::string& text : handMade)
        inputs.emplace_back("hand-made: " + text.substr(0, 40), Bytes(text.begin(), text.end()));
    for (const auto& [name, bytes] : inputs) {
        // Whether the reader accepts or refuses an input is not checked here: only a broken rule
        // fails the test, under the name of its input.
        for (const std::string& broken : intelhexfuzz::BrokenRules(bytes.data(), bytes.size()))
            ADD_FAILURE() << name << ": " << broken;
    }
}

TEST(FlashingSettings, KeyAndGestureTexts)
{
    EXPECT_EQ(devicelink::ParseBootloaderKey("b0071DE5"), devicelink::kDefaultBootloaderKey);
    // Seven digits, nine digits, a G or a leading blank are refused, not padded or trimmed.
    for (const char* bad : {"", "B0071DE", "B0071DE5F", "B0071DEG", " B0071DE5"})
        EXPECT_FALSE(devicelink::ParseBootloaderKey(bad)) << bad;
    using devicelink::GestureButton;
    EXPECT_EQ(devicelink::ParseFirmwareGesture("rLm"),
              (std::vector<GestureButton>{GestureButton::Right, GestureButton::Left, GestureButton::Middle}));
    for (const char* bad : {"", "RRLRRLRRL", "RX", "R L"})
        EXPECT_FALSE(devicelink::ParseFirmwareGesture(bad)) << bad;
}

TEST(FirmwareGesture, OnlyTheWholeSequenceRevealsTheButton)
{
    // RRRLR ends in RRLR but must not complete: the third R breaks the run, and the two presses
    // before it no longer count. In RRLLRRLR the second L breaks the run, and the full sequence
    // after it completes.
    const struct {
        const char* presses;
        bool complete;
    } cases[] = {
        {"RRLR", true}, {"RRL", false}, {"LLLL", false}, {"RLRRLR", true}, {"RRRLR", false}, {"RRLLRRLR", true},
    };
    for (const auto& c : cases) {
        devicelink::FirmwareGesture gesture(devicelink::FlashingSettings{}.gesture);
        int completions = 0;
        const auto presses = devicelink::ParseFirmwareGesture(c.presses).value();
        // Press yields true on the completing press, so the sum also catches a gesture that
        // reports completion twice.
        for (const auto button : presses)
            completions += gesture.Press(button);
        EXPECT_EQ(completions, c.complete ? 1 : 0) << c.presses;
        EXPECT_EQ(gesture.State() == devicelink::GestureState::Complete, c.complete) << c.presses;
    }
    const auto sequence = devicelink::ParseFirmwareGesture("RRLR").value();
    devicelink::FirmwareGesture off(sequence);
    // One press is already counted at the switch-off, and the whole sequence follows, so neither
    // the begun run nor a new one may complete.
    off.Press(devicelink::GestureButton::Right);
    off.SwitchOff();
    for (const auto button : sequence)
        EXPECT_FALSE(off.Press(button)) << "switched off for the rest of the run";
}

} // namespace
