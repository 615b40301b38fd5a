// The align panel's widget actions: each finds its row by comparing its widget's index
// with the rows' indices and passes the change to the setting model at once.
#include "panels/align/AlignPanel.h"

#include "settingmodel/AlignEdits.h"

namespace panels {

int TForm5::RowOfDelaySlider(int index) const
{
    for (int row = 0; row < kRows; ++row)
        if (rows_[std::size_t(row)].delaySlider != NoWidget && rows_[std::size_t(row)].delaySlider == index)
            return row;
    return -1;
}

int TForm5::RowOfPhaseSlider(int index) const
{
    for (int row = 0; row < kOutputRows; ++row)
        if (rows_[std::size_t(row)].phaseSlider != NoWidget && rows_[std::size_t(row)].phaseSlider == index)
            return row;
    return -1;
}

void TForm5::AlignDelaySliderAction(int index)
{
    const int row = RowOfDelaySlider(index);
    if (row < 0)
        return;
    // The model sends the ninth delay as it is, and in distance mode every delay
    // relative to the largest.
    model_->SetDelay(Kit.GetSliderValue(index), row);
    ShowAlignDelayReadouts(row);
}

void TForm5::AlignPhaseSliderAction(int index)
{
    const int row = RowOfPhaseSlider(index);
    if (row < 0)
        return;
    model_->SetPhaseLinked(Kit.GetSliderValue(index), row);
    // This row and the rows linked with it.
    RefreshAlignPhaseReadouts();
}

void TForm5::SetDelayMode(uint32_t mode)
{
    model_->SwitchDelayMode(mode);
    RefreshAlignModeButtons();
    RefreshAlignDelayReadouts();
}

void TForm5::AlignDistanceModeAction(int)
{
    SetDelayMode(1);
}

void TForm5::AlignDelayModeAction(int)
{
    SetDelayMode(0);
}

void TForm5::AlignMuteAction(int index)
{
    // The mute buttons were created one after another: this channel alone, no linked ones.
    const int row = index - rows_[0].mute;
    model_->SetMute(row, Kit.GetButtonState(index));
    RefreshAlignMuteButtons();
    hooks_.RefreshMuteButtons();
}

} // namespace panels
