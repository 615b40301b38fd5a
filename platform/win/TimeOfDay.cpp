/*
 * Splits Unix milliseconds into a UTC time of day by plain remainders, and turns such a time back
 * into milliseconds since midnight.
 */
#include "platform/win/TimeOfDay.h"

#include <ctime>

namespace win {

int32_t MillisecondsSinceMidnight(const SystemTime& time)
{
    return ((time.hour * 3600 + time.minute * 60 + time.second) * 1000) + time.millisecond;
}

SystemTime TimeOfDayFromUnixMs(int64_t unixMs)
{
    constexpr int64_t kDayMs = 86'400'000;
    int64_t ofDay = unixMs % kDayMs;
    // The remainder of a time before 1970 is negative: −1 becomes 86399999 here, which is
    // 23:59:59.999.
    if (ofDay < 0)
        ofDay += kDayMs;
    SystemTime time;
    time.millisecond = int(ofDay % 1000);
    const int64_t seconds = ofDay / 1000;
    time.second = int(seconds % 60);
    time.minute = int((seconds / 60) % 60);
    time.hour = int(seconds / 3600);
    return time;
}

SystemTime SystemTimeOfDay::UtcNow() const
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return TimeOfDayFromUnixMs(int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000);
}

} // namespace win
