/*
 * Connects a panel's form to the kit and runs its events one at a time. The constructor binds the
 * mouse, key and timer handlers and leaves both click timers off until a press enables one.
 * Handlers that go through HandleOneEvent run under the gate, and the moves noted meanwhile are
 * caught up afterwards.
 */
#include "panels/kit/PanelWidgetKit.h"

#include "platform/vcl/Application.h"

namespace panels {

namespace {
constexpr unsigned ClickDelayMs = 100;
}

PanelWidgetKit::PanelWidgetKit(const KitFormParts& parts) : parts_(parts)
{
    BindMouse(parts_.Dummy, true);
    parts_.Form.OnKeyPress = vcl::Bind(this, &PanelWidgetKit::FormKeyPress);
    for (vcl::TTimer* timer : {&parts_.Timer1, &parts_.Timer2}) {
        timer->SetEnabled(false);
        timer->SetInterval(ClickDelayMs);
    }
    parts_.Timer1.SetOnTimer(vcl::Bind(this, &PanelWidgetKit::Timer1Timer));
    parts_.Timer2.SetOnTimer(vcl::Bind(this, &PanelWidgetKit::Timer2Timer));
}

void PanelWidgetKit::BindMouse(vcl::TControl& control, bool movesAndRelease)
{
    control.OnClick = vcl::Bind(this, &PanelWidgetKit::DummyClick);
    control.OnMouseDown = vcl::Bind(this, &PanelWidgetKit::DummyMouseDown);
    if (movesAndRelease) {
        control.OnMouseMove = vcl::Bind(this, &PanelWidgetKit::DummyMouseMove);
        control.OnMouseUp = vcl::Bind(this, &PanelWidgetKit::DummyMouseUp);
    }
}

void PanelWidgetKit::ProcessMessages()
{
    vcl::Application().ProcessMessages();
}

void PanelWidgetKit::HandleOneEvent(const std::function<void()>& handling)
{
    if (gate_.Busy())
        return;
    {
        KitEventGate::Pass pass(gate_);
        handling();
    }
    FollowMissedMoves();
}

void PanelWidgetKit::FollowMissedMoves()
{
    // DragSlider runs the slider's action, which may let another move in, so this repeats until
    // none was noted. A release taken meanwhile ends it through mouseState_.
    while (gate_.TakeMissedMove() && mouseState_ == MouseLeftDown) {
        KitEventGate::Pass pass(gate_);
        DragSlider();
    }
}

} // namespace panels
