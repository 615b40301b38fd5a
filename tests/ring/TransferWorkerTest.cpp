// The worker's dispatch, stepped one pass at a time on the test thread.
#include "RingFakes.h"
#include "devicelink/core/TransferQueue.h"

#include <gtest/gtest.h>

using namespace devicelink;
using namespace ringtest;

namespace {

// Steps a TransferQueue by hand and checks what it hands to recording fakes. A test queues writes
// or reads, runs one pass or drains the ring, then compares the recorded requests in order. The
// queue starts with live DSP writes off, so a test that expects a DSP write to go out switches
// them on before the pass that takes it. StoreMode reuses the fixture with a table of chips,
// addresses and bank bases.
class TransferWorker : public ::testing::Test {
protected:
    win::VirtualClock clock;
    RecordingRequests requests;
    RecordingDisplay display;
    std::vector<std::string> priorityLog;
    // Declared last because it is built from the members above, which must exist before it and
    // outlive it.
    TransferQueue queue{requests, display, clock, {}, std::make_unique<RecordingPriority>(priorityLog)};

    // Ends at the first pass that takes no entry; that empty poll also moves the virtual clock on
    // by 10 ms.
    void Drain()
    {
        while (queue.RunTransferPass() == TransferPass::EntryTaken) {
        }
    }
    void QueueWord(uint8_t chip, uint16_t address, uint8_t value, uint8_t flags = 0)
    {
        // The value sits in the second byte, so QueueWord(0, 291, 2) is expected as {0, 2, 0, 0}.
        // The array is gone before a pass runs, so the queue has to hold its own copy.
        uint8_t word[4] = {0, value, 0, 0};
        queue.QueueDspWrite(chip, address, word, 4, flags);
    }
};

TEST_F(TransferWorker, DspWritesAreDroppedUntilLiveWritesAreOnWhenTaken)
{
    QueueWord(0, 291, 1);
    EXPECT_EQ(queue.RunTransferPass(), TransferPass::EntryTaken);
    EXPECT_TRUE(requests.Sent().empty()) << "before the hand-over a DSP write is dequeued and not sent";
    EXPECT_EQ(queue.FillLevel(), 0u);

    // Queued while writes were not live, taken after they were switched on: sent.
    QueueWord(0, 291, 2);
    queue.SetLiveDspWrites(true);
    Drain();
    EXPECT_EQ(requests.Sent(), (std::vector{Write(0, 291, {0, 2, 0, 0})}));
}

TEST_F(TransferWorker, EntriesGoOutInOrderWithTheirBytes)
{
    queue.SetLiveDspWrites(true);
    uint8_t eq[200];
    for (int i = 0; i < 200; ++i)
        eq[i] = uint8_t(i);
    // The 200 bytes must leave as one request, and their counting values would show a shifted or
    // lost byte.
    queue.QueueDspWrite(1, 0x2000, eq, 200, 0);
    QueueWord(2, 0x0123, 0x80);
    queue.QueueEepromWrite(0, 0xF100, eq, 128);
    Drain();
    std::vector<SentRequest> sent = requests.Sent();
    // ASSERT, because the lines below index sent[0] to sent[2].
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], Write(1, 0x2000, std::vector<uint8_t>(eq, eq + 200)));
    EXPECT_EQ(sent[1], Write(2, 0x0123, {0, 0x80, 0, 0}));
    EXPECT_EQ(sent[2], Eeprom(0xF100, std::vector<uint8_t>(eq, eq + 128)));
}

TEST_F(TransferWorker, OfflineEverythingPendingIsDroppedAndNoCallbackRuns)
{
    // With live writes on, the empty request list can come only from being offline.
    queue.SetLiveDspWrites(true);
    int level = -1;
    QueueWord(0, 10, 1);
    queue.QueueDspRead(0, 20, 4, [&level](const uint8_t* data) { level = data[1]; });
    QueueWord(0, 30, 3);
    requests.offline = true;
    // One pass clears all three entries and still reports an empty poll.
    EXPECT_EQ(queue.RunTransferPass(), TransferPass::EmptyPoll);
    EXPECT_EQ(queue.FillLevel(), 0u);
    EXPECT_TRUE(requests.Sent().empty());
    EXPECT_EQ(level, -1) << "offline, a queued level read never calls its callback";
}

TEST_F(TransferWorker, ALevelReadsCallbackStoresItsAnswer)
{
    requests.readAnswer = {0x00, 0x5A, 0x12, 0x34};
    int level = -1;
    // Live writes stay off in this test: the gate holds back DSP writes, not reads.
    queue.QueueDspRead(3, 0x0456, 4, [&level](const uint8_t* data) { level = int8_t(data[1]); });
    Drain();
    EXPECT_EQ(level, 0x5A);
    EXPECT_EQ(requests.Sent(), (std::vector{Read(3, 0x0456, 4)}));
}

TEST_F(TransferWorker, AFailedReadCallsNothing)
{
    requests.readsSucceed = false;
    bool called = false;
    queue.QueueDspRead(0, 0x0456, 4, [&called](const uint8_t*) { called = true; });
    Drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(queue.FillLevel(), 0u) << "a failed request drops the entry";
}

// Store mode: every parameter write becomes type 5 (the flags ignored) and
// reaches the EEPROM at bank base + 4 × word address, modulo 65536.
struct StoreCase {
    const char* name;
    uint8_t chip;
    uint16_t address;
    uint16_t base0, base1;
    std::optional<uint16_t> eepromAddress; // none: nothing sent
    // GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes.
    friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

class StoreMode : public TransferWorker, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreMode, ParameterWritesGoToTheEeprom)
{
    const StoreCase& c = GetParam();
    requests.bankBase[0] = c.base0;
    requests.bankBase[1] = c.base1;
    queue.SetLiveDspWrites(true);
    queue.BeginStoreMode();
    QueueWord(c.chip, c.address, 0x33, kTransferNeverSuperseded);
    // Store mode ends before the drain, so the entry's type has to be fixed when it is queued.
    queue.EndStoreMode();
    // Looked at before Drain, which moves the read index past this entry.
    EXPECT_EQ(queue.Ring().EntryAtReadIndex().type.load(), kTransferParamToEeprom) << c.name;
    Drain();
    std::vector<SentRequest> expected;
    if (c.eepromAddress)
        expected.push_back(Eeprom(*c.eepromAddress, {0, 0x33, 0, 0}));
    EXPECT_EQ(requests.Sent(), expected) << c.name;
}

// Chips 0 and 1 use bank 0, chips 2 and 3 bank 1. Chip 2 at 0x0100 gives 0x8000 + 4 × 0x0100 =
// 0x8400; at 0x2100 the sum is 0x10400, which wraps to 0x0400.
INSTANTIATE_TEST_SUITE_P(
    Banks, StoreMode,
    ::testing::Values(StoreCase{"chip 0: bank 0", 0, 0x0100, 0x4000, 0x8000, uint16_t(0x4400)},
                      StoreCase{"chip 1: bank 0", 1, 0x0010, 0x4000, 0x8000, uint16_t(0x4040)},
                      StoreCase{"chip 2: bank 1", 2, 0x0100, 0x4000, 0x8000, uint16_t(0x8400)},
                      StoreCase{"chip 3: bank 1", 3, 0x0001, 0x4000, 0x8000, uint16_t(0x8004)},
                      StoreCase{"address wraps modulo 65536", 2, 0x2100, 0x4000, 0x8000, uint16_t(0x0400)},
                      StoreCase{"bank base 0 sends nothing", 0, 0x0100, 0x0000, 0x8000, std::nullopt},
                      StoreCase{"chip 4 has no bank: nothing", 4, 0x0100, 0x4000, 0x8000, std::nullopt}));

TEST_F(TransferWorker, StoreModeWritesAreSentBeforeTheHandOverToo)
{
    // Only DSP writes wait for live writes; EEPROM writes of either kind do not.
    queue.BeginStoreMode();
    // No base is set here, so the expected 0x4400 needs the fake to start with 0x4000 for bank 0.
    QueueWord(0, 0x0100, 1);
    queue.EndStoreMode();
    uint8_t bytes[2] = {7, 8};
    // A direct EEPROM write keeps its address, with no bank base added.
    queue.QueueEepromWrite(5, 0xF100, bytes, 2);
    Drain();
    EXPECT_EQ(requests.Sent(), (std::vector{Eeprom(0x4400, {0, 1, 0, 0}), Eeprom(0xF100, {7, 8})}));
}

TEST_F(TransferWorker, FailedEepromWritesAreCountedForStoreToReport)
{
    requests.eepromWritesSucceed = false;
    queue.BeginStoreMode();
    QueueWord(0, 0x0100, 1);
    QueueWord(0, 0x0101, 1);
    queue.EndStoreMode();
    uint8_t bytes[2] = {7, 8};
    queue.QueueEepromWrite(0, 0xF100, bytes, 2);
    Drain();
    EXPECT_EQ(requests.Sent().size(), 3u);
    // Three requests and three failures: both kinds of EEPROM write count, and a failed one is not
    // tried again.
    EXPECT_EQ(queue.FailedEepromWrites(), 3u);
    queue.ResetFailedEepromWrites();
    EXPECT_EQ(queue.FailedEepromWrites(), 0u);
}

TEST_F(TransferWorker, PriorityIsRaisedOnlyWhileAnEntryIsSent)
{
    queue.SetLiveDspWrites(true);
    QueueWord(0, 10, 1);
    EXPECT_EQ(queue.RunTransferPass(), TransferPass::EntryTaken);
    EXPECT_EQ(queue.RunTransferPass(), TransferPass::EmptyPoll);
    // The second, empty pass adds nothing to the log.
    EXPECT_EQ(priorityLog, (std::vector<std::string>{"raise", "normal"}));
}

TEST_F(TransferWorker, AnEmptyPollPausesTenMilliseconds)
{
    uint64_t before = clock.NowMicros();
    EXPECT_EQ(queue.RunTransferPass(), TransferPass::EmptyPoll);
    // The pause passes on the virtual clock, so the test does not really wait.
    EXPECT_EQ(clock.NowMicros() - before, 10'000u);
}

} // namespace
