// Reading and changing the widgets by index, choosing their pictures and placing knobs.
#include "panels/kit/PanelWidgetKit.h"

#include <algorithm>
#include <cmath>

namespace panels {

// Stores the state as given, without comparing it with MaxState, and calls no action.
void PanelWidgetKit::SetButtonState(int i, int state)
{
    keys_[i].State = state;
    RefreshImageButton(i);
}

// A button without an on picture shows its normal one in every state; with no fitting picture the
// shown one stays.
void PanelWidgetKit::RefreshImageButton(int i)
{
    stKeyDef& key = keys_[i];
    // SetPicture assigns only a bitmap that differs from the one shown.
    if (key.OnPicture && key.State != 0)
        key.Image->SetPicture(key.OnPicture->Picture());
    else if (key.NormalPicture)
        key.Image->SetPicture(key.NormalPicture->Picture());
}

void PanelWidgetKit::SetSliderValue(int i, int value)
{
    stSliderDef& slider = sliders_[i];
    // std::clamp needs its lower bound not above the upper one, hence the inner max. With Min 10
    // and Max 4, a value of 7 becomes 10.
    slider.Value = std::clamp(value, slider.Min, std::max(slider.Min, slider.Max));
    PlaceSliderKnob(i);
}

// Raises a value below the new minimum, say 3 to 5 for a minimum of 5, without calling the action.
// The knob is placed again even if the value stays, because its share of the range has changed.
void PanelWidgetKit::SetSliderMin(int i, int minimum)
{
    stSliderDef& slider = sliders_[i];
    slider.Min = minimum;
    slider.Value = std::max(slider.Value, minimum);
    PlaceSliderKnob(i);
}

// The counterpart for the upper end: with a new maximum of 60, a value of 80 becomes 60.
void PanelWidgetKit::SetSliderMax(int i, int maximum)
{
    stSliderDef& slider = sliders_[i];
    slider.Max = maximum;
    slider.Value = std::min(slider.Value, maximum);
    PlaceSliderKnob(i);
}

void PanelWidgetKit::EnableSlider(int i)
{
    sliders_[i].Disabled = 0;
}

void PanelWidgetKit::DisableSlider(int i)
{
    sliders_[i].Disabled = 1;
    // Gives up the keyboard selection so that keys no longer step this slider. EnableSlider does
    // not bring the selection back.
    if (i == selectedSlider_) {
        sliders_[i].Active = 0;
        selectedSlider_ = NoWidget;
    }
}

void PanelWidgetKit::PlaceSliderKnob(int i)
{
    stSliderDef& slider = sliders_[i];
    // An empty range puts the knob at the start rather than dividing by zero.
    const float r = slider.Max > slider.Min ? float(slider.Value - slider.Min) / float(slider.Max - slider.Min) : 0.0f;
    // The knob's travel is the track length less the knob length. For a vertical track at top 40,
    // 120 high, with a knob of 20 and a range of 0 to 100, value 25 gives 40 + 100 * 0.25 = 65.
    if (slider.Vertical)
        slider.Knob->SetTop(slider.TrackTop + int(std::trunc(float(slider.TrackHeight - slider.KnobHeight) * r)));
    else
        slider.Knob->SetLeft(slider.TrackLeft + int(std::trunc(float(slider.TrackWidth - slider.KnobWidth) * r)));

    // Disabled outranks Active. A null choice leaves the shown picture as it is.
    const vcl::TImage* picture = nullptr;
    if (slider.Disabled)
        picture = slider.OffPicture;
    else if (slider.ActivePicture)
        picture = slider.Active ? slider.ActivePicture : slider.NormalPicture;
    else
        picture = slider.NormalPicture;
    if (picture)
        slider.Knob->SetPicture(picture->Picture());
}

// Searches only the entries created so far. The check of CaptionLabel keeps a null control from
// matching a button without a caption.
int PanelWidgetKit::FindImageButton(const vcl::TObject* control) const
{
    for (int i = 0; i < buttonCount_; ++i)
        if (control == keys_[i].Image || (keys_[i].CaptionLabel && control == keys_[i].CaptionLabel))
            return i;
    return NoWidget;
}

int PanelWidgetKit::FindImageSlider(const vcl::TObject* control) const
{
    for (int i = 0; i < sliderCount_; ++i)
        if (control == sliders_[i].Knob || control == sliders_[i].Track)
            return i;
    return NoWidget;
}

} // namespace panels
