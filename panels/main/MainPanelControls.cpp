#include "panels/main/MainPanel.h"

#include "settingmodel/SettingModel.h"

namespace panels {

void TForm2::SelectChannel(int index)
{
    const int ch = index - FirstChannelButton;
    Model().SetLinkMask(1u << unsigned(ch));
    Model().SetSelectedChannel(ch);
}
void TForm2::LinkButtonAction(int) {}
void TForm2::VolumeSliderAction(int) {}
void TForm2::EqBandSliderAction(int) {}
void TForm2::ParametricGainAction(int) {}
void TForm2::ParametricFreqAction(int) {}
void TForm2::ParametricQAction(int) {}
void TForm2::FineGainAction(int) {}
void TForm2::FineFreqAction(int) {}
void TForm2::FineQAction(int) {}
void TForm2::HighPassFreqAction(int) {}
void TForm2::HighPassTypeAction(int) {}
void TForm2::HighPassSlopeAction(int) {}
void TForm2::HighPassQAction(int) {}
void TForm2::LowPassFreqAction(int) {}
void TForm2::LowPassTypeAction(int) {}
void TForm2::LowPassSlopeAction(int) {}
void TForm2::LowPassQAction(int) {}
void TForm2::HighPassOnAction(int) {}
void TForm2::LowPassOnAction(int) {}
void TForm2::EqBypassAction(int) {}
void TForm2::MuteButtonAction(int) {}
void TForm2::DelaySliderAction(int) {}
void TForm2::PhaseSliderAction(int) {}
void TForm2::DistanceModeAction(int) {}
void TForm2::DelayModeAction(int) {}
void TForm2::ResetEqFrequencies(int) {}
void TForm2::SetEqFlat(int) {}

} // namespace panels
