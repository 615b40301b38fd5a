#pragma once
// Waiting in real time for something another thread or process does.
#include <chrono>
#include <functional>

namespace testsupport {

// Runs `eachRound` (the GUI thread's posted work, say) and sleeps a millisecond
// until `done` holds; false when `limit` passed first.
bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& eachRound,
               std::chrono::milliseconds limit);

} // namespace testsupport
