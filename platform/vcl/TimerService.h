#pragma once
// Where the TTimers get their ticks from. The programs use QtTimerService (one precise
// QTimer per TTimer); tests use ManualTimerService and move time on by hand, so that a
// test says "200 ms later" and the ticks due by then run, in order, and nothing else.
#include <cstdint>
#include <map>
#include <memory>

class QTimer;

namespace win {
class VirtualClock;
}

namespace vcl {

class TTimer;

class TimerService {
public:
    virtual ~TimerService() = default;
    // (Re)arms the timer: its first tick comes intervalMs from now, then every intervalMs.
    virtual void Start(TTimer& timer, unsigned intervalMs) = 0;
    virtual void Stop(TTimer& timer) = 0;
    // The timer is going away: stop it and forget it.
    virtual void Forget(TTimer& timer) = 0;
};

class QtTimerService final : public TimerService {
public:
    QtTimerService();
    ~QtTimerService() override;
    void Start(TTimer& timer, unsigned intervalMs) override;
    void Stop(TTimer& timer) override;
    void Forget(TTimer& timer) override;

private:
    std::map<TTimer*, QTimer*> timers_;
};

// Time moves only in Advance. Ticks run in the order they fall due (timers due at the
// same moment in the order they were armed); a handler may stop, start or re-arm any
// timer, which then counts from the moment of that tick. When given a VirtualClock the
// service moves it along, so that clock and timers tell the same time.
class ManualTimerService final : public TimerService {
public:
    explicit ManualTimerService(win::VirtualClock* clock = nullptr);
    void Start(TTimer& timer, unsigned intervalMs) override;
    void Stop(TTimer& timer) override;
    void Forget(TTimer& timer) override;

    // Moves time on by ms, running every tick that falls due meanwhile. Returns the number of ticks run.
    int Advance(uint64_t ms);
    // Moves time on to the next tick and runs it (and any due at the same moment);
    // returns false when no timer is running.
    bool AdvanceToNextTick();
    uint64_t NowMs() const { return nowMs_; }
    bool IsRunning(const TTimer& timer) const;
    // Milliseconds until the timer's next tick; -1 when it is not running.
    int64_t NextTickIn(const TTimer& timer) const;

private:
    struct Armed {
        unsigned intervalMs;
        uint64_t dueMs;
        uint64_t order;
    };
    void MoveClockTo(uint64_t ms);

    win::VirtualClock* clock_;
    std::map<TTimer*, Armed> armed_;
    uint64_t nowMs_ = 0;
    uint64_t nextOrder_ = 0;
};

} // namespace vcl
