// The exchange: polls, attempts, validity of the answer, the failure question and
// the log events, against a scripted processor on a virtual clock.
#include "LinkTestKit.h"

#include <functional>

using namespace linktest;

namespace {

class Transact : public LinkTest {};

// One request of each wait, sent through the link's own request function.
struct BudgetCase {
    const char* what;
    uint32_t polls;
    std::function<bool(devicelink::DeviceLink&)> send;
};

std::vector<BudgetCase> BudgetCases()
{
    static const Bytes word = {0x00, 0x80, 0x00, 0x00};
    static const Bytes block(128, 0x5A);
    static const Bytes cell = {0x01, 0x02};
    return {
        {"WRITE DSP", 30, [](auto& link) { return link.WriteDspParameter(0, 0x0123, word.data(), word.size()); }},
        {"READ DSP", 30, [](auto& link) { uint8_t data[4]; return link.ReadDspParameter(0, 0x0010, data, 4); }},
        {"READ EEPROM", 300, [](auto& link) { uint8_t data[16]; return link.ReadEeprom(devicelink::EepromKind::Program, 0xF100, data, 16); }},
        {"WRITE EEPROM 128 bytes", 63, [](auto& link) { return link.WriteEeprom(devicelink::EepromKind::Program, 0x0100, block.data(), block.size()); }},
        {"WRITE AVREEP 2 bytes", 51, [](auto& link) { return link.WriteEeprom(devicelink::EepromKind::Controller, 0x0004, cell.data(), cell.size()); }},
        {"second EEPROM 128 bytes", 63, [](auto& link) { return link.WriteEeprom(devicelink::EepromKind::SecondProgram, 0x0100, block.data(), block.size()); }},
        {"SET BAUDRATE", 5, [](auto& link) { return link.SetDeviceBaudrate(3); }},
        {"request 12", 150,
         [](auto& link) {
             const Bytes payload = {12, 1, 2, 3, 4};
             return link.Exchange(payload, 5, devicelink::kEnterBootloaderPolls, PortAccess::Wait);
         }},
        {"request 13", 50,
         [](auto& link) {
             const Bytes payload = {13};
             return link.Exchange(payload, 1, devicelink::kProgrammingDonePolls, PortAccess::Wait);
         }},
        {"identification", 300,
         [](auto& link) {
             const Bytes payload = {8};
             uint8_t identity[174];
             return link.Exchange(payload, 174, devicelink::kIdentifyPolls, PortAccess::Refusable, identity,
                                  BusyFlag::DspWriteOrIdentification);
         }},
    };
}

// The answer is complete on the last poll the budget allows (N − 1 ms after the
// write): taken. One millisecond later: the attempt fails.
TEST_F(Transact, AnswerOnTheLastAllowedPollIsTakenOneLaterFails)
{
    for (const BudgetCase& c : BudgetCases()) {
        SCOPED_TRACE(c.what);
        processor.SetDelayMs(c.polls - 1);
        backend.ClearCalls();
        EXPECT_TRUE(c.send(link));
        EXPECT_EQ(Polls(), c.polls);

        processor.SetDelayMs(c.polls);
        backend.ClearCalls();
        EXPECT_FALSE(c.send(link));
        // A failing write of the EEPROM is tried three times.
        EXPECT_EQ(Polls(), c.polls * Writes());
        clock.Advance(1000000); // let the late answer arrive before the next case
        ClearLine();
    }
}

// Seven bytes each way at 19200 take 7.3 ms on the wire: the probe's 5 polls are
// stretched to what the line needs; at the fast rates every wait stays as it is.
TEST_F(Transact, PollBudgetCoversTheLineTime)
{
    struct BudgetRow {
        uint32_t polls;
        size_t frame, answer;
        uint32_t rate;
        uint32_t budget;
    };
    const std::vector<BudgetRow> rows = {
        {5, 7, 7, 19200, 8 + 4},       // SET BAUDRATE probe at 19200
        {5, 7, 7, 250000, 5},          // the same at the fast rate
        {5, 7, 7, 230400, 5},
        {30, 14, 10, 250000, 30},      // DSP write
        {63, 137, 10, 250000, 63},     // 128-byte EEPROM write
        {21, 137, 10, 19200, 77 + 4},  // the updater's 128-byte write at 19200
        {300, 146, 146, 19200, 300},   // 137-byte EEPROM read: 152 ms on the wire
        {5, 7, 7, 0, 8 + 4},           // unknown rate counts as 19200
    };
    for (const BudgetRow& row : rows)
        EXPECT_EQ(devicelink::PollBudget(row.polls, row.frame, row.answer, row.rate), row.budget)
            << row.polls << " polls, " << row.frame << "+" << row.answer << " bytes at " << row.rate;

    // The probe at 19200: an answer complete 11 ms after the write is taken, at 12 ms it is not.
    ASSERT_TRUE(link.SetPortBaudRate(19200));
    processor.SetDelayMs(11);
    EXPECT_TRUE(link.SetDeviceBaudrate(3));
    clock.Advance(1000000);
    processor.SetDelayMs(12);
    EXPECT_FALSE(link.SetDeviceBaudrate(3));
    EXPECT_EQ(backend.BaudRate(), 19200u);
}

TEST_F(Transact, AnswerInPiecesIsWaitedForUntilComplete)
{
    processor.SetFault([&](const Bytes&, const Bytes& answer, int) {
        backend.Deliver(std::span<const uint8_t>(answer.data(), 3), 0);
        return Bytes(answer.begin() + 3, answer.end()); // the rest 20 ms later
    });
    processor.SetDelayMs(20);
    EXPECT_FALSE(link.SetDeviceBaudrate(3)); // SET BAUDRATE waits only 5 polls
    clock.Advance(1000000);
    const Bytes word = {1, 2, 3, 4};
    EXPECT_TRUE(link.WriteDspParameter(0, 0x10, word.data(), word.size())); // 30 polls cover it
}

TEST_F(Transact, OneExchangeSetsTimeoutsPurgesWritesPollsAndReads)
{
    const Bytes word = {0x00, 0x80, 0x00, 0x00};
    processor.SetDelayMs(2);
    ASSERT_TRUE(link.WriteDspParameter(0, 0x0123, word.data(), word.size()));
    std::vector<std::string> names = backend.CallNames();
    EXPECT_EQ(names, (std::vector<std::string>{"FT_SetTimeouts", "FT_Purge", "FT_Write", "FT_GetStatus", "FT_GetStatus",
                                               "FT_GetStatus", "FT_Read"}));
    auto timeouts = backend.CallsOf("FT_SetTimeouts");
    EXPECT_EQ(timeouts[0].args, (std::vector<int64_t>{2, 14 / 14 + 2}));
    EXPECT_EQ(backend.CallsOf("FT_Purge")[0].args, (std::vector<int64_t>{3}));
    EXPECT_EQ(backend.CallsOf("FT_Read")[0].args, (std::vector<int64_t>{10}));
    // A 146-byte frame gets 146 / 14 + 2 = 12 ms to leave.
    uint8_t data[137];
    ASSERT_TRUE(link.ReadEeprom(devicelink::EepromKind::Program, 0xF100, data, 137));
    EXPECT_EQ(backend.CallsOf("FT_SetTimeouts").back().args, (std::vector<int64_t>{2, 12}));
}

TEST_F(Transact, PcModeHasNoAnswerPausesFiveMsAndNeverFails)
{
    processor.SetSilent(true);
    const uint64_t before = clock.NowMicros();
    link.SetPcMode(1);
    EXPECT_EQ(clock.NowMicros() - before, 5000u);
    EXPECT_EQ(LastWrite(), "42 03 FC 01 09 01 0A");
    EXPECT_EQ(Polls(), 0u);
    EXPECT_EQ(backend.CountOf("FT_Read"), 0u);
    EXPECT_TRUE(log.LinesOf("answer").empty());
    EXPECT_TRUE(ui.Questions().empty());

    // Also with the attempt limit and the question armed, and with no device at all.
    link.SetAttemptLimit(20);
    link.SetFailureQuestionArmed(1);
    link.Port().CloseActive();
    link.SetPcMode(0);
    EXPECT_TRUE(ui.Questions().empty());
}

struct BadAnswerCase {
    const char* what;
    std::function<Bytes(const Bytes& answer)> change;
};

// Whatever comes back that is not the answer: failed attempts, the next attempt
// sends the frame again, nothing hangs, no question before the hand-over.
TEST_F(Transact, GarbageShortLongAndMalformedAnswersFail)
{
    const std::vector<BadAnswerCase> cases = {
        {"nothing", [](const Bytes&) { return Bytes{}; }},
        {"one byte", [](const Bytes&) { return Bytes{0x43}; }},
        {"one byte short", [](const Bytes& a) { return Bytes(a.begin(), a.end() - 1); }},
        {"one byte too many", [](Bytes a) { a.push_back(0); return a; }},
        {"other opcode", [](Bytes a) { a[4] = 0x09; return a; }},
        {"bad complement", [](Bytes a) { a[2] ^= 0x01; return a; }},
        {"bad start byte", [](Bytes a) { a[0] = 0x42; return a; }},
        {"bad header byte", [](Bytes a) { a[3] = 0x02; return a; }},
        {"noise", [](const Bytes&) { return Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x42, 0x43}; }},
        {"a flood larger than any frame", [](const Bytes&) { return Bytes(2000, 0x43); }},
    };
    link.SetAttemptLimit(3);
    for (const BadAnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        processor.SetFault([&](const Bytes&, const Bytes& answer, int) { return c.change(answer); });
        backend.ClearCalls();
        EXPECT_FALSE(link.SetDeviceBaudrate(3));
        EXPECT_EQ(Writes(), 3u);
        EXPECT_EQ(backend.CountOf("FT_Purge"), 3u);
        for (const auto& read : backend.CallsOf("FT_Read"))
            EXPECT_LE(read.args[0], 512);
    }
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(Transact, WrongSumAndOddLengthValueAreAccepted)
{
    processor.SetFault([](const Bytes&, Bytes answer, int) {
        answer.back() ^= 0xFF;
        answer[1] = 0x30;
        answer[2] = 0xCF;
        return answer;
    });
    EXPECT_TRUE(link.SetDeviceBaudrate(3));
    EXPECT_EQ(Writes(), 1u);
}

TEST_F(Transact, LateAnswerFailsItsAttemptAndIsTakenByTheNext)
{
    processor.SetDelayMs(7); // SET BAUDRATE waits 5 polls
    EXPECT_FALSE(link.SetDeviceBaudrate(3));
    clock.Advance(1000000);
    link.SetAttemptLimit(2);
    backend.ClearCalls();
    EXPECT_TRUE(link.SetDeviceBaudrate(3));
    EXPECT_EQ(Writes(), 2u);
}

TEST_F(Transact, AttemptLimitZeroSendsOnceAndAsksNothing)
{
    processor.SetSilent(true);
    link.SetFailureQuestionArmed(0);
    for (int limit : {0, 1}) {
        link.SetAttemptLimit(limit);
        backend.ClearCalls();
        EXPECT_FALSE(link.SetDeviceBaudrate(3));
        EXPECT_EQ(Writes(), 1u) << "limit " << limit;
    }
    EXPECT_TRUE(ui.Questions().empty());
    EXPECT_TRUE(log.LinesOf("error").empty());
}

TEST_F(Transact, AfterHandOverAFailedDspWriteIsSentTwentyTimesThenAsks)
{
    processor.SetSilent(true);
    link.SetAttemptLimit(20);
    link.SetFailureQuestionArmed(1);
    const Bytes word = {0x00, 0x80, 0x00, 0x00};
    EXPECT_FALSE(link.WriteDspParameter(0, 0x0123, word.data(), word.size()));

    EXPECT_EQ(Writes(), 20u);
    std::vector<std::string> retries = log.LinesOf("retry");
    ASSERT_EQ(retries.size(), 20u);
    EXPECT_EQ(retries.front(), "retry 00 00");
    EXPECT_EQ(retries.back(), "retry 13 00");
    EXPECT_EQ(log.LinesOf("error"), (std::vector<std::string>{"error 14 00"}));
    EXPECT_EQ(log.LinesOf("dsp").size(), 1u) << "one alltrans record per write, not per attempt";
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0], "Alert: Communication Problems ! Would you like to close application?");
    EXPECT_EQ(link.FailureQuestionArmed(), 2);
    // No: the link stays online and nothing else happens.
    EXPECT_FALSE(link.IsOfflineMode());
    EXPECT_EQ(ui.countdownsCleared, 0);
    EXPECT_EQ(ui.stopTimersStarted, 0);
}

TEST_F(Transact, YesToTheQuestionTakesTheLinkOfflineForGood)
{
    processor.SetSilent(true);
    link.SetAttemptLimit(20);
    link.SetFailureQuestionArmed(1);
    ui.answerYes = true;
    const Bytes word = {0x00, 0x80, 0x00, 0x00};
    EXPECT_FALSE(link.WriteDspParameter(0, 0x0123, word.data(), word.size()));
    EXPECT_TRUE(link.IsOfflineMode());
    EXPECT_EQ(ui.countdownsCleared, 1);
    EXPECT_EQ(ui.stopTimersStarted, 1);

    backend.ClearCalls();
    processor.SetSilent(false);
    EXPECT_FALSE(link.WriteDspParameter(0, 0x0123, word.data(), word.size()));
    uint8_t data[4];
    EXPECT_FALSE(link.ReadEeprom(devicelink::EepromKind::Program, 0, data, 4));
    EXPECT_TRUE(link.SetDeviceBaudrate(51));
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(ui.Questions().size(), 1u);
}

// The stop sequence disarms the question while a question of the worker may still
// be open; answering that one No must not arm it again, or the stop sequence's own
// requests would ask the user once more.
TEST_F(Transact, AQuestionOpenWhileTheStopSequenceDisarmsLeavesItDisarmed)
{
    processor.SetSilent(true);
    link.SetAttemptLimit(1);
    link.SetFailureQuestionArmed(1);
    ui.duringQuestion = [&] { link.SetFailureQuestionArmed(0); };
    const Bytes word = {0x00, 0x80, 0x00, 0x00};
    EXPECT_FALSE(link.WriteDspParameter(0, 0x0123, word.data(), word.size()));
    EXPECT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(link.FailureQuestionArmed(), 0);

    ui.duringQuestion = nullptr;
    EXPECT_FALSE(link.SetDeviceBaudrate(51));
    EXPECT_EQ(ui.Questions().size(), 1u) << "nothing is asked once the question is disarmed";
}

TEST_F(Transact, TheQuestionIsAskedWithThePortFree)
{
    processor.SetFault([](const Bytes& request, const Bytes& answer, int) {
        return request[4] == 0x03 ? Bytes{} : answer; // only DSP writes fail
    });
    link.SetAttemptLimit(2);
    link.SetFailureQuestionArmed(1);
    bool readDuringQuestion = false;
    ui.duringQuestion = [&] {
        uint8_t data[4];
        readDuringQuestion = link.ReadEeprom(devicelink::EepromKind::Program, 0x0010, data, 4);
    };
    const Bytes word = {0x00, 0x80, 0x00, 0x00};
    EXPECT_FALSE(link.WriteDspParameter(0, 0x0123, word.data(), word.size()));
    EXPECT_TRUE(readDuringQuestion);
}

TEST_F(Transact, LogShowsEachAttemptWithTheAnswerAsReceived)
{
    processor.SetFault([](const Bytes&, const Bytes& answer, int number) {
        return number == 1 ? Bytes(answer.begin(), answer.begin() + 3) : answer;
    });
    link.SetAttemptLimit(2);
    ASSERT_TRUE(link.SetDeviceBaudrate(3));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "command 1 42 03 FC 01 0A 03 0D",
                               // A short first answer: byte 4 still holds the 0xFF set at the start.
                               "answer 1 [43 03 03] byte4=FF",
                               "retry 00 03",
                               "command 1 42 03 FC 01 0A 03 0D",
                               // Byte 2 complemented: a good answer shows bytes 1 and 2 equal.
                               "answer 1 [43 03 03 01 0A 03 0D] byte4=0A",
                           }));
}

TEST_F(Transact, WriteEepromTriesThreeTimesAndAsksOncePerFailedTry)
{
    processor.SetSilent(true);
    link.SetAttemptLimit(1);
    link.SetFailureQuestionArmed(1);
    const Bytes block(128, 0x11);
    EXPECT_FALSE(link.WriteEeprom(devicelink::EepromKind::Program, 0x0100, block.data(), block.size()));
    EXPECT_EQ(Writes(), 3u);
    EXPECT_EQ(Polls(), 3u * 63u);
    EXPECT_EQ(ui.Questions().size(), 3u);
    EXPECT_FALSE(link.IsBusy(BusyFlag::EepromWrite));

    // Succeeds on the second try: two exchanges. (The line is cleared of the failed
    // write's answers first.)
    clock.Advance(1000000);
    ClearLine();
    int tries = 0;
    processor.SetFault([&](const Bytes&, const Bytes& answer, int) { return ++tries == 2 ? answer : Bytes{}; });
    backend.ClearCalls();
    EXPECT_TRUE(link.WriteEeprom(devicelink::EepromKind::Controller, 0x0004, block.data(), 2));
    EXPECT_EQ(Writes(), 2u);
    EXPECT_EQ(Polls(), 51u + 1u);
}

TEST_F(Transact, WriteEepromStopsTryingOnceTheUserChoseToClose)
{
    processor.SetSilent(true);
    link.SetFailureQuestionArmed(1);
    ui.answerYes = true;
    const Bytes block(8, 0x11);
    EXPECT_FALSE(link.WriteEeprom(devicelink::EepromKind::Program, 0x0100, block.data(), block.size()));
    EXPECT_EQ(Writes(), 1u);
    EXPECT_EQ(ui.Questions().size(), 1u);
}

} // namespace
