/*
 * Checks a simulated clock and the real one by their microsecond readings: the simulated one moves
 * by exactly what is slept or advanced, while the real one is only held to a lower bound.
 */
#include "platform/win/Clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(VirtualClock, MovesOnlyWhenSleptOrAdvanced)
{
    win::VirtualClock clock;
    EXPECT_EQ(clock.NowMicros(), 0u);
    clock.Sleep(3);
    EXPECT_EQ(clock.NowMicros(), 3000u);
    clock.Advance(250);
    EXPECT_EQ(clock.NowMicros(), 3250u);
}

TEST(VirtualClock, SleepsFromSeveralThreadsAllCount)
{
    win::VirtualClock clock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] { for (int i = 0; i < 1000; ++i) clock.Sleep(1); });
    for (auto& t : threads)
        t.join();
    // Four threads with 1000 sleeps of 1 ms make 4,000,000 µs; an addition lost between threads
    // would show as less.
    EXPECT_EQ(clock.NowMicros(), 4u * 1000u * 1000u);
}

TEST(SystemClock, IsMonotonic)
{
    auto& clock = win::DefaultClock();
    const uint64_t before = clock.NowMicros();
    clock.Sleep(1);
    EXPECT_GE(clock.NowMicros(), before + 1000);
}
