// The simulated processor answers every request the PC sends, as the PC
// expects it, and refuses frames the PC should never send.
#include "PcEnd.h"
#include "support/ByteList.h"
#include "support/Hex.h"
#include "support/TemporaryFolder.h"

using testsupport::ByteList;
using testsupport::HexBytes;
using simtest::PcEnd;

namespace {

// Takes the first list by value, so the bytes are appended to a copy and a caller can reuse its
// request header.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// Compares whole answers byte for byte. The length byte counts the payload plus the 01 before it,
// the next byte is its complement, and the last is the sum of the payload. For the DSP write the
// payload 03 00 01 23 00 is five bytes, so the length is 06, the complement F9 and the sum 27.
TEST(ProcessorModel, AnswerFramesMatchTheProtocolExamples)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        std::vector<uint8_t> answer; // whole frame
    };
    const Case cases[] = {
        {"SET BAUDRATE 3", ByteList({0x0A, 0x03}), ByteList({0x43, 0x03, 0xFC, 0x01, 0x0A, 0x03, 0x0D})},
        {"request 13", ByteList({0x0D}), ByteList({0x43, 0x02, 0xFD, 0x01, 0x0D, 0x0D})},
        {"request 11 with 1", ByteList({0x0B, 0x01}), ByteList({0x43, 0x03, 0xFC, 0x01, 0x0B, 0x01, 0x0C})},
        {"DSP write", ByteList({0x03, 0x00, 0x01, 0x01, 0x23, 0x00, 0x80, 0x00, 0x00}),
         ByteList({0x43, 0x06, 0xF9, 0x01, 0x03, 0x00, 0x01, 0x23, 0x00, 0x27})},
    };
    for (const Case& c : cases) {
        PcEnd pc;
        pc.EnterPcMode();
        // Exchange takes the payload length and adds the five framing bytes itself, so they come
        // off here: the 10-byte DSP write answer is requested as 5.
        const auto reply = pc.Exchange(c.payload, c.answer.size() - 5);
        EXPECT_EQ(HexBytes(reply.bytes), HexBytes(c.answer)) << c.what;
        EXPECT_EQ(pc.Model().ViolationCount(), 0u) << c.what;
    }
}

TEST(ProcessorModel, IdentificationAnswersTheIdentityWithTheScriptedStates)
{
    PcEnd pc;
    pc.Model().Identity().bankBase[0] = 0x1234;
    pc.Model().Identity().bankBase[1] = 0x89AB;
    // Each identification takes the next state, and the last one stays in force when the script
    // has run out: four requests against three entries give 2, 2, 1, 1.
    pc.Model().SetStateScript({2, 2, 1});
    pc.EnterPcMode();

    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        const auto reply = pc.Exchange({8}, 174);
        // Stops the test on a bad answer, because the fixed offsets below would reach past the end
        // of a short payload.
        ASSERT_TRUE(reply.ValidFor(8, 174)) << HexBytes(reply.bytes);
        const auto payload = reply.Payload();
        // 0xAF is 175: the 174 payload bytes and the 01 that the length also counts.
        EXPECT_EQ(reply.bytes[1], 0xAF);
        // The two bank bases follow the opcode, high byte first, so 0x1234 and 0x89AB fill payload
        // bytes 1 to 4; the state comes right after them, at 5.
        EXPECT_EQ(HexBytes({payload.begin() + 1, payload.begin() + 5}), "12 34 89 AB");
        EXPECT_EQ(std::string(payload.begin() + 6, payload.begin() + 14), "A6-V1.07");
        EXPECT_EQ(std::string(payload.begin() + 142, payload.begin() + 158), "KV20     SIM-A  ");
        states.push_back(payload[5]);
    }
    EXPECT_EQ(states, (std::vector<int>{2, 2, 1, 1}));
}

// Checks each write twice: directly in the model's memory, then through the read request where
// there is one. A write and a read that were wrong in the same way would still fail the direct
// check.
TEST(ProcessorModel, MemoriesAreWrittenAndReadBack)
{
    PcEnd pc;
    pc.EnterPcMode();
    struct Case {
        const char* what;
        std::vector<uint8_t> write;   // payload
        // A DSP read has no count byte: its number of 0xFF fillers says how many bytes are wanted.
        // An EEPROM read carries both, and they have to agree.
        std::vector<uint8_t> read;    // payload, or empty when no read request exists
        std::vector<uint8_t> data;
        std::function<std::vector<uint8_t>(sim::ProcessorModel&)> stored;
    };
    const auto data = ByteList({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
    const Case cases[] = {
        {"DSP chip 1", Concat(ByteList({3, 1, 1, 0x01, 0x00}), data), Concat(ByteList({2, 1, 0x01, 0x00}), std::vector<uint8_t>(8, 0xFF)),
         data, [](sim::ProcessorModel& m) { return m.Memories().ReadDsp(1, 0x100, 8); }},
        {"program EEPROM", Concat(ByteList({5, 0xF1, 0x00, 8}), data), Concat(ByteList({4, 0xF1, 0x00, 8}), std::vector<uint8_t>(8, 0xFF)),
         data, [](sim::ProcessorModel& m) { return m.Memories().ReadEeprom(sim::Eeprom::Program1, 0xF100, 8); }},
        {"controller EEPROM", Concat(ByteList({7, 0x00, 0x08, 8}), data), Concat(ByteList({6, 0x00, 0x08, 8}), std::vector<uint8_t>(8, 0xFF)),
         data, [](sim::ProcessorModel& m) { return m.Memories().ReadEeprom(sim::Eeprom::Controller, 8, 8); }},
        {"second program EEPROM", Concat(ByteList({0x11, 0x79, 0xF0, 8}), data), {},
         data, [](sim::ProcessorModel& m) { return m.Memories().ReadEeprom(sim::Eeprom::Program2, 0x79F0, 8); }},
    };
    for (const Case& c : cases) {
        const auto ack = pc.Exchange(c.write, 5);
        ASSERT_TRUE(ack.ValidFor(c.write[0], 5)) << c.what << ": " << HexBytes(ack.bytes);
        EXPECT_EQ(HexBytes(c.stored(pc.Model())), HexBytes(c.data)) << c.what;
        if (!c.read.empty()) {
            // A read answer repeats four header bytes before the data, hence 8 + 4 = 12 here and
            // the skip of four below.
            const auto reply = pc.Exchange(c.read, c.data.size() + 4);
            ASSERT_TRUE(reply.ValidFor(c.read[0], c.data.size() + 4)) << c.what << ": " << HexBytes(reply.bytes);
            const auto payload = reply.Payload();
            EXPECT_EQ(HexBytes({payload.begin() + 4, payload.end()}), HexBytes(c.data)) << c.what;
        }
    }
    // Each memory kept only its own write.
    EXPECT_EQ(HexBytes(pc.Model().Memories().ReadDsp(0, 0x100, 4)), "00 00 00 00");
    // Program1 was written at this same address, so a mix-up of the two program EEPROMs would show
    // here; unwritten EEPROM cells read FF, unlike the zeros of DSP memory.
    EXPECT_EQ(HexBytes(pc.Model().Memories().ReadEeprom(sim::Eeprom::Program2, 0xF100, 2)), "FF FF");
    EXPECT_EQ(pc.Model().ViolationCount(), 0u);
}

// Four bytes from 0xFFFE: 1 and 2 fill the last two cells, 3 and 4 continue at address 0.
TEST(ProcessorModel, EepromAddressesWrapAt64K)
{
    PcEnd pc;
    pc.EnterPcMode();
    ASSERT_TRUE(pc.Exchange({5, 0xFF, 0xFE, 4, 1, 2, 3, 4}, 5).ValidFor(5, 5));
    EXPECT_EQ(HexBytes(pc.Model().Memories().ReadEeprom(sim::Eeprom::Program1, 0, 2)), "03 04");
}

TEST(ProcessorModel, LevelWordFollowsTheSelectedChannel)
{
    PcEnd pc;
    pc.EnterPcMode();
    pc.Model().SetLevelWord(0, 0x200);
    pc.Model().SetLevelSelector(0, 0x70D, 4);
    pc.Model().SetLevel(0, 10);
    pc.Model().SetLevel(2, 100);
    // Reads one DSP word at 0x200 with four fillers. Payload byte 5 is the word's second byte,
    // after the four header bytes, and holds the level.
    auto level = [&] {
        const auto reply = pc.Exchange({2, 0, 0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 8);
        EXPECT_TRUE(reply.ValidFor(2, 8));
        return int(reply.Payload().at(5));
    };
    // No selector has been written yet, and the level word shows channel 0.
    EXPECT_EQ(level(), 10);
    // Selector words: one-hot 0x00800000 at channel 2.
    std::vector<uint8_t> select{3, 0, 1, 0x07, 0x0D};
    // Reserved up front: without it GCC 12 at -O3 warns falsely (-Warray-bounds) on the inserts.
    select.reserve(select.size() + 4 * 4);
    // Appends one four-byte word per channel, so only the third becomes 00 80 00 00 and the single
    // write at 0x70D selects channel 2.
    for (int c = 0; c < 4; ++c)
        select.insert(select.end(), {0x00, uint8_t(c == 2 ? 0x80 : 0x00), 0x00, 0x00});
    ASSERT_TRUE(pc.Exchange(select, 5).ValidFor(3, 5));
    EXPECT_EQ(level(), 100);
}

// Each case breaks one rule in an otherwise well-formed frame, whose sum is computed over the
// faulty payload, so that the sum check cannot be what refuses it. Only the last case has a wrong
// sum.
TEST(ProcessorModel, FramesThePcShouldNeverSendAreRefusedAndCounted)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
    };
    auto frame = testsupport::RequestFrame;
    auto badSum = frame({0x0A, 0x03});
    badSum.back() ^= 0xFF;
    const Case cases[] = {
        {"unknown opcode", frame({0x20, 1})},
        {"IIC SEND", frame({0x00, 1, 2})},
        {"DSP write with third byte 2", frame({3, 0, 2, 0x01, 0x23, 0, 0x80, 0, 0})},
        {"DSP read filler not 0xFF", frame({2, 0, 0x01, 0x23, 0xFF, 0x00, 0xFF, 0xFF})},
        {"EEPROM read count not its length", frame({4, 0xF1, 0x00, 5, 0xFF, 0xFF})},
        {"EEPROM write count not its length", frame({5, 0xF1, 0x00, 1, 0xAA, 0xBB})},
        {"identification with an argument", frame({8, 0})},
        {"PC MODE 2", frame({9, 2})},
        {"wrong sum", badSum},
    };
    for (const Case& c : cases) {
        // A new processor for each case, so that a count of exactly 1 belongs to this frame alone.
        PcEnd pc;
        pc.EnterPcMode();
        pc.device->Purge(FT_PURGE_RX | FT_PURGE_TX);
        // Sent raw, since Exchange would build a frame of its own around a payload and could not
        // carry the wrong sum.
        pc.Send(c.frame);
        // Silence can only be shown by waiting; the clock is virtual, so the 300 ms cost no real
        // time.
        pc.clock.Sleep(300);
        EXPECT_EQ(pc.Waiting(), 0u) << c.what;
        EXPECT_EQ(pc.Model().ViolationCount(), 1u) << c.what;
        // The processor is still in step: the next request is answered.
        EXPECT_TRUE(pc.Exchange({0x0B, 1}, 2).ValidFor(0x0B, 2)) << c.what;
    }
}

TEST(ProcessorModel, RequestsOutsidePcModeAreAnsweredButCounted)
{
    PcEnd pc;
    EXPECT_TRUE(pc.Exchange({0x0A, 3}, 2).ValidFor(0x0A, 2)); // the handshake's probe comes before PC mode
    EXPECT_EQ(pc.Model().ViolationCount(), 0u);
    // The answered probe has moved the processor to its fast rate; the PC must follow before the
    // next request, or its bytes would be garbled.
    pc.SetRate(250000);
    EXPECT_TRUE(pc.Exchange({8}, 174).ValidFor(8, 174));
    // The identification was answered in full and still counted, so an answer alone does not prove
    // that a request was allowed.
    EXPECT_EQ(pc.Model().ViolationCount(), 1u);
    pc.EnterPcMode();
    EXPECT_TRUE(pc.Model().PcMode());
    EXPECT_TRUE(pc.Exchange({8}, 174).ValidFor(8, 174));
    // Still 1: the same request adds nothing once PC mode is on.
    EXPECT_EQ(pc.Model().ViolationCount(), 1u);
}

TEST(ProcessorModel, FrameLogRecordsEveryFrameWithItsOutcome)
{
    PcEnd pc;
    pc.EnterPcMode();
    pc.Exchange({0x0B, 1}, 2);
    // Five polls are enough for a frame that gets no answer: its 6 bytes take about 3.1 ms at
    // 19200, so it has arrived and been judged before the log is read.
    pc.Exchange({0x20}, 1, 5);
    const auto& log = pc.Model().FrameLog();
    // Three frames, because the PC mode request sent by EnterPcMode is logged too, as the one
    // without an answer.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].outcome, sim::FrameOutcome::NoAnswer);
    EXPECT_EQ(log[1].outcome, sim::FrameOutcome::Answered);
    EXPECT_EQ(HexBytes(log[1].answer), "43 03 FC 01 0B 01 0C");
    EXPECT_EQ(log[2].outcome, sim::FrameOutcome::Violation);
    EXPECT_NE(sim::FormatFrameRecord(log[1]).find("42 03 FC 01 0B 01 0C"), std::string::npos);
    EXPECT_EQ(pc.Model().FramesWithOpcode(0x0B).size(), 1u);
}

TEST(ProcessorModel, MemoriesSurviveSaveAndLoad)
{
    const testsupport::TemporaryFolder scratch("simulator-memories");
    const auto folder = scratch / "memories";
    sim::ProcessorMemories saved;
    saved.WriteEeprom(sim::Eeprom::Program1, 0xF100, std::vector<uint8_t>{0x68, 0x02});
    saved.WriteEeprom(sim::Eeprom::Controller, 4, std::vector<uint8_t>{1});
    saved.WriteDsp(3, 0x10, std::vector<uint8_t>{0, 0x80, 0, 0});
    ASSERT_EQ(saved.Save(folder), "");

    sim::ProcessorMemories loaded;
    ASSERT_EQ(loaded.Load(folder), "");
    // Reads one cell more than was written, to show that untouched cells come back as FF after
    // loading.
    EXPECT_EQ(HexBytes(loaded.ReadEeprom(sim::Eeprom::Program1, 0xF100, 3)), "68 02 FF");
    EXPECT_EQ(HexBytes(loaded.ReadEeprom(sim::Eeprom::Controller, 4, 1)), "01");
    EXPECT_EQ(HexBytes(loaded.ReadDsp(3, 0x10, 4)), "00 80 00 00");

    // Shortens one memory file of the folder that has just loaded correctly, so the different
    // result below can only come from its size.
    std::filesystem::resize_file(folder / "eeprom2.bin", 100);
    EXPECT_NE(sim::ProcessorMemories().Load(folder), "");
}

TEST(ProcessorModel, FrameLogForgetsTheOldestBeyondItsLimit)
{
    sim::ProcessorConfig config;
    config.frameLogLimit = 10;
    PcEnd pc(config);
    // This request is the first of the 25 frames counted below; the loop adds 24.
    pc.EnterPcMode();
    for (int i = 0; i < 24; ++i)
        pc.Exchange({0x0B, uint8_t(i)}, 2);
    // An upper bound only: the test does not fix how many old frames are dropped at a time.
    EXPECT_LE(pc.Model().FrameLog().size(), 10u);
    EXPECT_EQ(pc.Model().FramesRecorded(), 25u);
    // Byte 5 is the argument, after four framing bytes and the opcode; 23 is the loop's last
    // value, so the newest frame was kept.
    EXPECT_EQ(pc.Model().FrameLog().back().bytes[5], 23);
}
