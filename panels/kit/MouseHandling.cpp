// The press, drag and release of the mouse on the kit's controls, and the window drag of
// a press that hits no slider.
#include "panels/kit/PanelWidgetKit.h"

#include "platform/vcl/Application.h"

#include <algorithm>
#include <cmath>

namespace panels {

void PanelWidgetKit::DummyMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState, int, int)
{
    HandleOneEvent([&] {
        if (Button == vcl::mbLeft) {
            mouseState_ = MouseLeftDown;
            // The form starts no drag when the button was let go while PressWidget
            // processed messages.
            if (PressWidget(Sender))
                parts_.Form.StartCaptionDrag();
        } else if (Button == vcl::mbRight) {
            RightPressButton(Sender);
            mouseState_ = MouseRightDown;
        }
    });
}

bool PanelWidgetKit::PressWidget(vcl::TObject* control)
{
    if (pendingButton_ == NoWidget) {
        const int button = FindImageButton(control);
        if (button != NoWidget) {
            pendingButton_ = button;
            pendingKind_ = PendingClick::Left;
            if (keys_[button].PressedPicture)
                keys_[button].Image->SetPicture(keys_[button].PressedPicture->Picture());
            ProcessMessages(); // so that the pressed picture is drawn
            parts_.Timer1.SetEnabled(true);
            return true; // a button press also lets the user move the window
        }
    }
    draggedSlider_ = FindImageSlider(control);
    if (draggedSlider_ == NoWidget)
        return true;
    const int i = draggedSlider_;
    stSliderDef& slider = sliders_[i];
    if (slider.Disabled) {
        if (slider.OffPicture)
            slider.Knob->SetPicture(slider.OffPicture->Picture());
        return false;
    }
    if (slider.ActivePicture) {
        if (selectedSlider_ != NoWidget && selectedSlider_ != i) {
            stSliderDef& previous = sliders_[selectedSlider_];
            if (previous.NormalPicture) {
                previous.Knob->SetPicture(previous.NormalPicture->Picture());
                previous.Active = 0;
            }
        }
        slider.Knob->SetPicture(slider.ActivePicture->Picture());
        slider.Active = 1;
    }
    ProcessMessages();
    selectedSlider_ = i;
    return false; // the value changes with the first move, not with the press
}

void PanelWidgetKit::RightPressButton(vcl::TObject* control)
{
    if (pendingButton_ != NoWidget)
        return;
    const int button = FindImageButton(control);
    if (button == NoWidget)
        return;
    pendingButton_ = button;
    pendingKind_ = PendingClick::Right;
    parts_.Timer2.SetEnabled(true);
}

void PanelWidgetKit::DummyMouseMove(vcl::TObject*, vcl::TShiftState Shift, int, int)
{
    // A move without the left button never drags: the press it would continue ended
    // where the kit could not see its release.
    if (!Shift.Contains(vcl::ssLeft) && mouseState_ == MouseLeftDown) {
        EndPress();
        return;
    }
    if (gate_.Busy()) {
        gate_.NoteMissedMove();
        return;
    }
    HandleOneEvent([&] {
        if (mouseState_ == MouseLeftDown)
            DragSlider();
    });
}

void PanelWidgetKit::DragSlider()
{
    // The index is held here: a release taken while the action runs clears the dragged slider.
    const int i = draggedSlider_;
    if (i == NoWidget || sliders_[i].Disabled)
        return;
    stSliderDef& slider = sliders_[i];
    const QPoint cursor = GetSliderCursorPos(slider);
    const float range = float(slider.Max - slider.Min);
    const int travel = slider.Vertical ? slider.TrackHeight - slider.KnobHeight : slider.TrackWidth - slider.KnobWidth;
    // A track no longer than its knob has nowhere to go: it stays at the minimum.
    const float f = travel > 0 ? float(slider.Vertical ? cursor.y() : cursor.x()) / float(travel) : 0.0f;
    const float v = std::min(std::max(float(slider.Min) + range * f, float(slider.Min)), float(slider.Max));
    slider.Value = int(std::trunc(v));
    // On every move, also when the value stays: the action sends what the knob shows.
    if (slider.OnChange)
        slider.OnChange(i);
    PlaceSliderKnob(i);
}

QPoint PanelWidgetKit::GetSliderCursorPos(const stSliderDef& slider) const
{
    const QPoint p = slider.Track->ScreenToClient(vcl::Application().CursorPos());
    return {std::clamp(p.x(), 0, slider.TrackWidth), std::clamp(p.y(), 0, slider.TrackHeight)};
}

void PanelWidgetKit::DummyMouseUp(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int)
{
    // Taken also while a handler runs: it only ends the press.
    EndPress();
}

void PanelWidgetKit::EndPress()
{
    mouseState_ = MouseUp;
    draggedSlider_ = NoWidget;
}

} // namespace panels
