// What the main panel's sound controls do: each action stores its value in the setting
// model through the linked setters (which queue the DSP words at once) and then shows it.
#include "panels/main/MainPanel.h"

#include "panels/main/MainPanelLayout.h"
#include "platform/vcl/Application.h"
#include "settingmodel/SettingModel.h"

#include <algorithm>

namespace panels {

namespace {

constexpr int kLastBand = main_layout::kEqBands - 1;
// One band beyond the 12 a subwoofer channel shows.
constexpr int kLastSubwooferBand = 12;

} // namespace

int TForm2::SelectedChannel() const
{
    return Model().GetSelectedChannel();
}

int TForm2::ButtonChannelCount() const
{
    return FirstLinkButton - FirstChannelButton;
}

void TForm2::SelectChannel(int index)
{
    const int ch = index - FirstChannelButton;
    const int buttons = ButtonChannelCount();
    if (ch < 0 || ch >= buttons)
        return;
    for (int c = 0; c < buttons; ++c)
        Kit.SetButtonState(FirstChannelButton + c, 0);
    const int links = std::min(Model().LoopChannelCount(), buttons);
    for (int c = 0; c < links; ++c)
        Kit.SetButtonState(FirstLinkButton + c, 0);
    Model().SetLinkMask(1u << unsigned(ch));
    Kit.SetButtonState(FirstLinkButton + ch, 1);
    Kit.SetButtonState(FirstChannelButton + ch, 1);
    Model().SetSelectedChannel(ch);
    RefreshMainPanel();
    ApplyLowPassType();
    ApplyHighPassType();
    RequestCurveRepaint();
}

void TForm2::LinkButtonAction(int index)
{
    const int c = index - FirstLinkButton;
    if (c < 0 || c >= ButtonChannelCount())
        return;
    const uint32_t bit = 1u << unsigned(c);
    uint32_t mask = Model().GetLinkMask();
    mask = Kit.GetButtonState(index) != 0 ? (mask | bit) : (mask & ~bit);
    Model().SetLinkMask(mask);
}

void TForm2::VolumeSliderAction(int index)
{
    const int position = std::clamp(Kit.GetSliderValue(index), 0, int(VolumeTable.size()) - 1);
    Model().SetChannelGainLinked(VolumeTable[std::size_t(position)]);
    ShowVolumeReadout();
}

void TForm2::EqBandSliderAction(int index)
{
    const int band = index - FirstBandSlider;
    Model().SetEqBandGainLinked(band, main_layout::kEqBandTopDb - Kit.GetSliderValue(index));
    if (Model().Description().GetDeviceGeneration() != 0)
        ShowParametricReadouts();
    RequestCurveRepaint();
}

void TForm2::ParametricGainAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kParametricGainParam, -Kit.GetSliderValue(index));
    ShowParametricReadouts();
}

void TForm2::ParametricFreqAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kParametricFrequencyParam, Kit.GetSliderValue(index));
    ShowParametricReadouts();
}

void TForm2::ParametricQAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kParametricQParam, Kit.GetSliderValue(index));
    ShowParametricReadouts();
}

void TForm2::FineGainAction(int index)
{
    const int value = Kit.GetSliderValue(index);
    hooks_.SetSweepGain(value);
    Kit.SetSliderValue(FollowedBandSlider, value);
    EqBandSliderAction(FollowedBandSlider);
}

void TForm2::FineFreqAction(int index)
{
    Model().SetEqBandFrequencyLinked(FollowedBandSlider - FirstBandSlider, Kit.GetSliderValue(index));
    EqBandSliderAction(FollowedBandSlider);
}

void TForm2::FineQAction(int index)
{
    const int value = Kit.GetSliderValue(index);
    hooks_.SetSweepQ(value);
    Model().SetEqBandQLinked(FollowedBandSlider - FirstBandSlider, value);
    EqBandSliderAction(FollowedBandSlider);
}

void TForm2::HighPassFreqAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kHighpassFrequencyParam, Kit.GetSliderValue(index));
    ShowHighPassReadouts();
}

void TForm2::HighPassSlopeAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kHighpassSlopeParam, -Kit.GetSliderValue(index));
    ShowHighPassReadouts();
}

void TForm2::HighPassQAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kHighpassQParam, Kit.GetSliderValue(index));
    ShowHighPassReadouts();
}

void TForm2::HighPassTypeAction(int index)
{
    Model().SetHighpassType(SelectedChannel(), Kit.GetSliderValue(index));
    ApplyHighPassType();
}

void TForm2::LowPassFreqAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kLowpassFrequencyParam, Kit.GetSliderValue(index));
    ShowLowPassReadouts();
}

void TForm2::LowPassSlopeAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kLowpassSlopeParam, -Kit.GetSliderValue(index));
    ShowLowPassReadouts();
}

void TForm2::LowPassQAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kLowpassQParam, Kit.GetSliderValue(index));
    ShowLowPassReadouts();
}

void TForm2::LowPassTypeAction(int index)
{
    Model().SetLowpassType(SelectedChannel(), Kit.GetSliderValue(index));
    ApplyLowPassType();
}

void TForm2::HighPassOnAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kHighpassBypassParam, Kit.GetButtonState(index));
    RefreshHighPassButton();
    RequestCurveRepaint();
}

void TForm2::LowPassOnAction(int index)
{
    Model().SetCrossoverParamLinked(settingmodel::kLowpassBypassParam, Kit.GetButtonState(index));
    RefreshLowPassButton();
    RequestCurveRepaint();
}

void TForm2::EqBypassAction(int index)
{
    Model().SetEqBypass(Kit.GetButtonState(index));
    RequestCurveRepaint();
}

void TForm2::MuteButtonAction(int index)
{
    Model().SetMuteLinked(Kit.GetButtonState(index));
    RefreshMuteButtons();
}

void TForm2::DelaySliderAction(int index)
{
    Model().SetDelay(Kit.GetSliderValue(index), SelectedChannel());
    ShowDelayReadouts();
}

void TForm2::PhaseSliderAction(int index)
{
    Model().SetPhaseLinked(Kit.GetSliderValue(index), SelectedChannel());
    ShowDelayReadouts();
}

void TForm2::DistanceModeAction(int)
{
    Model().SetDelayMode(1);
    ShowDelayReadouts();
}

void TForm2::DelayModeAction(int)
{
    Model().SetDelayMode(0);
    ShowDelayReadouts();
}

int TForm2::LastReachableBand() const
{
    return Model().IsSubwooferChannel(SelectedChannel()) ? kLastSubwooferBand : kLastBand;
}

void TForm2::SetEqFlat(int)
{
    if (vcl::Application().MessageBox(QStringLiteral("Are you sure to set the EQ to flat ?"), QStringLiteral("Info"),
                                      vcl::MB_YESNO) != vcl::IDYES)
        return;
    const int last = LastReachableBand();
    for (int b = 0; b <= last; ++b) {
        Model().SetEqBandGainLinked(b, 0);
        Kit.SetSliderValue(FirstBandSlider + b, main_layout::kEqBandTopDb);
        EqBandSliderAction(FirstBandSlider + b);
    }
}

void TForm2::ResetEqFrequencies(int)
{
    if (vcl::Application().MessageBox(
            QStringLiteral("All frequency bands will be set to their default value! Are you sure?"),
            QStringLiteral("Info"), vcl::MB_YESNO) != vcl::IDYES)
        return;
    const int generation = Model().Description().GetDeviceGeneration();
    const int last = LastReachableBand();
    for (int b = 0; b <= last; ++b) {
        Model().SetEqBandFrequencyLinked(b, settingmodel::DefaultEqFrequencyIndex(b, generation));
        EqBandSliderAction(FirstBandSlider + b);
    }
}

} // namespace panels
