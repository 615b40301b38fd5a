// The serial line: rates, crystal variants, line time, and the processor's
// receiver finding its way back into step.
#include "PcEnd.h"
#include "support/Hex.h"

using testsupport::HexBytes;
using simtest::PcEnd;

namespace {

sim::ProcessorConfig Variant(sim::CrystalVariant variant)
{
    sim::ProcessorConfig config;
    config.variant = variant;
    return config;
}

} // namespace

TEST(ProcessorLine, BaudCodesGiveTheRatesOfEachCrystal)
{
    struct Case {
        sim::CrystalVariant variant;
        uint8_t code;
        uint32_t rate;
        bool speaks19200;
    };
    const Case cases[] = {
        {sim::CrystalVariant::Fast230400, 3, 230400, false},
        {sim::CrystalVariant::Fast250000, 3, 250000, false},
        {sim::CrystalVariant::Fast230400, 47, 19200, true},
        {sim::CrystalVariant::Fast250000, 51, 19231, true},
        {sim::CrystalVariant::Fast230400, 51, 17723, false}, // the other variant's code
        {sim::CrystalVariant::Fast250000, 47, 20833, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::RateForBaudCode(c.variant, c.code), c.rate) << int(c.code);
        EXPECT_EQ(sim::RatesMatch(sim::RateForBaudCode(c.variant, c.code), 19200), c.speaks19200) << int(c.code);
    }
}

// Both variants answer at 19200; after SET BAUDRATE 3 only the PC rate that
// matches the crystal gets valid answers, which is how the probing tells them apart.
TEST(ProcessorLine, AfterTheFastCodeOnlyTheMatchingRateIsAnswered)
{
    struct Case {
        sim::CrystalVariant variant;
        uint32_t pcFastRate;
        bool answered;
    };
    const Case cases[] = {
        {sim::CrystalVariant::Fast230400, 230400, true},
        {sim::CrystalVariant::Fast230400, 250000, false},
        {sim::CrystalVariant::Fast250000, 250000, true},
        {sim::CrystalVariant::Fast250000, 230400, false},
    };
    for (const Case& c : cases) {
        PcEnd pc(Variant(c.variant));
        ASSERT_TRUE(pc.Exchange({0x0A, 3}, 2, 10).ValidFor(0x0A, 2));
        EXPECT_EQ(pc.Model().Rate(), sim::FastRate(c.variant));
        pc.SetRate(c.pcFastRate);
        pc.EnterPcMode();
        const auto reply = pc.Exchange({8}, 174);
        EXPECT_EQ(reply.ValidFor(8, 174), c.answered) << c.pcFastRate << ": " << HexBytes(reply.bytes);
        // The PC's 19200 no longer reaches a processor at its fast rate.
        pc.SetRate(19200);
        EXPECT_FALSE(pc.Exchange({0x0A, 3}, 2, 10).ValidFor(0x0A, 2));
        EXPECT_EQ(pc.Model().ViolationCount(), 0u);
    }
}

TEST(ProcessorLine, ReturnCodeBringsTheProcessorBackTo19200)
{
    for (auto [variant, code] : {std::pair(sim::CrystalVariant::Fast230400, uint8_t(47)),
                                 std::pair(sim::CrystalVariant::Fast250000, uint8_t(51))}) {
        PcEnd pc(Variant(variant));
        ASSERT_TRUE(pc.Exchange({0x0A, 3}, 2, 10).ValidFor(0x0A, 2));
        pc.SetRate(sim::FastRate(variant));
        // The answer to the return code still comes at the fast rate.
        ASSERT_TRUE(pc.Exchange({0x0A, code}, 2, 10).ValidFor(0x0A, 2));
        pc.SetRate(19200);
        EXPECT_TRUE(pc.Exchange({0x0A, 3}, 2, 10).ValidFor(0x0A, 2)) << int(code);
    }
}

TEST(ProcessorLine, AnswerIsReadableAfterLineTimeAndReplyTime)
{
    PcEnd pc;
    pc.Model().Timing().replyMicros = 500;
    pc.device->Purge(FT_PURGE_RX | FT_PURGE_TX);
    const uint64_t start = pc.clock.NowMicros();
    pc.Send(testsupport::RequestFrame({0x0A, 3}));
    // 7 bytes out and 7 bytes back at 19200 (520.8 us a byte), 500 us between.
    const uint64_t complete = start + 3646 + 500 + 3646;
    pc.clock.Advance(complete - 1 - start);
    EXPECT_LT(pc.Waiting(), 7u);
    pc.clock.Advance(1);
    EXPECT_EQ(pc.Waiting(), 7u);
}

// Seven bytes each way at 19200 take 7.3 ms on the line: an exchange that
// waits 5 polls of 1 ms for the probe's answer does not see it.
TEST(ProcessorLine, ProbeAt19200NeedsEightMilliseconds)
{
    for (auto [polls, answered] : {std::pair(5, false), std::pair(7, false), std::pair(8, true)}) {
        PcEnd pc;
        EXPECT_EQ(pc.Exchange({0x0A, 3}, 2, polls).ValidFor(0x0A, 2), answered) << polls;
    }
}

TEST(ProcessorLine, PollCountDecidesExactlyAtTheBoundary)
{
    // At 250000 a 14-byte DSP write and its 10-byte answer take 0.96 ms on the
    // line; with a 28.5 ms reply time the answer is complete after 29.46 ms.
    sim::ProcessorConfig config;
    config.timing.replyMicros = 28500;
    for (auto [polls, answered] : {std::pair(29, false), std::pair(30, true)}) {
        PcEnd pc(config);
        pc.Exchange({0x0A, 3}, 2, 100);
        pc.SetRate(250000);
        pc.EnterPcMode();
        const auto reply = pc.Exchange({3, 0, 1, 0x01, 0x23, 0, 0x80, 0, 0}, 5, polls);
        EXPECT_EQ(reply.ValidFor(3, 5), answered) << polls;
    }
}

TEST(ProcessorLine, ReadTimeoutMovesTheVirtualClock)
{
    PcEnd pc;
    pc.device->SetTimeouts(50, 300);
    pc.EnterPcMode();
    pc.Send(testsupport::RequestFrame({0x0B, 1}));
    const uint64_t before = pc.clock.NowMicros();
    std::vector<uint8_t> buffer(20);
    uint32_t read = 0;
    ASSERT_EQ(pc.device->Read(buffer.data(), 20, &read), FT_OK);
    EXPECT_EQ(read, 7u); // the whole answer, then the time-out ran out
    EXPECT_EQ(pc.clock.NowMicros(), before + 50000);
    // Enough bytes: returns as soon as they are there.
    pc.Send(testsupport::RequestFrame({0x0B, 1}));
    const uint64_t second = pc.clock.NowMicros();
    ASSERT_EQ(pc.device->Read(buffer.data(), 7, &read), FT_OK);
    EXPECT_EQ(read, 7u);
    EXPECT_EQ(pc.clock.NowMicros(), second + 3646 + 500 + 3646);
}

TEST(ProcessorLine, MismatchedRatesGarbleWithoutViolations)
{
    PcEnd pc;
    pc.EnterPcMode();
    pc.SetRate(250000);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(pc.Exchange({0x0B, 1}, 2, 30).ValidFor(0x0B, 2));
    EXPECT_GT(pc.Model().GarbledBytes(), 0u);
    EXPECT_EQ(pc.Model().ViolationCount(), 0u);
    EXPECT_TRUE(pc.Model().FramesWithOpcode(0x0B).empty());
    pc.SetRate(19200);
    pc.clock.Sleep(30);
    EXPECT_TRUE(pc.Exchange({0x0B, 1}, 2).ValidFor(0x0B, 2));
}

TEST(ProcessorLine, ReceiverFindsTheNextRequestAfterRubbish)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> before;
    };
    const Case cases[] = {
        {"synchronisation bytes", {0x42, 0x00, 0x42, 0x00, 0x42, 0x00, 0x42, 0x00, 0x42, 0x00}},
        {"stray bytes", {0x13, 0x37, 0x00, 0xFF, 0x42}},
        {"a false header that swallows the request", {0x42, 0x20, 0xDF, 0x01, 0x05}},
        {"half a frame", {0x42, 0x03, 0xFC, 0x01, 0x0B}},
    };
    for (const Case& c : cases) {
        PcEnd pc;
        pc.EnterPcMode();
        pc.Model().InjectNoise(c.before, pc.clock.NowMicros());
        const auto reply = pc.Exchange({0x0B, 1}, 2, 50);
        EXPECT_TRUE(reply.ValidFor(0x0B, 2)) << c.what << ": " << HexBytes(reply.bytes);
        EXPECT_EQ(pc.Model().ViolationCount(), 0u) << c.what;
    }
}

TEST(ProcessorLine, PowerCycleReturnsTo19200AndLeavesPcMode)
{
    PcEnd pc;
    pc.Model().SetStateScript({2, 1});
    ASSERT_TRUE(pc.Exchange({0x0A, 3}, 2, 10).ValidFor(0x0A, 2));
    pc.SetRate(250000);
    pc.EnterPcMode();
    pc.Exchange({8}, 174);
    pc.Model().Memories().WriteEeprom(sim::Eeprom::Program1, 0, std::vector<uint8_t>{0x5A});

    pc.Model().PowerCycle(pc.clock.NowMicros());
    EXPECT_EQ(pc.Model().Rate(), 19200u);
    EXPECT_FALSE(pc.Model().PcMode());
    EXPECT_EQ(pc.Model().NextState(), 2);
    EXPECT_EQ(pc.Model().Memories().ReadEeprom(sim::Eeprom::Program1, 0, 1)[0], 0x5A);
}

TEST(ProcessorLine, LongRubbishNeitherHarmsNorHangsTheReceiver)
{
    PcEnd pc;
    pc.EnterPcMode();
    std::vector<uint8_t> rubbish(20000);
    uint32_t state = 12345;
    for (auto& byte : rubbish) {
        state = state * 1103515245u + 12345u;
        byte = uint8_t(state >> 16);
    }
    // Plenty of frame starts in it, some with complemented lengths.
    for (size_t i = 0; i + 3 < rubbish.size(); i += 97) {
        rubbish[i] = 0x42;
        rubbish[i + 2] = uint8_t(~rubbish[i + 1]);
    }
    pc.Model().InjectNoise(rubbish, pc.clock.NowMicros());
    pc.clock.Sleep(50); // a partial frame left at the end is given up after 20 ms
    EXPECT_TRUE(pc.Exchange({0x0B, 1}, 2).ValidFor(0x0B, 2));
    EXPECT_EQ(pc.Model().ViolationCount(), 0u);
    EXPECT_GT(pc.Model().DiscardedBytes(), 10000u);
}
