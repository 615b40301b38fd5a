/*
 * Checks a UTC time of day in three ways: its conversion to milliseconds since midnight, its
 * derivation from a Unix time, and the two sources that supply it, the system's and one set by
 * hand.
 */
#include "platform/win/TimeOfDay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace {

TEST(TimeOfDay, MillisecondsSinceMidnight)
{
    struct Case {
        win::SystemTime time;
        int32_t ms;
    };
    // 1:02:03.004 is 3,600,000 + 120,000 + 3,000 + 4 = 3,723,004 ms.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0},
        {{0, 0, 1, 234}, 1234},
        {{1, 2, 3, 4}, 3'723'004},
        {{23, 59, 59, 999}, 86'399'999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::MillisecondsSinceMidnight(c.time), c.ms) << c.time.hour << ":" << c.time.minute;
}

TEST(TimeOfDay, FromUnixMillisecondsInUtc)
{
    struct Case {
        int64_t unixMs;
        int hour, minute, second, millisecond;
    };
    // 86,400,000 × 20000 − 1 is the last millisecond of a day. For −1 the C++ remainder is
    // negative, so it has to be wrapped up to 86,399,999 to give 23:59:59.999.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {1'700'000'000'123, 22, 13, 20, 123}, // 2023-11-14 22:13:20.123 UTC
        {86'400'000LL * 20000 - 1, 23, 59, 59, 999},
        {-1, 23, 59, 59, 999}, // a moment before 1970 still gives a time of day
    };
    for (const Case& c : cases) {
        const win::SystemTime t = win::TimeOfDayFromUnixMs(c.unixMs);
        EXPECT_EQ(t.hour, c.hour) << c.unixMs;
        EXPECT_EQ(t.minute, c.minute) << c.unixMs;
        EXPECT_EQ(t.second, c.second) << c.unixMs;
        EXPECT_EQ(t.millisecond, c.millisecond) << c.unixMs;
    }
}

TEST(TimeOfDay, SystemTimeIsUtcNotLocal)
{
    setenv("TZ", "Asia/Kathmandu", 1); // +05:45: a local time would differ in the minutes
    // Makes the C library take up the changed TZ, so that a conversion to local time would really
    // be 5:45 off.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    const win::SystemTime t = win::SystemTimeOfDay().UtcNow();
    const int expected = utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec;
    const int got = t.hour * 3600 + t.minute * 60 + t.second;
    EXPECT_LE(std::abs(got - expected) % 86'399, 2);
    unsetenv("TZ");
    tzset();
}

TEST(TimeOfDay, FixedSourceForTests)
{
    win::FixedTimeOfDay fixed({10, 20, 30, 400});
    EXPECT_EQ(win::MillisecondsSinceMidnight(fixed.UtcNow()), 37'230'400);
    // From 30.400 s to 31.634 s is 1234 ms, the difference expected below.
    fixed.Set({10, 20, 31, 634});
    EXPECT_EQ(win::MillisecondsSinceMidnight(fixed.UtcNow()) - 37'230'400, 1234);
}

} // namespace
