/*
 * Keeps a timer's settings and passes their effect to the application's TimerService. The setters
 * go through Update, which stops the timer and starts it again only if it may run; the service
 * then calls Tick, which runs the handler through the application's Dispatch.
 */
#include "platform/vcl/Timer.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/TimerService.h"

#include <QCoreApplication>
#include <QThread>

#include <cassert>

namespace vcl {

TTimer::TTimer() = default;

TTimer::~TTimer()
{
    // The application may already be gone when a timer is destroyed. If it exists, its service
    // must drop its pointer to this timer.
    if (TApplication* app = TApplication::Instance())
        app->Timers().Forget(*this);
}

bool TTimer::Running() const
{
    return enabled_ && interval_ > 0 && static_cast<bool>(onTimer_);
}

void TTimer::Update()
{
    assert(QThread::currentThread() == QCoreApplication::instance()->thread() && "timers belong to the GUI thread");
    TimerService& service = TApplication::Current().Timers();
    service.Stop(*this);
    if (Running())
        service.Start(*this, interval_);
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Update();
}

void TTimer::SetInterval(unsigned ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    Update();
}

void TTimer::Restart()
{
    Update();
}

void TTimer::Tick()
{
    if (!Running())
        return;
    // A copy: the handler may assign another OnTimer while it runs.
    TNotifyEvent handler = onTimer_;
    TApplication::Current().Dispatch([&] { handler(this); });
}

} // namespace vcl
