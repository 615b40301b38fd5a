// Which pending entries a newer one makes obsolete, told by what the worker
// finally sends.
#include "RingFakes.h"
#include "devicelink/core/TransferQueue.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace devicelink;
using namespace ringtest;

namespace {

// Checks which queued entry loses its turn when a newer one follows. The fixture queues an older
// request, a number of unrelated filler writes and a newer request, then runs the transfer passes
// on the test thread until the ring is empty. Each request carries a marker byte, and what counts
// is whether that marker came out at the recording link or in a read's callback. Two parameterised
// suites vary the kind, target and distance of the pair and its place around the ring's wrap; the
// single tests look at the marked entry itself, at address zero and at message handling.
enum class Op { LiveWrite, NeverSupersededWrite, StoreModeWrite, EepromWrite, Read };

// The defaults make two requests alike in chip, address and length, so a table row spells out only
// the field in which its pair differs.
struct Request {
    Op op;
    uint8_t chip = 0;
    uint16_t address = 100;
    int n = 4;
};

struct SupersedeCase {
    const char* name;
    Request older;
    // The newer entry lands between + 1 places after the older: 8 gives a distance of 9, where the
    // older is skipped, and 7 gives 8, where both are still sent.
    int between; // entries queued between the two (other parameters)
    Request newer;
    bool olderSent;
    // GoogleTest finds this by argument lookup and prints the row's name in a failure.
    friend void PrintTo(const SupersedeCase& c, std::ostream* os) { *os << c.name; }
};

class SupersedeFixture : public ::testing::Test {
protected:
    // The queue is built from the three objects above it, so they must be declared first: they are
    // then constructed before it and destroyed after it.
    win::VirtualClock clock;
    RecordingRequests requests;
    RecordingDisplay display;
    TransferQueue queue{requests, display, clock};

    void SetUp() override { queue.SetLiveDspWrites(true); }

    // Queues one request whose first data byte is `marker`; returns its index.
    uint32_t Queue(const Request& r, uint8_t marker)
    {
        // Taken before queueing, because the write index is the slot the next entry will occupy.
        uint32_t index = queue.Ring().WriteIndex();
        std::vector<uint8_t> data(size_t(r.n), 0);
        // Needs a length of at least 1.
        data[0] = marker;
        switch (r.op) {
        case Op::LiveWrite:
            queue.QueueDspWrite(r.chip, r.address, data.data(), r.n, 0);
            break;
        case Op::NeverSupersededWrite:
            queue.QueueDspWrite(r.chip, r.address, data.data(), r.n, kTransferNeverSuperseded);
            break;
        case Op::StoreModeWrite:
            // Store mode encloses this one write only, so whatever is queued next is an ordinary
            // entry again.
            queue.BeginStoreMode();
            queue.QueueDspWrite(r.chip, r.address, data.data(), r.n, 0);
            queue.EndStoreMode();
            break;
        case Op::EepromWrite:
            queue.QueueEepromWrite(r.chip, r.address, data.data(), r.n);
            break;
        case Op::Read:
            // A read sends no data that could hold the marker, so its callback records it instead.
            queue.QueueDspRead(r.chip, r.address, r.n, [this, marker](const uint8_t*) { readsCalledBack.push_back(marker); });
            break;
        }
        return index;
    }

    void QueueFillers(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The fillers use chip 7 and an address of their own each, so they supersede neither
            // the pair under test nor one another. Their first byte, 0xEE, is neither of the
            // markers 0xA1 and 0xB2.
            uint8_t word[4] = {0xEE, 0, 0, uint8_t(i)};
            queue.QueueDspWrite(7, uint16_t(5000 + i), word, 4, 0);
        }
    }

    void Drain()
    {
        // A superseded entry also counts as taken, so the loop goes on past it to the newer one.
        while (queue.RunTransferPass() == TransferPass::EntryTaken) {
        }
    }

    // True when a request carrying `marker` reached the link (reads: called back).
    bool WasSent(uint8_t marker, Op op)
    {
        if (op == Op::Read)
            return std::count(readsCalledBack.begin(), readsCalledBack.end(), marker) > 0;
        // Compares the marker and not the address, since a store-mode write reaches the link as an
        // EEPROM write at a different address.
        for (const SentRequest& r : requests.Sent())
            if (r.kind != SentRequest::DspRead && !r.data.empty() && r.data[0] == marker)
                return true;
        return false;
    }

    std::vector<uint8_t> readsCalledBack;
};

class SupersedeTable : public SupersedeFixture, public ::testing::WithParamInterface<SupersedeCase> {};

TEST_P(SupersedeTable, OlderEntryIsSentOrSkipped)
{
    const SupersedeCase& c = GetParam();
    Queue(c.older, 0xA1);
    QueueFillers(c.between);
    Queue(c.newer, 0xB2);
    Drain();
    EXPECT_EQ(WasSent(0xA1, c.older.op), c.olderSent) << c.name;
    EXPECT_TRUE(WasSent(0xB2, c.newer.op)) << c.name << ": the newer entry is always sent";
}

const Request kLive{Op::LiveWrite};

// The rows' names contain spaces and punctuation, which GoogleTest does not allow in test names,
// so the tests are called case0, case1 and so on.
INSTANTIATE_TEST_SUITE_P(
    Rule, SupersedeTable,
    ::testing::Values(
        SupersedeCase{"same parameter 9 apart: the older is skipped", kLive, 8, kLive, false},
        SupersedeCase{"same parameter 8 apart: both are sent", kLive, 7, kLive, true},
        SupersedeCase{"same parameter far apart: skipped", kLive, 500, kLive, false},
        SupersedeCase{"another chip", kLive, 20, {Op::LiveWrite, 1}, true},
        SupersedeCase{"another address", kLive, 20, {Op::LiveWrite, 0, 101}, true},
        SupersedeCase{"another length", kLive, 20, {Op::LiveWrite, 0, 100, 8}, true},
        SupersedeCase{"older flagged never superseded (0x81)", {Op::NeverSupersededWrite}, 20, kLive, true},
        SupersedeCase{"newer flagged never superseded still supersedes", kLive, 20, {Op::NeverSupersededWrite}, false},
        SupersedeCase{"older store-mode write (type 5) is never marked", {Op::StoreModeWrite}, 20, kLive, true},
        SupersedeCase{"a store-mode write leaves the pending live write", kLive, 20, {Op::StoreModeWrite}, true},
        SupersedeCase{"an EEPROM write leaves the pending live write", kLive, 20, {Op::EepromWrite}, true},
        SupersedeCase{"older EEPROM write (type 6) is never marked", {Op::EepromWrite}, 20, {Op::EepromWrite}, true},
        SupersedeCase{"a newer read makes an older read obsolete", {Op::Read}, 8, {Op::Read}, false},
        SupersedeCase{"reads 8 apart: both are sent", {Op::Read}, 7, {Op::Read}, true},
        SupersedeCase{"a read leaves a pending write", kLive, 20, {Op::Read}, true},
        SupersedeCase{"a write leaves a pending read", {Op::Read}, 20, kLive, true}),
    [](const ::testing::TestParamInfo<SupersedeCase>& testCase) { return "case" + std::to_string(testCase.index); });

// The distance is the plain difference of the two index values: across the
// wrap an entry only five places before the new one is marked, away from the
// wrap it is not.
struct WrapCase {
    uint32_t start;        // read and write index before the first entry
    uint32_t olderIndex;   // where the older entry goes
    uint32_t newerIndex;   // where the newer one goes
    bool olderSent;
    friend void PrintTo(const WrapCase& c, std::ostream* os)
    {
        *os << "older at " << c.olderIndex << ", newer at " << c.newerIndex;
    }
};

class SupersedeAcrossWrap : public SupersedeFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(SupersedeAcrossWrap, PlainDifferenceOfIndexValues)
{
    const WrapCase& c = GetParam();
    // Equal indices mean an empty ring, here one that begins at the chosen slot.
    queue.Ring().SetIndicesForTest(c.start, c.start);
    // Adding the ring size before the modulo keeps the count right across the wrap. For start
    // 32760, older 32766 and newer 3 this queues 6 fillers, and the second call 4, which fill
    // slots 32767, 0, 1 and 2.
    QueueFillers(int((c.olderIndex + kTransferRingSize - c.start) % kTransferRingSize));
    ASSERT_EQ(Queue(kLive, 0xA1), c.olderIndex);
    QueueFillers(int((c.newerIndex + kTransferRingSize - c.olderIndex - 1) % kTransferRingSize));
    ASSERT_EQ(Queue(kLive, 0xB2), c.newerIndex);
    Drain();
    EXPECT_EQ(WasSent(0xA1, Op::LiveWrite), c.olderSent);
    EXPECT_TRUE(WasSent(0xB2, Op::LiveWrite));
}

// In the first row the index values 32766 and 3 differ by 32763, far beyond the limit of 8,
// although the entries are 5 places apart. In the second row 32755 and 32760 differ by just 5.
INSTANTIATE_TEST_SUITE_P(Indices, SupersedeAcrossWrap,
                         ::testing::Values(WrapCase{32760, 32766, 3, false}, // 5 places, across the wrap: marked
                                           WrapCase{32750, 32755, 32760, true}, // 5 places: kept
                                           WrapCase{32760, 32762, 3, false}, // 9 places across the wrap
                                           WrapCase{0, 1, 6, true}));

TEST_F(SupersedeFixture, OnlyTheTypeByteOfThePendingEntryChanges)
{
    uint8_t word[4] = {1, 2, 3, 4};
    queue.QueueDspWrite(3, 0x1234, word, 4, 0);
    QueueFillers(8);
    queue.QueueDspWrite(3, 0x1234, word, 4, 0);
    // No pass has run yet, so the read index still points at the first write, and the 8 fillers
    // put the second one 9 places after it.
    const TransferEntry& older = queue.Ring().EntryAtReadIndex();
    EXPECT_EQ(older.type.load(), kTransferSuperseded);
    EXPECT_EQ(older.chip, 3);
    EXPECT_EQ(older.address, 0x1234);
    EXPECT_EQ(older.length, 4);
    EXPECT_EQ(older.data[3], 4);
}

TEST_F(SupersedeFixture, AWriteToAddressZeroIsNotQueued)
{
    uint8_t word[4] = {};
    EXPECT_EQ(queue.QueueDspWrite(0, 0, word, 4, 0), QueueResult::AddressZero);
    EXPECT_EQ(queue.FillLevel(), 0u);
    // An EEPROM write to address 0 is queued, and dropped by the worker.
    EXPECT_EQ(queue.QueueEepromWrite(0, 0, word, 4), QueueResult::Queued);
    EXPECT_EQ(queue.FillLevel(), 1u);
    Drain();
    EXPECT_TRUE(requests.Sent().empty());
}

// Each of the two writes handles messages once, which brings the count to 2; the read leaves it
// there.
TEST_F(SupersedeFixture, WritesHandlePendingWindowMessagesAndReadsDoNot)
{
    uint8_t word[4] = {};
    queue.QueueDspWrite(0, 10, word, 4, 0);
    queue.QueueEepromWrite(0, 10, word, 4);
    EXPECT_EQ(display.processed.load(), 2);
    queue.QueueDspRead(0, 10, 4, nullptr);
    EXPECT_EQ(display.processed.load(), 2);
}

} // namespace
