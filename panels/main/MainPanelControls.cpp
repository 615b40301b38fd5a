// What the main panel's channel controls do: each action stores its value in the setting
// model through the linked setters (which queue the DSP words at once) and then shows it.
// The crossover rows, the equaliser, the delay section and the volume have their own.
#include "panels/main/MainPanel.h"

#include "settingmodel/SettingModel.h"

#include <algorithm>

namespace panels {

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

} // namespace panels
