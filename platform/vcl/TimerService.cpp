/*
 * Provides two sources of ticks for TTimer: one on real QTimers, the other on a counter that moves
 * only when told to, so that ticks come in a repeatable order. Both keep maps keyed by the timer's
 * address, so a timer must call Forget before it goes away.
 */
#include "platform/vcl/TimerService.h"

#include "platform/vcl/Timer.h"
#include "platform/win/Clock.h"

#include <QTimer>

#include <limits>

namespace vcl {

QtTimerService::QtTimerService() = default;

QtTimerService::~QtTimerService()
{
    for (auto& [timer, qtimer] : timers_)
        delete qtimer;
}

void QtTimerService::Start(TTimer& timer, unsigned intervalMs)
{
    QTimer*& qtimer = timers_[&timer];
    if (qtimer == nullptr) {
        qtimer = new QTimer;
        qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(qtimer, &QTimer::timeout, [t = &timer] { t->Tick(); });
    }
    // Starting a QTimer that is already running restarts its count.
    qtimer->start(int(intervalMs));
}

void QtTimerService::Stop(TTimer& timer)
{
    if (auto it = timers_.find(&timer); it != timers_.end())
        it->second->stop();
}

void QtTimerService::Forget(TTimer& timer)
{
    if (auto it = timers_.find(&timer); it != timers_.end()) {
        it->second->stop();
        it->second->deleteLater(); // it may be the timer whose tick is running now
        timers_.erase(it);
    }
}

ManualTimerService::ManualTimerService(win::VirtualClock* clock) : clock_(clock) {}

void ManualTimerService::Start(TTimer& timer, unsigned intervalMs)
{
    // The order number settles ties: of timers due at the same millisecond, the one armed first
    // ticks first.
    armed_[&timer] = Armed{intervalMs, nowMs_ + intervalMs, nextOrder_++};
}

void ManualTimerService::Stop(TTimer& timer)
{
    armed_.erase(&timer);
}

void ManualTimerService::Forget(TTimer& timer)
{
    armed_.erase(&timer);
}

bool ManualTimerService::IsRunning(const TTimer& timer) const
{
    return armed_.count(const_cast<TTimer*>(&timer)) != 0;
}

int64_t ManualTimerService::NextTickIn(const TTimer& timer) const
{
    auto it = armed_.find(const_cast<TTimer*>(&timer));
    return it == armed_.end() ? -1 : int64_t(it->second.dueMs - nowMs_);
}

void ManualTimerService::MoveClockTo(uint64_t ms)
{
    if (clock_ && ms > nowMs_)
        clock_->Advance((ms - nowMs_) * 1000);
    // Time never goes back, even if a handler has itself advanced the service past this point.
    nowMs_ = std::max(nowMs_, ms);
}

// With one timer of 100 ms, Advance(250) from 0 ticks at 100 and 200 and returns 2; the counter
// stops at 250 and the next tick is 50 ms away.
int ManualTimerService::Advance(uint64_t ms)
{
    const uint64_t target = nowMs_ + ms;
    int ticks = 0;
    for (;;) {
        // The earliest tick due by the target; the map is re-read after every tick
        // because a handler may have changed any timer.
        TTimer* next = nullptr;
        Armed best{0, std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max()};
        for (const auto& [timer, armed] : armed_)
            if (armed.dueMs <= target &&
                (armed.dueMs < best.dueMs || (armed.dueMs == best.dueMs && armed.order < best.order))) {
                next = timer;
                best = armed;
            }
        if (next == nullptr)
            break;
        // The clock moves first, so the handler sees the time at which its tick was due.
        MoveClockTo(best.dueMs);
        Armed& armed = armed_[next];
        // Rearmed before the tick, so that a Stop or restart made by the handler is not
        // overwritten. The step of at least 1 ms keeps an interval of 0 from looping forever.
        armed.dueMs += std::max(armed.intervalMs, 1u);
        armed.order = nextOrder_++;
        next->Tick();
        ++ticks;
    }
    MoveClockTo(target);
    return ticks;
}

bool ManualTimerService::AdvanceToNextTick()
{
    uint64_t due = std::numeric_limits<uint64_t>::max();
    for (const auto& [timer, armed] : armed_)
        due = std::min(due, armed.dueMs);
    if (due == std::numeric_limits<uint64_t>::max())
        return false;
    // Timers sharing this due time all tick in the one call.
    Advance(due - nowMs_);
    return true;
}

} // namespace vcl
