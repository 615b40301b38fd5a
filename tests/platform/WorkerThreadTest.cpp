/*
 * Takes real threads through creation, resumption, a stop request and the join, and covers stack
 * size, failed creation and priority as well. The thread bodies report through atomics captured by
 * reference, so these must outlive the thread; the tests read the final values after Stop, the
 * destructor or join has ended it.
 */
#include "platform/win/WorkerThread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(WorkerThread, CreatedSuspendedItRunsOnlyAfterResumeAndStopsWhenAsked)
{
    win::WorkerThread worker;
    std::atomic<int> polls{0};
    std::atomic<bool> returned{false};
    ASSERT_TRUE(worker.CreateSuspended([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            ++polls;
            // Wakes the wait below, which could otherwise sleep on although the count has changed.
            polls.notify_all();
            std::this_thread::sleep_for(1ms);
        }
        returned = true;
    }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(polls.load(), 0) << "a suspended thread runs nothing";
    worker.Resume();
    // The wait ends once the count differs from seen, so the loop reloads it until three polls
    // have happened.
    for (int seen = polls.load(); seen < 3; seen = polls.load())
        polls.wait(seen);
    EXPECT_GE(polls.load(), 3);
    // Stop joins, so returned is already set when it comes back. The call also has to precede the
    // end of the test: worker is declared before the atomics and would be destroyed after them,
    // with the body still using them.
    worker.Stop();
    EXPECT_TRUE(returned.load());
}

TEST(WorkerThread, StoppedBeforeResumeTheBodyNeverRuns)
{
    // Declared outside the inner scope so that it outlives the worker and can be read after the
    // join.
    std::atomic<bool> ran{false};
    {
        win::WorkerThread worker;
        ASSERT_TRUE(worker.CreateSuspended([&](std::stop_token) { ran = true; }));
    } // the destructor stops and joins
    EXPECT_FALSE(ran.load());
}

TEST(WorkerThread, TheStackIsAtLeastTheDefaultReservation)
{
    win::WorkerThread worker;
    std::atomic<size_t> stack{0};
    ASSERT_TRUE(worker.Start(
        [&](std::stop_token) {
            pthread_attr_t attributes;
            // Asks the running thread for its real attributes, so that the stack is measured and
            // not just taken from what the worker reports.
            pthread_getattr_np(pthread_self(), &attributes);
            size_t size = 0;
            pthread_attr_getstacksize(&attributes, &size);
            pthread_attr_destroy(&attributes);
            stack = size;
        },
        win::WorkerThread::kRequestedStack, nullptr));
    worker.Stop();
    EXPECT_GE(stack.load(), win::WorkerThread::kMinimumStack);
    EXPECT_EQ(worker.StackBytes(), win::WorkerThread::kMinimumStack);
}

TEST(WorkerThread, AThreadThatCannotBeMadeIsReportedAndNothingRuns)
{
    win::WorkerThread worker;
    std::string text, caption;
    std::atomic<bool> ran{false};
    // A stack no system can give.
    const size_t impossible = std::numeric_limits<size_t>::max() / 2;
    // The failure arrives twice, as a false result and as a text and caption handed to the
    // callback.
    EXPECT_FALSE(worker.Start([&](std::stop_token) { ran = true; }, impossible,
                              [&](const std::string& t, const std::string& c) {
                                  text = t;
                                  caption = c;
                              }));
    EXPECT_EQ(text, "Thread Creation Failed");
    EXPECT_EQ(caption, "Error");
    EXPECT_FALSE(worker.Created());
    worker.Stop(); // harmless without a thread
    EXPECT_FALSE(ran.load());
}

TEST(ThreadPriority, RaisingAndLoweringNeverFailTheProgramAndEndWhereTheyBegan)
{
    std::atomic<int> before{0}, after{0};
    // A thread of its own keeps the test runner's priority untouched, even where a change cannot
    // be taken back.
    std::thread t([&] {
        // On Linux the nice value belongs to the single thread, and getpriority takes its kernel
        // id, which pthread_self does not give.
        const auto tid = id_t(syscall(SYS_gettid));
        before = getpriority(PRIO_PROCESS, tid);
        // Allowed or not (root may, others may not), the calls return and the thread goes on.
        win::SetCurrentThreadPriority(win::ThreadPriority::HighestNormal);
        const int raised = getpriority(PRIO_PROCESS, tid);
        // A lower nice value is a higher priority: raised equals before if the system refused, and
        // is below it if the raise was allowed.
        EXPECT_LE(raised, before.load());
        win::SetCurrentThreadPriority(win::ThreadPriority::Normal);
        after = getpriority(PRIO_PROCESS, tid);
    });
    t.join();
    EXPECT_EQ(after.load(), before.load());
}

} // namespace
