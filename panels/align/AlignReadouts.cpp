// What the align panel shows of the model: the delay as milliseconds or as a distance
// (centimetres and inch at the speed of sound), the phase in degrees, the delay mode and
// the mutes.
#include "panels/align/AlignPanel.h"

#include "settingmodel/SettingModel.h"

#include <algorithm>

namespace panels {

namespace {

constexpr float kSampleRate = 48000.0f;
constexpr float kCentimetresPerMillisecond = 34.0f;
// The second unit: the centimetres × 20/49.
constexpr double kInchPerCentimetre = 0.4081632653;
constexpr uint32_t kDistanceMode = 1;

float Milliseconds(int32_t samples)
{
    return float(samples) * 1000.0f / kSampleRate;
}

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
    const float t = Milliseconds(samples);
    const float centimetres = t * kCentimetresPerMillisecond;
    SetLabel(r.readoutTop, QString::asprintf("%.1f", double(centimetres)));
    SetLabel(r.readoutMiddle, QString::asprintf("%.1f", double(centimetres) * kInchPerCentimetre));
    if (r.delaySlider != NoWidget)
        Kit.SetSliderValue(r.delaySlider, samples);
}

void TForm5::ShowAlignDelayReadouts(int row)
{
    if (!built_ || row < 0 || row >= kRows)
        return;
    if (model_->GetDelayMode() != kDistanceMode || row == kNinthDelayRow) {
        const int32_t d = model_->GetDelay(row);
        SetLabel(rows_[std::size_t(row)].readoutBottom, QString::asprintf("%.2f", double(Milliseconds(d))));
        ShowDelayReadoutsFromSamples(row, d);
        return;
    }
    // Distance mode: every row's time is its delay below the largest, as it is sent;
    // the distances stay those of the delays themselves.
    int32_t largest = 0;
    for (int i = 0; i < count_; ++i)
        largest = std::max(largest, model_->GetDelay(i));
    for (int i = 0; i < count_; ++i) {
        const int32_t d = model_->GetDelay(i);
        const float relative = float(int64_t(largest) - d) * 1000.0f / kSampleRate;
        SetLabel(rows_[std::size_t(i)].readoutBottom, QString::asprintf("%.2f", double(relative)));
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
    const bool variablePhase = model_->IsSubwooferChannel(row) && model_->Description().HasVariablePhase(row) != 0;
    // Sixteen all-pass steps of 22.5 degrees, or the polarity.
    SetLabel(r.phaseReadout, QString::asprintf("%.1f", p * (variablePhase ? 22.5 : 180.0)));
    Kit.SetSliderMax(r.phaseSlider, variablePhase ? 16 : 1);
    Kit.SetSliderValue(r.phaseSlider, p);
}

void TForm5::RefreshAlignPhaseReadouts()
{
    for (int row = 0; row < count_; ++row)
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
