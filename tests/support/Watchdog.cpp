/*
 * Keeps a thread waiting until the destructor sets done_ or the bound passes. In the second case
 * the process ends through _Exit, which runs no destructors or exit handlers that could hang in
 * turn.
 */
#include "support/Watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

Watchdog::Watchdog(std::string what, std::chrono::milliseconds bound)
{
    thread_ = std::thread([this, what = std::move(what), bound] {
        std::unique_lock lock(mutex_);
        // The predicate covers spurious wake-ups and a destructor that set done_ before the wait
        // began.
        if (ended_.wait_for(lock, bound, [this] { return done_; }))
            return;
        std::fprintf(stderr, "\nFAILED: %s did not end within %lld ms (hung); the test program ends here\n",
                     what.c_str(), static_cast<long long>(bound.count()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    ended_.notify_one();
    thread_.join();
}

} // namespace testsupport
