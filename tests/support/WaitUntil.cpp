/*
 * Polls a condition against a steady-clock deadline, which changes of the system time do not move;
 * the condition is tested before the deadline, so one that already holds succeeds even with a
 * limit of zero.
 */
#include "support/WaitUntil.h"

#include <thread>

namespace testsupport {

bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& eachRound,
               std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (eachRound)
            eachRound();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport
