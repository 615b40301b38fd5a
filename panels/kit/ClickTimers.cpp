// Performing a button's click once: 100 ms after the press (Timer1) or at the click event,
// whichever comes first; the right click 100 ms after the right press (Timer2).
#include "panels/kit/PanelWidgetKit.h"

namespace panels {

void PanelWidgetKit::DummyClick(vcl::TObject*)
{
    HandleOneEvent([&] { FireButtonClick(); });
}

void PanelWidgetKit::Timer1Timer(vcl::TObject*)
{
    HandleOneEvent([&] { FireButtonClick(); });
}

void PanelWidgetKit::Timer2Timer(vcl::TObject*)
{
    HandleOneEvent([&] { FireButtonRightClick(); });
}

void PanelWidgetKit::FireButtonClick()
{
    // A pending right click is Timer2's: a left click event elsewhere does not perform it.
    if (pendingButton_ == NoWidget || pendingKind_ != PendingClick::Left)
        return;
    parts_.Timer1.SetEnabled(false);
    const int i = pendingButton_;
    stKeyDef& key = keys_[i];
    key.State = key.State + 1 > key.MaxState ? 0 : key.State + 1;
    if (key.OnClick)
        key.OnClick(i);
    RefreshImageButton(i);
    pendingButton_ = NoWidget;
    if (parts_.ProcessMessagesAfterClick)
        ProcessMessages();
}

void PanelWidgetKit::FireButtonRightClick()
{
    if (pendingButton_ == NoWidget || pendingKind_ != PendingClick::Right)
        return;
    parts_.Timer2.SetEnabled(false);
    const int i = pendingButton_;
    if (keys_[i].OnRightClick)
        keys_[i].OnRightClick(i);
    RefreshImageButton(i);
    pendingButton_ = NoWidget;
    if (parts_.ProcessMessagesAfterClick)
        ProcessMessages();
}

} // namespace panels
