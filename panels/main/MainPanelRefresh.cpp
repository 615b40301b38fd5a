// Bringing the main panel's controls into line with the setting model: the full refresh
// (each part shows its own controls), the mute and channel buttons, and the response
// curve's delayed repaint.
#include "panels/main/MainPanel.h"

#include "panels/main/ResponseCurveDrawing.h"
#include "settingmodel/SettingModel.h"

namespace panels {

void TForm2::SetReadout(int label, const QString& text)
{
    Kit.PanelLabel(label).Label->SetCaption(text);
}

void TForm2::UpdateMainPanel()
{
    RefreshMainPanel();
}

void TForm2::RefreshMainPanel()
{
    if (!built_)
        return;
    settingmodel::SettingModel& model = Model();
    const int ch = SelectedChannel();
    for (int button : MemorySlotButtons)
        Kit.SetButtonState(button, 0);
    if (selectedSlot_ == 0 || selectedSlot_ == 1)
        Kit.SetButtonState(MemorySlotButtons[std::size_t(selectedSlot_)], 1);
    RefreshChannelButtons();

    // A subwoofer channel's crossover frequencies are in hertz.
    if (model.IsSubwooferChannel(ch)) {
        model.SetHighpassHz(ch, 1);
        model.SetLowpassHz(ch, 1);
    }
    Equaliser.SetParametricFreqRange();

    Equaliser.RefreshEqBands();
    Volume.ShowVolumeReadout();
    Crossovers.ShowHighPassReadouts();
    Crossovers.ShowLowPassReadouts();
    Delay.ShowDelayReadouts();
    Equaliser.ShowParametricReadouts();
    RefreshMuteButtons();
    Crossovers.RefreshHighPassButton();
    Crossovers.RefreshLowPassButton();
    RequestCurveRepaint();
    Kit.DrawBarMeter();
}

void TForm2::SetSliderRange(int slider, int minimum, int maximum)
{
    Kit.SetSliderMin(slider, minimum);
    Kit.SetSliderMax(slider, maximum);
}

void TForm2::RefreshMuteButtons()
{
    Kit.SetButtonState(MuteButton, Model().GetMute(SelectedChannel()));
    hooks_.RefreshAlignMuteButtons();
}

void TForm2::RefreshChannelButtons()
{
    const int selected = SelectedChannel();
    const uint32_t mask = Model().GetLinkMask();
    for (int c = 0; c < ButtonChannelCount(); ++c) {
        Kit.SetButtonState(FirstChannelButton + c, c == selected ? 1 : 0);
        Kit.SetButtonState(FirstLinkButton + c, int((mask >> unsigned(c)) & 1u));
    }
}

void TForm2::SetChannelButtonCaption(int channel, const QString& text)
{
    // Channels without a button (the configuration panel names every output) are left alone.
    if (!built_ || channel < 0 || channel >= ButtonChannelCount())
        return;
    vcl::TLabel* caption = Kit.Button(FirstChannelButton + channel).CaptionLabel;
    if (!caption)
        return;
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    caption->SetCaption(text.mid(start));
}

void TForm2::RequestCurveRepaint()
{
    // One shot, 100 ms after the last change: a drag repaints once it pauses.
    if (Timer3.Enabled())
        Timer3.Restart();
    else
        Timer3.SetEnabled(true);
}

void TForm2::Timer3Timer(vcl::TObject*)
{
    Timer3.SetEnabled(false);
    Model().UpdateResponseCurve();
    // The background's repaint repaints the box above it, which draws the new curve.
    EQDisp->Repaint();
    PaintBox1->Repaint();
}

void TForm2::DrawCurve()
{
    DrawResponseCurve(*PaintBox1, Model().ResponseCurve());
}

void TForm2::PaintBox1Paint(vcl::TObject*)
{
    if (built_)
        DrawCurve();
}

void TForm2::Timer5Timer(vcl::TObject*)
{
    if (built_)
        Equaliser.FollowSelectedBand();
}

} // namespace panels
