#pragma once
// The time of day in UTC, as the log time stamps use it.
#include <cstdint>

namespace win {

struct SystemTime {
    int hour = 0;         // 0-23
    int minute = 0;       // 0-59
    int second = 0;       // 0-59 (60 in a leap second)
    int millisecond = 0;  // 0-999
};

// ((hour × 3600 + minute × 60 + second) × 1000 + millisecond)
int32_t MillisecondsSinceMidnight(const SystemTime& time);

// Where the time of day comes from; tests pass a fixed one.
class TimeOfDaySource {
public:
    virtual ~TimeOfDaySource() = default;
    virtual SystemTime UtcNow() const = 0;
};

// The system clock (CLOCK_REALTIME), in UTC.
class SystemTimeOfDay final : public TimeOfDaySource {
public:
    SystemTime UtcNow() const override;
};

// Always the time it was given (tests).
class FixedTimeOfDay final : public TimeOfDaySource {
public:
    explicit FixedTimeOfDay(SystemTime time) : time_(time) {}
    void Set(SystemTime time) { time_ = time; }
    SystemTime UtcNow() const override { return time_; }

private:
    SystemTime time_;
};

// The UTC time of day of a point in time given as milliseconds since the Unix epoch.
SystemTime TimeOfDayFromUnixMs(int64_t unixMs);

} // namespace win
