#pragma once
// Pauses and elapsed time. The programs sleep on the system clock; tests pass a
// VirtualClock so that poll counts, not wall time, decide what happens.
#include <atomic>
#include <cstdint>

namespace win {

class Clock {
public:
    virtual ~Clock() = default;
    // The system sleep (whole milliseconds).
    virtual void Sleep(uint32_t ms) = 0;
    // Monotonic time in microseconds since an arbitrary start.
    virtual uint64_t NowMicros() const = 0;
};

// Real time: std::this_thread::sleep_for and steady_clock.
class SystemClock final : public Clock {
public:
    void Sleep(uint32_t ms) override;
    uint64_t NowMicros() const override;
};

// The clock the programs use unless they are given another.
Clock& DefaultClock();

// Time that moves only when someone sleeps or advances it; safe to share between threads.
class VirtualClock final : public Clock {
public:
    void Sleep(uint32_t ms) override { Advance(uint64_t(ms) * 1000); }
    uint64_t NowMicros() const override { return micros_.load(std::memory_order_acquire); }
    void Advance(uint64_t micros) { micros_.fetch_add(micros, std::memory_order_acq_rel); }

private:
    std::atomic<uint64_t> micros_{0};
};

} // namespace win
