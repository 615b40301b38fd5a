// The keyboard-selected slider: '+' and '-' step it, the panels' arrow keys step it or
// move the selection.
#include "panels/kit/PanelWidgetKit.h"

namespace panels {

void PanelWidgetKit::FormKeyPress(vcl::TObject*, char& Key)
{
    HandleOneEvent([&] {
        if (selectedSlider_ == NoWidget || (Key != '+' && Key != '-'))
            return;
        // On a vertical slider '+' moves the knob up, towards the minimum.
        const int up = sliders_[selectedSlider_].Vertical ? -1 : 1;
        StepSlider(selectedSlider_, Key == '+' ? up : -up);
    });
}

bool PanelWidgetKit::StepSelectedSliderByArrow(vcl::WORD key)
{
    if (selectedSlider_ == NoWidget)
        return false;
    int delta = 0;
    if (sliders_[selectedSlider_].Vertical)
        delta = key == vcl::VK_UP ? -1 : key == vcl::VK_DOWN ? 1 : 0;
    else
        delta = key == vcl::VK_LEFT ? -1 : key == vcl::VK_RIGHT ? 1 : 0;
    if (delta == 0)
        return false;
    HandleOneEvent([&] {
        if (selectedSlider_ != NoWidget)
            StepSlider(selectedSlider_, delta);
    });
    return true;
}

void PanelWidgetKit::StepSlider(int i, int delta)
{
    SetSliderValue(i, sliders_[i].Value + delta);
    // Also at a limit, where the value stayed.
    if (sliders_[i].OnChange)
        sliders_[i].OnChange(i);
}

void PanelWidgetKit::MoveKeyboardSelection(int i)
{
    if (selectedSlider_ != NoWidget && selectedSlider_ != i) {
        stSliderDef& previous = sliders_[selectedSlider_];
        previous.Active = 0;
        if (previous.NormalPicture)
            previous.Knob->SetPicture(previous.NormalPicture->Picture());
    }
    selectedSlider_ = i;
    if (i == NoWidget)
        return;
    stSliderDef& next = sliders_[i];
    next.Active = 1;
    if (next.ActivePicture)
        next.Knob->SetPicture(next.ActivePicture->Picture());
}

} // namespace panels
