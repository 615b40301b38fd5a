// What the align panel shows of the model: the delay as milliseconds or as a distance
// (centimetres and inch at the speed of sound), the phase in degrees, the delay mode and
// the mutes.
#include "panels/align/AlignPanel.h"

#include "panels/DelayPhaseReadouts.h"
#include "settingmodel/AlignEdits.h"

namespace panels {

namespace {

constexpr uint32_t kDistanceMode = 1;

} // namespace

void TForm5::SetLabel(int label, const QString& text)
{
    if (label == NoWidget)
        return;
    Kit.PanelLabel(label).Label->SetCaption(text);
}

int TForm5::CaptionLabel(int row) const
{
    if (captionRow0_ == NoWidget || row < 0 || row >= captionCount_)
        return NoWidget;
    return captionRow0_ + row;
}

void TForm5::SetAlignChannelName(int row, const QString& text)
{
    SetLabel(CaptionLabel(row), text);
}

// The distance readouts (top, middle) of the delay, and the slider at it.
void TForm5::ShowDelayReadoutsFromSamples(int row, int32_t samples)
{
    const AlignRowWidgets& r = rows_[std::size_t(row)];
    SetLabel(r.readoutTop, DelayCentimetresText(samples));
    SetLabel(r.readoutMiddle, DelaySecondDistanceText(samples));
    if (r.delaySlider != NoWidget)
        Kit.SetSliderValue(r.delaySlider, samples);
}

void TForm5::ShowAlignDelayReadouts(int row)
{
    if (!built_ || row < 0 || row >= kRows)
        return;
    if (model_->GetDelayMode() != kDistanceMode || row == kNinthDelayRow) {
        const int32_t d = model_->GetDelay(row);
        SetLabel(rows_[std::size_t(row)].readoutBottom, DelayMillisecondsText(d));
        ShowDelayReadoutsFromSamples(row, d);
        return;
    }
    // Distance mode: every row's time is its delay below the largest, as it is sent;
    // the distances stay those of the delays themselves.
    const int32_t largest = LargestLoopChannelDelay(*model_);
    for (int i = 0; i < count_; ++i) {
        const int32_t d = model_->GetDelay(i);
        SetLabel(rows_[std::size_t(i)].readoutBottom, DelayMillisecondsText(int64_t(largest) - d));
        ShowDelayReadoutsFromSamples(i, d);
    }
}

void TForm5::RefreshAlignDelayReadouts()
{
    for (int row = 0; row < count_; ++row)
        ShowAlignDelayReadouts(row);
    if (rows_[kNinthDelayRow].delaySlider != NoWidget)
        ShowAlignDelayReadouts(kNinthDelayRow);
}

void TForm5::ShowAlignPhaseReadout(int row)
{
    if (!built_ || row < 0 || row >= kOutputRows)
        return;
    const AlignRowWidgets& r = rows_[std::size_t(row)];
    if (r.phaseSlider == NoWidget)
        return;
    const int32_t p = model_->GetPhase(row);
    const bool steppedPhase = HasSteppedPhase(*model_, row);
    SetLabel(r.phaseReadout, PhaseDegreesText(p, steppedPhase));
    Kit.SetSliderMax(r.phaseSlider, PhaseSliderMaximum(steppedPhase));
    Kit.SetSliderValue(r.phaseSlider, p);
}

void TForm5::RefreshAlignPhaseReadouts()
{
    // Every row with a phase slider (ShowAlignPhaseReadout passes over the others).
    for (int row = 0; row < kOutputRows; ++row)
        ShowAlignPhaseReadout(row);
}

void TForm5::RefreshAlignModeButtons()
{
    if (!built_)
        return;
    const bool distance = model_->GetDelayMode() != 0;
    for (int row = 0; row < count_; ++row) {
        const AlignRowWidgets& r = rows_[std::size_t(row)];
        if (r.distance != NoWidget)
            Kit.SetButtonState(r.distance, distance ? 1 : 0);
        if (r.delay != NoWidget)
            Kit.SetButtonState(r.delay, distance ? 0 : 1);
    }
}

void TForm5::RefreshAlignMuteButtons()
{
    if (!built_)
        return;
    for (int row = 0; row < count_; ++row)
        if (rows_[std::size_t(row)].mute != NoWidget)
            Kit.SetButtonState(rows_[std::size_t(row)].mute, model_->GetMute(row));
}

} // namespace panels
