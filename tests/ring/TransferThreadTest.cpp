// The worker as a thread of its own: start, drain, stop, a full ring, and the
// GUI thread queueing while the worker sends (run under ThreadSanitizer too).
#include "RingFakes.h"
#include "devicelink/core/TransferQueue.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

using namespace devicelink;
using namespace ringtest;

namespace {

using Lines = std::vector<std::string>;

// The test thread plays the GUI thread: it waits, running what the worker posts.
template <typename Done>
bool WaitOnGuiThread(RecordingDisplay& display, Done done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    if (!testsupport::WaitUntil(done, [&display] { display.RunPosted(); }, limit))
        return false;
    display.RunPosted();
    return true;
}

TEST(TransferThread, SendsWhatTheGuiQueuesAndStops)
{
    RecordingRequests requests;
    RecordingDisplay display;
    TransferQueue queue(requests, display);
    queue.SetLiveDspWrites(true);
    ASSERT_TRUE(queue.StartTransferThread());
    EXPECT_TRUE(queue.StartTransferThread()) << "a second start keeps the one worker";

    uint8_t word[4] = {0, 0x80, 0, 0};
    queue.QueueDspWrite(0, 291, word, 4, 0);
    ASSERT_TRUE(WaitOnGuiThread(display, [&] { return requests.Sent().size() == 1; }));
    queue.StopTransferThread();
    EXPECT_FALSE(queue.IsTransferThreadRunning());
    EXPECT_EQ(requests.Sent(), (std::vector{Write(0, 291, {0, 0x80, 0, 0})}));

    // Stopped: what is queued now is never sent.
    queue.QueueDspWrite(0, 292, word, 4, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(requests.Sent().size(), 1u);
}

TEST(TransferThread, ACreationFailureIsReportedAndNothingIsSent)
{
    RecordingRequests requests;
    RecordingDisplay display;
    TransferOptions options;
    options.workerStackBytes = size_t(1) << 62; // no thread can be made with this stack
    TransferQueue queue(requests, display, win::DefaultClock(), options);
    EXPECT_FALSE(queue.StartTransferThread());
    EXPECT_EQ(display.Lines(), (Lines{"system message Error: Thread Creation Failed"}));
    EXPECT_FALSE(queue.IsTransferThreadRunning());
}

TEST(TransferThread, TheLongTransferDisplayEndsOnTheGuiThreadAfterTheRingDrains)
{
    RecordingRequests requests;
    RecordingDisplay display;
    TransferQueue queue(requests, display);
    queue.SetLiveDspWrites(true);
    queue.StartTransferThread();
    queue.BeginStoreProgress();
    queue.BeginStoreMode();
    for (int i = 1; i <= 50; ++i) {
        uint8_t word[4] = {0, 0, 0, uint8_t(i)};
        queue.QueueDspWrite(0, uint16_t(i), word, 4, 0);
    }
    queue.EndStoreMode();
    ASSERT_TRUE(WaitOnGuiThread(display, [&] { return !queue.Progress().IsShown(); }));
    queue.StopTransferThread();
    display.RunPosted();
    Lines lines = display.Lines();
    EXPECT_EQ(lines.back(), "hide window");
    EXPECT_EQ(requests.Sent().size(), 50u);
}

// A full ring never overwrites a pending entry.
TEST(TransferRingFull, WithoutAWorkerTheNewestEntryIsRefused)
{
    RecordingRequests requests;
    RecordingDisplay display;
    win::VirtualClock clock;
    TransferOptions options;
    options.ringSize = 64;
    TransferQueue queue(requests, display, clock, options);
    queue.SetLiveDspWrites(true);
    for (int i = 0; i < 63; ++i) {
        uint8_t word[4] = {0, 0, 0, uint8_t(i)};
        ASSERT_EQ(queue.QueueDspWrite(0, uint16_t(100 + i), word, 4, 0), QueueResult::Queued);
    }
    uint8_t word[4] = {9, 9, 9, 9};
    EXPECT_EQ(queue.QueueDspWrite(0, 999, word, 4, 0), QueueResult::RingFull);
    EXPECT_EQ(queue.QueueEepromWrite(0, 999, word, 4), QueueResult::RingFull);
    EXPECT_EQ(queue.QueueDspRead(0, 999, 4, nullptr), QueueResult::RingFull);
    EXPECT_EQ(queue.FillLevel(), 63u);

    while (queue.RunTransferPass() == TransferPass::EntryTaken) {
    }
    std::vector<SentRequest> sent = requests.Sent();
    ASSERT_EQ(sent.size(), 63u) << "every pending entry survived";
    for (int i = 0; i < 63; ++i)
        EXPECT_EQ(sent[size_t(i)], Write(0, uint16_t(100 + i), {0, 0, 0, uint8_t(i)}));
}

TEST(TransferRingFull, WithAWorkerTheGuiWaitsHandlingMessagesUntilASlotFrees)
{
    RecordingRequests requests;
    requests.exchangeMicros = 200;
    RecordingDisplay display;
    TransferOptions options;
    options.ringSize = 16;
    TransferQueue queue(requests, display, win::DefaultClock(), options);
    queue.SetLiveDspWrites(true);
    queue.StartTransferThread();
    constexpr int kWrites = 300;
    for (int i = 0; i < kWrites; ++i) {
        uint8_t word[4] = {0, 0, uint8_t(i >> 8), uint8_t(i)};
        // Distinct parameters, so that none supersedes another.
        ASSERT_EQ(queue.QueueDspWrite(0, uint16_t(1 + i), word, 4, 0), QueueResult::Queued);
    }
    ASSERT_TRUE(WaitOnGuiThread(display, [&] { return queue.FillLevel() == 0; }));
    queue.StopTransferThread();
    std::vector<SentRequest> sent = requests.Sent();
    ASSERT_EQ(sent.size(), size_t(kWrites));
    for (int i = 0; i < kWrites; ++i)
        EXPECT_EQ(sent[size_t(i)], Write(0, uint16_t(1 + i), {0, 0, uint8_t(i >> 8), uint8_t(i)}));
    EXPECT_GT(display.processed.load(), kWrites) << "the GUI handled its messages while it waited";
}

// Queues two live writes, starts the worker and returns once it waits inside the
// first. Both entries are in the ring before the worker starts: queueing handles
// window messages, and would run what the worker posts (its wait's answer, a stop)
// before the second entry was queued.
void StartWithTwoWritesUntilTheFirstWaits(TransferQueue& queue, const std::atomic<bool>& waiting)
{
    queue.SetLiveDspWrites(true);
    uint8_t word[4] = {};
    queue.QueueDspWrite(0, 1, word, 4, 0);
    queue.QueueDspWrite(0, 2, word, 4, 0);
    queue.StartTransferThread();
    while (!waiting.load())
        std::this_thread::yield();
}

TEST(TransferThread, StoppingWhileTheWorkerWaitsForTheGuiThreadDoesNotDeadlock)
{
    // The worker waits on the GUI thread (as for the failure question): a
    // request that posts a task and waits until the GUI has run it.
    struct WaitingRequests : RecordingRequests {
        RecordingDisplay* display = nullptr;
        std::atomic<bool> waiting{false};
        // A member, not a local of the worker's call: the worker may see it set and
        // return before the GUI thread's notify has finished with it.
        std::atomic<bool> answered{false};
        bool WriteDspParameter(uint8_t chip, uint16_t address, const uint8_t* data, int n) override
        {
            waiting = true;
            display->PostToGuiThread([this] {
                answered = true;
                answered.notify_all();
            });
            answered.wait(false);
            return RecordingRequests::WriteDspParameter(chip, address, data, n);
        }
    } requests;
    RecordingDisplay display;
    requests.display = &display;
    TransferQueue queue(requests, display);
    StartWithTwoWritesUntilTheFirstWaits(queue, requests.waiting);
    queue.StopTransferThread(); // must answer the worker by handling messages
    EXPECT_FALSE(queue.IsTransferThreadRunning());
    EXPECT_EQ(requests.Sent().size(), 1u) << "the worker finished the entry it was sending";
    EXPECT_EQ(queue.FillLevel(), 0u) << "what was still pending is dropped";
}

// A window message handled inside the stop's wait stops the worker again (the
// stop sequence run by a timer, the program's end): the nested stop waits as well,
// the worker ends once, and the outer stop then finds nothing left to end.
TEST(TransferThread, AStopFromInsideTheStopsOwnWaitEndsTheWorkerOnce)
{
    struct WaitingRequests : RecordingRequests {
        RecordingDisplay* display = nullptr;
        TransferQueue* queue = nullptr;
        std::atomic<bool> waiting{false};
        // A member, not a local of the worker's call: the worker may see it set and
        // return before the GUI thread's notify has finished with it.
        std::atomic<bool> answered{false};
        int nestedStops = 0;
        bool WriteDspParameter(uint8_t chip, uint16_t address, const uint8_t* data, int n) override
        {
            waiting = true;
            // Runs on the GUI thread while the outer stop handles its messages.
            display->PostToGuiThread([this] {
                answered = true;
                answered.notify_all();
                ++nestedStops;
                queue->StopTransferThread();
                queue->StopTransferThread(); // and once more, stopped already
            });
            answered.wait(false);
            return RecordingRequests::WriteDspParameter(chip, address, data, n);
        }
    } requests;
    RecordingDisplay display;
    TransferQueue queue(requests, display);
    requests.display = &display;
    requests.queue = &queue;
    StartWithTwoWritesUntilTheFirstWaits(queue, requests.waiting);
    queue.StopTransferThread();
    EXPECT_EQ(requests.nestedStops, 1);
    EXPECT_FALSE(queue.IsTransferThreadRunning());
    EXPECT_EQ(requests.Sent().size(), 1u) << "the worker finished the entry it was sending";
    EXPECT_EQ(queue.FillLevel(), 0u) << "what was still pending is dropped";
    queue.StopTransferThread();
    EXPECT_FALSE(queue.IsTransferThreadRunning());
}

// The GUI thread queues slider movements and level reads while the worker
// sends: every request reaches the link whole, and the newest value of every
// parameter is sent (superseding drops only older ones).
TEST(TransferThread, GuiQueueingWhileTheWorkerSends)
{
    RecordingRequests requests;
    requests.exchangeMicros = 20;
    RecordingDisplay display;
    TransferQueue queue(requests, display);
    queue.SetLiveDspWrites(true);
    queue.StartTransferThread();

    std::atomic<int> levels{0};
    std::map<uint16_t, uint8_t> newest;
    constexpr int kMovements = 4000;
    for (int i = 0; i < kMovements; ++i) {
        uint16_t address = uint16_t(100 + i % 12);
        uint8_t value = uint8_t(i / 12);
        uint8_t words[8] = {uint8_t(address), value, value, value, value, value, value, uint8_t(~value)};
        queue.QueueDspWrite(uint8_t(address % 3), address, words, 8, 0);
        newest[address] = value;
        if (i % 50 == 0)
            queue.QueueDspRead(0, 7, 4, [&levels](const uint8_t* data) { levels.fetch_add(data[1] ? 1 : 0); });
    }
    ASSERT_TRUE(WaitOnGuiThread(display, [&] { return queue.FillLevel() == 0; }));
    queue.StopTransferThread();

    std::map<uint16_t, uint8_t> last;
    for (const SentRequest& r : requests.Sent()) {
        if (r.kind != SentRequest::DspWrite)
            continue;
        ASSERT_EQ(r.data.size(), 8u);
        ASSERT_EQ(r.data[0], uint8_t(r.address)) << "a torn entry reached the link";
        ASSERT_EQ(r.chip, r.address % 3);
        ASSERT_EQ(r.data[7], uint8_t(~r.data[1]));
        last[r.address] = r.data[1];
    }
    EXPECT_EQ(last, newest);
    EXPECT_GT(levels.load(), 0);
}

} // namespace
