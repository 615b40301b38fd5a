/*
 * Implements the real-time clock with the standard library and hands out one shared instance of
 * it, created on first use.
 */
#include "platform/win/Clock.h"

#include <chrono>
#include <thread>

namespace win {

void SystemClock::Sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint64_t SystemClock::NowMicros() const
{
    using namespace std::chrono;
    return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

Clock& DefaultClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace win
