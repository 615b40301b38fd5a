#pragma once
// TTimer as VCL has it: Enabled (true when created), Interval (1000 ms when created),
// OnTimer. The timer runs while Enabled, Interval > 0 and OnTimer is assigned. Setting
// Enabled to the value it has changes nothing (a running timer is not restarted);
// setting another Interval or another OnTimer restarts the count. Ticks come from the
// application's TimerService.
#include "platform/vcl/Types.h"

namespace vcl {

class TTimer : public TObject {
public:
    TTimer();
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    void SetOnTimer(TNotifyEvent handler);
    // Stops and starts again: the next tick comes a full Interval from now.
    void Restart();
    // Whether ticks are coming (Enabled, Interval > 0 and OnTimer assigned).
    bool Running() const;

    // Called by the timer service for each tick.
    void Tick();

private:
    void Update();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
};

} // namespace vcl
