// Every request answered through the device link's own exchange code, and
// every fault of the simulator driving the link into its failure path.
#include "LinkBench.h"

#include <array>
#include <functional>
#include <thread>

using simtest::LinkBench;
using testsupport::ProcessorAt19200;
using testsupport::ProcessorAtFastRate;

namespace {

const std::array<uint8_t, 4> kWord{0x00, 0x80, 0x00, 0x00};

sim::FaultRule Rule(const std::string& text)
{
    std::string error;
    auto rule = sim::ParseFaultRule(text, &error);
    EXPECT_TRUE(rule.has_value()) << error;
    return rule.value_or(sim::FaultRule{});
}

bool WriteWord(devicelink::DeviceLink& link)
{
    return link.WriteDspParameter(0, 0x0123, kWord.data(), kWord.size());
}

} // namespace

TEST(LinkAgainstSimulator, EveryRequestIsAnswered)
{
    LinkBench bench;
    bench.Model().Identity().bankBase[1] = 0x7A00;
    bench.Model().SetLevelWord(0, 0x200);
    bench.Model().SetAllLevels(100);
    EXPECT_TRUE(bench.ConnectFast());
    EXPECT_TRUE(bench.Model().PcMode());

    auto& link = bench.link;
    EXPECT_TRUE(link.SetDeviceBaudrate(3)); // at the fast rate already: stays there
    EXPECT_TRUE(WriteWord(link));
    EXPECT_EQ(bench.Model().Memories().ReadDsp(0, 0x0123, 4), std::vector<uint8_t>(kWord.begin(), kWord.end()));
    std::array<uint8_t, 4> read{};
    EXPECT_TRUE(link.ReadDspParameter(0, 0x0123, read.data(), read.size()));
    EXPECT_EQ(read, kWord);
    EXPECT_TRUE(link.ReadDspParameter(0, 0x0200, read.data(), read.size()));
    EXPECT_EQ(read[1], 100); // the level word

    const std::array<uint8_t, 3> bytes{0x68, 0x02, 0x24};
    struct Memory {
        devicelink::EepromKind kind;
        sim::Eeprom eeprom;
        uint16_t address;
        bool readable;
    };
    for (const Memory& m : {Memory{devicelink::EepromKind::Program, sim::Eeprom::Program1, 0xF100, true},
                            Memory{devicelink::EepromKind::Controller, sim::Eeprom::Controller, 4, true},
                            Memory{devicelink::EepromKind::SecondProgram, sim::Eeprom::Program2, 0x00F0, false}}) {
        EXPECT_TRUE(link.WriteEeprom(m.kind, m.address, bytes.data(), bytes.size())) << int(m.kind);
        EXPECT_EQ(bench.Model().Memories().ReadEeprom(m.eeprom, m.address, 3),
                  std::vector<uint8_t>(bytes.begin(), bytes.end()))
            << int(m.kind);
        if (m.readable) {
            std::array<uint8_t, 3> back{};
            EXPECT_TRUE(link.ReadEeprom(m.kind, m.address, back.data(), back.size())) << int(m.kind);
            EXPECT_EQ(back, bytes) << int(m.kind);
        }
    }

    std::array<uint8_t, 174> identity{};
    EXPECT_TRUE(simtest::Identify(link, identity));
    EXPECT_EQ(identity[3], 0x7A);
    EXPECT_EQ(identity[5], 1);
    EXPECT_EQ(std::string(identity.begin() + 142, identity.begin() + 151), "KV20     ");

    link.SendControlRequest(1);
    EXPECT_EQ(bench.Model().FramesWithOpcode(11).at(0).outcome, sim::FrameOutcome::Answered);
    EXPECT_TRUE(simtest::SendProgrammingDone(link));
    EXPECT_TRUE(simtest::SendBootloaderEntry(link));
    EXPECT_TRUE(link.SyncLink());
    link.SetPcMode(0);
    EXPECT_FALSE(bench.Model().PcMode());
    // The return code goes back to 19200 on this variant.
    EXPECT_TRUE(link.SetDeviceBaudrate(51));
    EXPECT_EQ(bench.Model().Rate(), 19231u);

    EXPECT_EQ(bench.Model().ViolationCount(), 0u) << bench.Model().Violations().front();
    EXPECT_EQ(bench.log.CountOf("retry"), 0);
}

// Both crystal variants answer the probe at 19200; after SET BAUDRATE 3 only the
// fast rate of the processor's own crystal gets answers: the crystal-variant
// counter's parity picks 250000 (even) or 230400 (odd).
TEST(LinkAgainstSimulator, OnlyTheMatchingFastRateIsAnswered)
{
    struct Case {
        sim::CrystalVariant variant;
        bool oddCounter;
        bool identified;
    };
    const Case cases[] = {
        {sim::CrystalVariant::Fast250000, false, true},
        {sim::CrystalVariant::Fast250000, true, false},
        {sim::CrystalVariant::Fast230400, false, false},
        {sim::CrystalVariant::Fast230400, true, true},
    };
    for (const Case& c : cases) {
        LinkBench bench(ProcessorAt19200(c.variant));
        if (c.oddCounter)
            bench.link.RaiseCrystalVariantCounter();
        EXPECT_TRUE(bench.ConnectFast()) << "probe at 19200";
        EXPECT_EQ(bench.Model().Rate(), sim::FastRate(c.variant));
        std::array<uint8_t, 174> identity{};
        const bool identified =
            simtest::Identify(bench.link, identity);
        EXPECT_EQ(identified, c.identified) << sim::FastRate(c.variant) << " odd " << c.oddCounter;
        EXPECT_EQ(bench.Model().ViolationCount(), 0u);
    }
}

// Each fault on one DSP write after the hand-over (20 attempts, question armed).
TEST(LinkAgainstSimulator, EachFaultTakesItsFailurePath)
{
    struct Case {
        const char* rule;
        bool result;
        size_t frames;  // DSP write frames the processor received
        int retries;    // "TX Repeat" lines
        int questions;  // failure questions
        bool stored;    // the word reached DSP memory
    };
    const Case cases[] = {
        // A missing, short, long or malformed answer: the frame is sent again.
        {"lose-request", true, 2, 1, 0, true},
        {"lose-answer", true, 2, 1, 0, true},
        {"extra=1", true, 2, 1, 0, true},
        {"short=1", true, 2, 1, 0, true},
        {"bad-start", true, 2, 1, 0, true},
        {"bad-complement", true, 2, 1, 0, true},
        {"bad-header", true, 2, 1, 0, true},
        {"wrong-echo", true, 2, 1, 0, true},
        // Late beyond the 30 polls: the late answer lands in the second attempt,
        // glued to the second attempt's own; both answer the same request, and the
        // second attempt takes them.
        {"delay=40ms", true, 2, 1, 0, true},
        // Within the polls, or in parts: waited for.
        {"delay=25ms", true, 1, 0, 0, true},
        {"split=4,10ms", true, 1, 0, 0, true},
        // Not examined: accepted.
        {"bad-sum", true, 1, 0, 0, true},
        {"bad-length", true, 1, 0, 0, true},
        // Unsolicited bytes glued to the answer: too many bytes, sent again.
        {"stray=5", true, 2, 1, 0, true},
        // Unsolicited bytes after the answer has been read: the next exchange purges them.
        {"stray=5,5ms", true, 1, 0, 0, true},
        {"noise=30", true, 1, 0, 0, true},
        // Acknowledged and not stored: the link cannot tell.
        {"refuse-write", true, 1, 0, 0, false},
        // Never answered: 20 attempts, then the question.
        {"lose-answer:count=all", false, 20, 20, 1, true},
        {"stop", false, 20, 20, 1, false},
        // The processor restarts at 19200: the rest of the attempts are garbled on the line.
        {"power-cycle", false, 1, 20, 1, false},
    };
    for (const Case& c : cases) {
        LinkBench bench;
        bench.ConnectFast();
        bench.HandOver();
        bench.log.Clear();
        bench.Model().Faults().Add(Rule(std::string(c.rule) + ":op=3"));
        EXPECT_EQ(WriteWord(bench.link), c.result) << c.rule;
        EXPECT_EQ(bench.FramesOf(3), c.frames) << c.rule;
        EXPECT_EQ(bench.log.CountOf("retry"), c.retries) << c.rule;
        EXPECT_EQ(bench.log.CountOf("error"), c.questions) << c.rule;
        EXPECT_EQ(bench.ui.QuestionCount(), c.questions) << c.rule;
        EXPECT_EQ(bench.Model().Memories().ReadDsp(0, 0x0123, 4)[1] == 0x80, c.stored) << c.rule;
        EXPECT_EQ(bench.Model().ViolationCount(), 0u) << c.rule;
        if (c.result) {
            // Whatever the fault left on the line, the next request goes through first time.
            bench.clock.Sleep(50);
            bench.log.Clear();
            EXPECT_TRUE(WriteWord(bench.link)) << c.rule;
            EXPECT_EQ(bench.log.CountOf("retry"), 0) << c.rule;
        }
    }
}

TEST(LinkAgainstSimulator, BeforeTheHandOverAFailureIsSentOnceAndAsksNothing)
{
    LinkBench bench;
    bench.ConnectFast();
    bench.Model().Faults().Add(Rule("lose-answer:op=3:count=all"));
    EXPECT_FALSE(WriteWord(bench.link));
    EXPECT_EQ(bench.FramesOf(3), 1u);
    EXPECT_EQ(bench.ui.QuestionCount(), 0);
}

TEST(LinkAgainstSimulator, YesToTheQuestionTakesTheLinkOffline)
{
    LinkBench bench;
    bench.ConnectFast();
    bench.HandOver();
    bench.ui.answerYes = true;
    bench.Model().Faults().Add(Rule("stop"));
    EXPECT_FALSE(WriteWord(bench.link));
    EXPECT_TRUE(bench.link.IsOfflineMode());
    EXPECT_EQ(bench.ui.countdownsCleared, 1);
    EXPECT_EQ(bench.ui.stopTimersStarted, 1);
    // Offline: refused or answered locally, nothing reaches the processor.
    const size_t frames = bench.Model().FrameLog().size();
    std::array<uint8_t, 4> buffer{};
    EXPECT_FALSE(bench.link.ReadEeprom(devicelink::EepromKind::Program, 0xF100, buffer.data(), buffer.size()));
    EXPECT_TRUE(bench.link.SetDeviceBaudrate(47));
    EXPECT_EQ(bench.Model().FrameLog().size(), frames);
}

TEST(LinkAgainstSimulator, EepromWriteTriesThreeExchangesAndMayAskThreeTimes)
{
    LinkBench bench;
    bench.ConnectFast();
    bench.HandOver();
    bench.Model().Faults().Add(Rule("lose-answer:op=5:count=all"));
    const std::array<uint8_t, 2> bytes{1, 2};
    EXPECT_FALSE(bench.link.WriteEeprom(devicelink::EepromKind::Program, 0x1000, bytes.data(), bytes.size()));
    EXPECT_EQ(bench.FramesOf(5), 60u);
    EXPECT_EQ(bench.ui.QuestionCount(), 3);
}

// The poll budget decides exactly: an answer complete at the last poll is taken,
// one microsecond later it is not. The reply time is set so that the answer is
// complete at (polls - 1) ms after the write, the time of the last receive-count query.
TEST(LinkAgainstSimulator, PollBudgetDecidesAtTheLastPoll)
{
    struct Case {
        const char* what;
        devicelink::LinkProfile profile;
        uint32_t polls;
        uint32_t lineAndWorkMicros; // request and answer on the line at 250000, EEPROM write time
        std::function<bool(devicelink::DeviceLink&)> request;
    };
    static const std::array<uint8_t, 128> block{};
    static const std::array<uint8_t, 2> cells{1, 2};
    const Case cases[] = {
        {"DSP write", devicelink::LinkProfile::DspTool(), 30, 14 * 40 + 10 * 40,
         [](devicelink::DeviceLink& link) { return WriteWord(link); }},
        {"128-byte EEPROM write", devicelink::LinkProfile::DspTool(), 63, 137 * 40 + 10 * 40 + 5000,
         [](devicelink::DeviceLink& link) { return link.WriteEeprom(devicelink::EepromKind::Program, 0xF100, block.data(), block.size()); }},
        {"128-byte EEPROM write, updater", devicelink::LinkProfile::Updater(), 21, 137 * 40 + 10 * 40 + 5000,
         [](devicelink::DeviceLink& link) { return link.WriteEeprom(devicelink::EepromKind::Program, 0xF100, block.data(), block.size()); }},
        {"2-byte controller write", devicelink::LinkProfile::DspTool(), 51, 11 * 40 + 10 * 40 + 2 * 3400,
         [](devicelink::DeviceLink& link) { return link.WriteEeprom(devicelink::EepromKind::Controller, 8, cells.data(), cells.size()); }},
    };
    for (const Case& c : cases) {
        for (uint32_t late : {0u, 1u}) {
            sim::ProcessorConfig config = ProcessorAtFastRate();
            config.timing.replyMicros = (c.polls - 1) * 1000 - c.lineAndWorkMicros + late;
            win::VirtualClock clock;
            sim::InProcessBackend backend(clock, config);
            d2xx::ScopedPortBackend installed(backend);
            devicelink::DeviceLink link(clock, c.profile);
            ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
            link.SetFastBaudrate();
            link.SetPcMode(1);
            EXPECT_EQ(c.request(link), late == 0) << c.what << (late ? ", 1 us late" : ", on time");
        }
    }
}

// Two threads on one link, as the transfer worker and the GUI thread: the
// port lock keeps one exchange on the line at a time, so the processor sees
// only whole, well-formed requests.
TEST(LinkAgainstSimulator, TwoThreadsShareThePortWithoutViolations)
{
    LinkBench bench;
    bench.ConnectFast();
    bench.HandOver();
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            const std::array<uint8_t, 4> word{0, uint8_t(i), 0, 0};
            bench.link.WriteDspParameter(0, uint16_t(0x100 + i), word.data(), word.size());
        }
    });
    int reads = 0;
    for (int i = 0; i < 100; ++i) {
        std::array<uint8_t, 8> buffer{};
        reads += bench.link.ReadEeprom(devicelink::EepromKind::Program, 0xF100, buffer.data(), buffer.size()) ? 1 : 0;
    }
    worker.join();
    bench.backend.WithModel([&](sim::ProcessorModel& model) {
        EXPECT_EQ(model.ViolationCount(), 0u);
        EXPECT_EQ(model.FramesWithOpcode(3).size(), 200u);
        EXPECT_EQ(model.FramesWithOpcode(4).size(), size_t(reads));
        EXPECT_EQ(model.Memories().ReadDsp(0, 0x100 + 199, 4)[1], 199);
    });
    EXPECT_EQ(bench.log.CountOf("retry"), 0);
}
