#pragma once
// A bound on something that must not hang: when it has not ended within its time, the
// test program ends at once with a failure that says what hung, instead of holding up
// the suite until ctest's own time-out (a thread stuck in a wait cannot be unwound).
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class Watchdog {
public:
    // Guards from here until the watchdog goes away.
    Watchdog(std::string what, std::chrono::milliseconds bound);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace testsupport
