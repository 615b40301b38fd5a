// The long-transfer display: fill level, bar positions, the countdown and what
// reaches the GUI thread.
#include "RingFakes.h"
#include "devicelink/core/TransferQueue.h"

#include <gtest/gtest.h>

#include <functional>

using namespace devicelink;
using namespace ringtest;

namespace {

class LongTransfer : public ::testing::Test {
protected:
    win::VirtualClock clock;
    RecordingRequests requests;
    RecordingDisplay display;
    TransferQueue queue{requests, display, clock};

    void QueueWrites(int count)
    {
        for (int i = 0; i < count; ++i) {
            uint8_t word[4] = {0, 0, uint8_t(i >> 8), uint8_t(i)};
            queue.QueueDspWrite(0, uint16_t(1 + i), word, 4, 0);
        }
    }
    // The worker takes `count` entries; the GUI thread then applies what it posted.
    std::vector<std::string> SendAndShow(int count)
    {
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(queue.RunTransferPass(), TransferPass::EntryTaken);
        display.RunPosted();
        return display.TakeLines();
    }
    std::vector<std::string> EmptyPollsAndShow(int count)
    {
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(queue.RunTransferPass(), TransferPass::EmptyPoll);
        display.RunPosted();
        return display.TakeLines();
    }
    static std::string Bar(int value) { return "bar " + std::to_string(value); }
};

using Lines = std::vector<std::string>;

TEST(TransferRingFill, CountsAcrossTheWrap)
{
    TransferRing ring;
    ring.SetIndicesForTest(32760, 5);
    EXPECT_EQ(ring.FillLevel(), 13u);
    ring.SetIndicesForTest(5, 32760);
    EXPECT_EQ(ring.FillLevel(), 32755u);
    ring.SetIndicesForTest(7, 7);
    EXPECT_TRUE(ring.IsEmpty());
    ring.SetIndicesForTest(8, 7);
    EXPECT_TRUE(ring.IsFull());
}

TEST_F(LongTransfer, AfterQueueingTheBarStartsJustBelowFullAndFallsToZero)
{
    QueueWrites(1000);
    display.TakeLines();
    queue.ShowTransferProgress();
    EXPECT_EQ(display.TakeLines(), (Lines{"show window", "bar maximum 14336", Bar(1000 * 14300 / 1001)}));
    EXPECT_EQ(queue.Progress().Countdown(), 1);

    EXPECT_EQ(SendAndShow(1), (Lines{Bar(999 * 14300 / 1001)}));
    EXPECT_EQ(SendAndShow(498).back(), Bar(501 * 14300 / 1001));
    EXPECT_EQ(SendAndShow(501).back(), Bar(0));
    // The first empty poll after the ring has drained ends the display.
    EXPECT_EQ(EmptyPollsAndShow(1), (Lines{"hide window"}));
    EXPECT_EQ(queue.Progress().Countdown(), 0);
}

TEST_F(LongTransfer, APeakLeftFromAnEarlierTransferScalesTheNextOne)
{
    queue.Progress().SetPeakForTest(1000, 1000);
    QueueWrites(500);
    display.TakeLines();
    queue.ShowTransferProgress();
    EXPECT_EQ(display.TakeLines().back(), Bar(1000 * 14300 / 1001));
    EXPECT_EQ(SendAndShow(500).back(), Bar(500 * 14300 / 1001)) << "falls from the same start to half of it";
    EXPECT_EQ(EmptyPollsAndShow(1), (Lines{"hide window"}));
}

TEST_F(LongTransfer, TheValueFollowsTheFillLevelWhileTheGuiStillQueues)
{
    // While the GUI queues faster than the worker sends, the peak keeps growing
    // and the value stays near the top.
    QueueWrites(10);
    EXPECT_EQ(queue.TransferProgressValue(), 9 * 14300 / 11);
    QueueWrites(90);
    EXPECT_EQ(queue.TransferProgressValue(), 99 * 14300 / 101);
    EXPECT_EQ(queue.Progress().PeakFill(), 100u);
    EXPECT_EQ(queue.Progress().DoneCount(), 1u);
}

TEST_F(LongTransfer, BeforeQueueingTheDisplayEndsAfterTenEmptyPolls)
{
    queue.BeginStoreProgress();
    EXPECT_EQ(display.TakeLines(), (Lines{"show window", "bar maximum 14336", "remove border icons"}));
    EXPECT_EQ(queue.Progress().PeakFill(), 1u);
    EXPECT_EQ(queue.Progress().Countdown(), 10);

    // Empty polls while the caller is still queueing count as well.
    EXPECT_TRUE(EmptyPollsAndShow(3).empty());
    QueueWrites(20);
    display.TakeLines();
    EXPECT_EQ(SendAndShow(20).back(), Bar(0));
    EXPECT_TRUE(EmptyPollsAndShow(6).empty());
    EXPECT_EQ(EmptyPollsAndShow(1), (Lines{"hide window"}));
    EXPECT_EQ(EmptyPollsAndShow(5), Lines{}) << "nothing more once the countdown is 0";
}

// The store display starts its peak at 1 but keeps the done count of the display
// before it: a store that never fills the ring beyond one entry shows an empty bar,
// not a position far outside the bar's range.
TEST_F(LongTransfer, AStoreAfterADrainedDisplayKeepsItsBarInRange)
{
    queue.Progress().SetPeakForTest(1000, 1000); // a Reset display of 1000 entries, drained
    queue.BeginStoreProgress();
    display.TakeLines();
    QueueWrites(1);
    display.TakeLines();
    EXPECT_EQ(SendAndShow(1), (Lines{Bar(0)}));
    EXPECT_EQ(queue.TransferProgressValue(), 0);
}

TEST_F(LongTransfer, ALateEndOfAnEarlierDisplayLeavesTheNextOneShown)
{
    queue.ShowTransferProgress();
    EXPECT_EQ(queue.RunTransferPass(), TransferPass::EmptyPoll); // posts the end of the Reset display
    queue.BeginStoreProgress(); // Store opens the next display before the GUI got to it
    display.TakeLines();
    display.RunPosted();
    EXPECT_EQ(display.TakeLines(), Lines{}) << "the stale end must not hide the store display";
    EXPECT_TRUE(queue.Progress().IsShown());
}

TEST_F(LongTransfer, IsTransferBusyShowsItsMessageOncePerCall)
{
    EXPECT_FALSE(queue.IsTransferBusy());
    EXPECT_EQ(display.TakeLines(), Lines{});

    queue.BeginStoreProgress();
    display.TakeLines();
    EXPECT_TRUE(queue.IsTransferBusy());
    EXPECT_TRUE(queue.IsTransferBusy());
    EXPECT_EQ(display.TakeLines(),
              (Lines{"message Info: Wait until transfer is over!", "message Info: Wait until transfer is over!"}));
}

TEST_F(LongTransfer, TransferPendingAnswersWithoutAMessage)
{
    struct Case {
        const char* name;
        std::function<void(TransferQueue&)> open;
        bool pending;
    };
    const Case cases[] = {
        {"no display", [](TransferQueue&) {}, false},
        {"store display", [](TransferQueue& q) { q.BeginStoreProgress(); }, true},
        {"Reset display", [](TransferQueue& q) { q.ShowTransferProgress(); }, true},
        {"cleared by the failure question's Yes",
         [](TransferQueue& q) { q.BeginStoreProgress(); q.ClearProgressCountdown(); }, false},
    };
    for (const Case& c : cases) {
        queue.ClearProgressCountdown();
        c.open(queue);
        display.TakeLines();
        EXPECT_EQ(queue.TransferPending(), c.pending) << c.name;
        EXPECT_EQ(display.TakeLines(), Lines{}) << c.name << ": a query must not show the busy message";
    }
}

TEST_F(LongTransfer, TheFailureQuestionsYesClearsTheCountdownAndTheWindowStays)
{
    queue.BeginStoreProgress();
    display.TakeLines();
    queue.ClearProgressCountdown();
    EXPECT_FALSE(queue.IsTransferBusy());
    EXPECT_EQ(EmptyPollsAndShow(20), Lines{}) << "no end of display: the window stays shown";
}

TEST_F(LongTransfer, NoBarPositionsWhileTheDisplayIsClosed)
{
    QueueWrites(5);
    EXPECT_EQ(SendAndShow(5), Lines{});
}

} // namespace
