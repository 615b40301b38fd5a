// The fault plan: each action does to the line exactly what it says, on the
// requests its rule picks.
#include "PcEnd.h"
#include "support/Hex.h"

using testsupport::HexBytes;
using simtest::PcEnd;

namespace {

// A parse error is recorded as a failure of the calling test, but a default rule is still
// returned, so the test runs on instead of dereferencing an empty optional.
sim::FaultRule Rule(const char* text)
{
    std::string error;
    auto rule = sim::ParseFaultRule(text, &error);
    EXPECT_TRUE(rule.has_value()) << error;
    return rule.value_or(sim::FaultRule{});
}

const std::vector<uint8_t> kWrite{5, 0x10, 0x00, 2, 0xAB, 0xCD}; // 2 bytes at 0x1000
// Counts the answer's data without its framing: the ten bytes 43 06 F9 01 05 10 00 02 00 17 carry
// five, 05 10 00 02 00.
constexpr size_t kWriteAnswer = 5;

} // namespace

TEST(FaultPlan, ReadsAndDescribesRules)
{
    const auto rule = Rule("split=4,3ms:op=3,0x11:from=2:count=all:addr=0x100-0x1FF");
    EXPECT_EQ(rule.action, sim::FaultAction::SplitAnswer);
    EXPECT_EQ(rule.value, 4u);
    // Times are held in microseconds, so 3ms becomes 3000.
    EXPECT_EQ(rule.value2, 3000u);
    EXPECT_EQ(rule.opcodes, (std::set<uint8_t>{3, 0x11}));
    EXPECT_EQ(rule.first, 2u);
    // Zero stands for count=all, meaning no upper limit.
    EXPECT_EQ(rule.count, 0u);
    ASSERT_TRUE(rule.addresses);
    EXPECT_EQ(rule.addresses->second, 0x1FF);
    EXPECT_EQ(sim::DescribeFaultRule(rule), "split=4,3000:op=3,17:from=2:count=all:addr=256-511");
    // The description is itself a valid rule: 3000 without a unit reads back as microseconds, and
    // decimal 256-511 as the same range as 0x100-0x1FF.
    EXPECT_EQ(sim::DescribeFaultRule(Rule(sim::DescribeFaultRule(rule).c_str())), sim::DescribeFaultRule(rule));

    // Among these, 300 does not fit an opcode byte, occurrences count from 1, so from=0 is
    // refused, and 9-1 runs backwards.
    for (const char* bad : {"explode", "delay=x", "lose-answer:op=300", "lose-answer:from=0", "lose-answer:addr=9-1",
                            "lose-answer:colour=red"}) {
        std::string error;
        EXPECT_FALSE(sim::ParseFaultRule(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(FaultPlan, RulesPickTheirRequestsByOpcodeOccurrenceAndAddress)
{
    sim::FaultPlan plan;
    plan.Add(Rule("lose-answer:op=5:from=2:count=2"));
    plan.Add(Rule("delay=1ms:addr=0xF100-0xF17F:count=all"));
    auto actionFor = [&](uint8_t opcode, uint16_t address) {
        // Matching advances the rule's occurrence count, so the expectations below depend on their
        // order. The 4 is the request's length: from 0xF17E it reaches 0xF181, past the range's
        // end at 0xF17F.
        auto rule = plan.Match({opcode, address, 4});
        return rule ? std::string(sim::FaultActionName(rule->action)) : std::string("-");
    };
    EXPECT_EQ(actionFor(5, 0x0000), "-");          // first write
    EXPECT_EQ(actionFor(5, 0x0000), "lose-answer"); // second
    EXPECT_EQ(actionFor(4, 0xF17E), "delay");       // overlaps the range's end
    EXPECT_EQ(actionFor(5, 0xF100), "lose-answer"); // third write: the first rule comes first
    EXPECT_EQ(actionFor(5, 0xF100), "delay");       // fourth: past the first rule's window
    EXPECT_EQ(actionFor(5, 0xF180), "-");
}

// What the PC sees of a 2-byte EEPROM write under each fault, and whether the
// processor carried it out.
TEST(FaultPlan, EachActionShapesTheAnswer)
{
    struct Case {
        const char* rule;
        size_t bytesRead;    // within the PC's 63 polls
        bool valid;          // by the PC's rules
        bool stored;         // the write reached the EEPROM
        const char* answer;  // expected bytes, or "" to skip
    };
    // A reply can be valid although its length or sum is wrong, because the PC's rules do not
    // check those two. Nor does a valid reply prove a write: refuse-write answers normally and
    // stores nothing. The two delays lie on either side of the 63 ms the PC polls.
    const Case cases[] = {
        {"lose-request", 0, false, false, ""},
        {"lose-answer", 0, false, true, ""},
        {"delay=20ms", 10, true, true, ""},
        {"delay=80ms", 0, false, true, ""},
        {"extra=1", 11, false, true, ""},
        {"short=1", 9, false, true, "43 06 F9 01 05 10 00 02 00"},
        {"bad-start", 10, false, true, "42 06 F9 01 05 10 00 02 00 17"},
        {"bad-complement", 10, false, true, "43 06 F8 01 05 10 00 02 00 17"},
        {"bad-header", 10, false, true, "43 06 F9 02 05 10 00 02 00 17"},
        {"wrong-echo", 10, false, true, "43 06 F9 01 06 10 00 02 00 17"},
        {"bad-length", 10, true, true, "43 07 F8 01 05 10 00 02 00 17"},
        {"bad-sum", 10, true, true, "43 06 F9 01 05 10 00 02 00 18"},
        {"refuse-write", 10, true, false, ""},
    };
    for (const Case& c : cases) {
        PcEnd pc;
        // The rate command goes first, at the old rate, and the PC follows; the other order would
        // garble it.
        pc.Exchange({0x0A, 3}, 2, 10);
        pc.SetRate(250000);
        pc.EnterPcMode();
        // Added after the setup and limited to opcode 5, so the fault meets the write and not the
        // exchanges that prepare it.
        pc.Model().Faults().Add(Rule((std::string(c.rule) + ":op=5").c_str()));
        const auto reply = pc.Exchange(kWrite, kWriteAnswer, 63);
        EXPECT_EQ(reply.bytes.size(), c.bytesRead) << c.rule << ": " << HexBytes(reply.bytes);
        EXPECT_EQ(reply.ValidFor(5, kWriteAnswer), c.valid) << c.rule;
        if (*c.answer) {
            EXPECT_EQ(HexBytes(reply.bytes), c.answer) << c.rule;
        }
        // Read straight from the simulated memory, so the check does not depend on the line the
        // fault disturbs.
        const auto stored = pc.Model().Memories().ReadEeprom(sim::Eeprom::Program1, 0x1000, 2);
        EXPECT_EQ(HexBytes(stored) == "AB CD", c.stored) << c.rule;
        // Only the one request was hit: once a late answer is through, the next write goes through.
        pc.clock.Sleep(100);
        const auto retry = pc.Exchange(kWrite, kWriteAnswer, 63);
        EXPECT_TRUE(retry.ValidFor(5, kWriteAnswer)) << c.rule << " then: " << HexBytes(retry.bytes);
        EXPECT_EQ(pc.Model().ViolationCount(), 0u) << c.rule;
    }
}

TEST(FaultPlan, SplitAnswerArrivesInTwoParts)
{
    PcEnd pc;
    pc.EnterPcMode();
    pc.Model().Faults().Add(Rule("split=3,10ms:op=11"));
    pc.device->Purge(FT_PURGE_RX | FT_PURGE_TX);
    pc.Send(testsupport::RequestFrame({0x0B, 1}));
    pc.clock.Sleep(6); // at 19200: request 3.6 ms, reply time 0.5 ms, three bytes 1.6 ms
    EXPECT_EQ(pc.Waiting(), 3u);
    // The second part starts 10 ms after the first ends, at about 15.7 ms, so at 15 ms there are
    // still three bytes. Its four bytes take 2.1 ms and are complete at about 17.8 ms, just before
    // the last check at 18 ms.
    pc.clock.Sleep(9);
    EXPECT_EQ(pc.Waiting(), 3u);
    pc.clock.Sleep(3);
    EXPECT_EQ(pc.Waiting(), 7u);
}

TEST(FaultPlan, StrayBytesFollowAnAnswerAndThePurgeRemovesThem)
{
    PcEnd pc;
    // The rule must be in place before PC mode is entered, since that request, opcode 9, is what
    // triggers it.
    pc.Model().Faults().Add(Rule("stray=3:op=9"));
    pc.EnterPcMode(); // PC MODE has no answer: the stray bytes come all the same
    pc.clock.Sleep(2);
    EXPECT_EQ(pc.Waiting(), 3u);
    EXPECT_TRUE(pc.Exchange({0x0B, 1}, 2).ValidFor(0x0B, 2));
}

TEST(FaultPlan, NoiseAfterARequestDoesNotLoseTheNext)
{
    PcEnd pc;
    pc.EnterPcMode();
    pc.Model().Faults().Add(Rule("noise=40:op=11"));
    EXPECT_TRUE(pc.Exchange({0x0B, 1}, 2).ValidFor(0x0B, 2));
    // Forty noise bytes last about 21 ms at 19200, so this request may meet a receiver still busy
    // with them; 50 polls leave time for it to recover.
    EXPECT_TRUE(pc.Exchange({0x0D}, 1, 50).ValidFor(0x0D, 1));
    EXPECT_EQ(pc.Model().ViolationCount(), 0u);
}

TEST(FaultPlan, StoppedProcessorAnswersNothingUntilPowerCycle)
{
    PcEnd pc;
    pc.EnterPcMode();
    pc.Model().Faults().Add(Rule("stop:op=11:from=2"));
    EXPECT_TRUE(pc.Exchange({0x0B, 1}, 2).ValidFor(0x0B, 2));
    // The first pass is the second opcode 11 request and triggers the stop; the later ones show
    // that the silence lasts.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pc.Exchange({0x0B, 1}, 2, 20).bytes.size(), 0u);
    // A different opcode gets no answer either: the stop holds for the whole processor, not just
    // for the requests the rule names.
    EXPECT_EQ(pc.Exchange({0x0D}, 1, 50).bytes.size(), 0u);
    EXPECT_FALSE(pc.Model().Answering());
    pc.Model().PowerCycle(pc.clock.NowMicros());
    // A power cycle also leaves PC mode, so it has to be entered again before the processor is
    // asked anything.
    pc.EnterPcMode();
    EXPECT_TRUE(pc.Exchange({0x0D}, 1, 50).ValidFor(0x0D, 1));
}

TEST(FaultPlan, PowerCycleFaultDropsTheProcessorBackTo19200)
{
    PcEnd pc;
    pc.Exchange({0x0A, 3}, 2, 10);
    // The fast rate and PC mode are set up first so that losing both is visible afterwards.
    pc.SetRate(250000);
    pc.EnterPcMode();
    pc.Model().Faults().Add(Rule("power-cycle:op=8"));
    EXPECT_EQ(pc.Exchange({8}, 174).bytes.size(), 0u);
    EXPECT_EQ(pc.Model().Rate(), 19200u);
    EXPECT_FALSE(pc.Model().PcMode());
}

TEST(FaultPlan, LostAnswerToSetBaudrateStillSwitchesTheRate)
{
    PcEnd pc;
    pc.Model().Faults().Add(Rule("lose-answer:op=10"));
    // Silence does not tell the PC that the rate stayed the same: the command was carried out and
    // just its answer was lost, so the next request at 19200 would not be understood.
    EXPECT_EQ(pc.Exchange({0x0A, 3}, 2, 10).bytes.size(), 0u);
    EXPECT_EQ(pc.Model().Rate(), 250000u);
}
