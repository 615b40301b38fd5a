// Bringing the main panel's controls into line with the setting model: the full refresh,
// the readouts of each row, the crossover types' slope and frequency limits, and the
// response curve's delayed repaint.
#include "panels/main/MainPanel.h"

#include "devicelink/session/MainPanelLink.h"
#include "panels/DelayPhaseReadouts.h"
#include "panels/main/MainPanelLayout.h"
#include "panels/main/ResponseCurveDrawing.h"
#include "panels/pictures/PictureCatalog.h"
#include "settingmodel/ModelRules.h"
#include "settingmodel/SettingModel.h"
#include "settingmodel/SettingRanges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace panels {

namespace {

using main_layout::CrossoverScaleMax;
using main_layout::kEqBands;
using main_layout::kEqBandTopDb;
constexpr int kBandsOnFamily0 = 14;  // last band of a channel without a second block
constexpr int kBandsOnSubwoofer = 11;

// Crossover frequency limits by −slope while the frequency is a scale index.
constexpr const std::array<int, 9>& kHighPassLimit = settingmodel::kTschebyscheffHighpassLimit;
constexpr const std::array<int, 9>& kLowPassLimit = settingmodel::kBesselLowpassLimit;

constexpr int kTypeTschebyc = 3;
constexpr int kTypeBessel = 2;
constexpr int kTypeLinkwitz = 4;
constexpr int kTypeSelfDefine = 5;

QString TypeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Butterworth");
    case 2: return QStringLiteral("Bessel");
    case 3: return QStringLiteral("Tschebyc.");
    case 4: return QStringLiteral("Linkwitz");
    case 5: return QStringLiteral("Self define");
    default: return {};
    }
}

// The readouts format single-precision values.
QString Format(const char* format, double value)
{
    return QString::asprintf(format, double(float(value)));
}

// A value cut to a whole number, in a width no stored value can overflow; a
// value beyond every integer shows its sign's end.
QString WholeNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("0");
    constexpr double kEnd = 9.0e18;
    return QString::number(qint64(std::clamp(std::trunc(value), -kEnd, kEnd)));
}

} // namespace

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
    const bool parametric = model.Description().GetDeviceGeneration() == 0;
    for (int button : MemorySlotButtons)
        Kit.SetButtonState(button, 0);
    if (selectedSlot_ == 0 || selectedSlot_ == 1)
        Kit.SetButtonState(MemorySlotButtons[std::size_t(selectedSlot_)], 1);

    if (model.IsSubwooferChannel(ch)) {
        model.SetHighpassHz(ch, 1);
        model.SetLowpassHz(ch, 1);
        if (parametric) {
            Kit.SetSliderMin(FineFreqSlider, 20);
            Kit.SetSliderMax(FineFreqSlider, 200);
        }
    } else if (parametric) {
        Kit.SetSliderMin(FineFreqSlider, 0);
        Kit.SetSliderMax(FineFreqSlider, CrossoverScaleMax(model.Description().GetCrossoverResolution()));
    }

    RefreshEqBands();
    ShowVolumeReadout();
    ShowHighPassReadouts();
    ShowLowPassReadouts();
    ShowDelayReadouts();
    ShowParametricReadouts();
    RefreshMuteButtons();
    RefreshHighPassButton();
    RefreshLowPassButton();
    RequestCurveRepaint();
    Kit.DrawBarMeter();
}

void TForm2::BuildVolumeTable()
{
    VolumeTable.fill(0);
    for (int i = 0; i <= 14; ++i)
        VolumeTable[std::size_t(i)] = 5 - i;
    for (int i = 15; i <= 24; ++i)
        VolumeTable[std::size_t(i)] = -10 - 2 * (i - 15);
    for (int i = 25; i <= 33; ++i)
        VolumeTable[std::size_t(i)] = -30 - 6 * (i - 25);
}

int TForm2::VolumeDbToSlider(int gainDb) const
{
    for (std::size_t i = 0; i < VolumeTable.size(); ++i)
        if (VolumeTable[i] <= gainDb)
            return int(i);
    // Below every entry: the lowest one (−78 dB), never the top of the range.
    return kLowestVolumeEntry;
}

void TForm2::ShowVolumeReadout()
{
    const int gain = Model().GetChannelGain(SelectedChannel());
    // A position beyond the track's end shows the knob at the bottom.
    Kit.SetSliderValue(VolumeSlider, VolumeDbToSlider(gain));
    SetReadout(VolumeReadout, Format("%-2.0f", gain));
}

void TForm2::RefreshEqBands()
{
    settingmodel::SettingModel& model = Model();
    const settingmodel::DeviceDescription& description = model.Description();
    const int ch = SelectedChannel();
    const bool secondBlock = description.HasSecondEqBlock(ch) != 0;
    const bool subwoofer = model.IsSubwooferChannel(ch);
    const int family = description.GetDeviceFamily(settingmodel::kDescriptionFamily, model.FirmwareFileName());
    const bool evenBandsFamily = settingmodel::RulesOfFamily(family).evenEqBandsOnly;
    int limit = kEqBands; // every band
    if (!secondBlock && !evenBandsFamily)
        limit = kBandsOnFamily0;
    if (subwoofer)
        limit = kBandsOnSubwoofer;
    const bool evenOnly = evenBandsFamily && !secondBlock && !subwoofer;
    for (int b = 0; b < kEqBands; ++b) {
        const int slider = FirstBandSlider + b;
        const bool off = (evenOnly && b % 2 != 0) || b > limit;
        if (off) {
            Kit.DisableSlider(slider);
            // Only the selected channel's band: a linked channel with more bands keeps its own.
            model.SetEqBandGain(b, ch, 0);
            Kit.SetSliderValue(slider, kEqBandTopDb);
        } else {
            Kit.EnableSlider(slider);
            Kit.SetSliderValue(slider, kEqBandTopDb - model.GetEqBandGain(b, ch));
        }
    }
}

void TForm2::ShowParametricReadouts()
{
    settingmodel::SettingModel& model = Model();
    const int ch = SelectedChannel();
    if (model.Description().GetDeviceGeneration() == 0) {
        const int gain = model.GetParametricGain(ch);
        const int frequency = model.GetParametricFrequency(ch);
        const int q = model.GetParametricQ(ch);
        SetReadout(FineGainReadout, Format("%-2.0f", gain));
        Kit.SetSliderValue(FineGainSlider, -gain);
        const double hz = model.GetParametricHz(ch) == 1 ? double(frequency) : model.CrossoverIndexToHz(frequency);
        SetReadout(FineFreqReadout, Format("%5.0f", hz));
        Kit.SetSliderValue(FineFreqSlider, frequency);
        SetReadout(FineQReadout, Format("%2.1f", double(q) / 10.0));
        Kit.SetSliderValue(FineQSlider, q);
    } else {
        const int band = FollowedBandSlider - FirstBandSlider;
        const int gain = model.GetEqBandGain(band, ch);
        SetReadout(FineGainReadout, Format("%-2.0f", gain));
        Kit.SetSliderValue(FineGainSlider, kEqBandTopDb - gain);
        SetReadout(FineFreqReadout, Format("%5.0f", model.GetEqBandFrequencyHz(band, ch)));
        Kit.SetSliderValue(FineFreqSlider, model.GetEqBandFrequencyIndex(band, ch));
        const int q = model.GetEqBandQ(band, ch);
        SetReadout(FineQReadout, Format("%2.1f", double(q) / 10.0));
        Kit.SetSliderValue(FineQSlider, q);
    }
    RequestCurveRepaint();
}

bool TForm2::HasThirdStage(bool highPass) const
{
    const settingmodel::DeviceDescription& description = Model().Description();
    const uint32_t stage3 = highPass ? description.GetHighpassStage3Address() : description.GetLowpassStage3Address();
    return stage3 != 0 && settingmodel::RulesOfFirmware(link_->GetFirmwareFileName()).thirdFilterStage;
}

void TForm2::SetHighPassSlopeLimits(int type)
{
    SetSlopeLimits(type, true);
    ShowHighPassReadouts();
}

void TForm2::SetLowPassSlopeLimits(int type)
{
    SetSlopeLimits(type, false);
    ShowLowPassReadouts();
}

void TForm2::SetSlopeLimits(int type, bool highPass)
{
    settingmodel::SettingModel& model = Model();
    const int ch = SelectedChannel();
    const int slopeSlider = highPass ? HighPassSlopeSlider : LowPassSlopeSlider;
    const int qSlider = highPass ? HighPassQSlider : LowPassQSlider;
    auto setExtra = [&](int extra) {
        if (highPass)
            model.SetHighpassExtra(ch, extra);
        else
            model.SetLowpassExtra(ch, extra);
    };
    const bool thirdStage = HasThirdStage(highPass);
    if (type >= 1 && type <= kTypeTschebyc) {
        setExtra(6);
        Kit.EnableSlider(slopeSlider);
        Kit.SetSliderMax(slopeSlider, thirdStage ? 7 : 5);
        Kit.DisableSlider(qSlider);
    } else if (type == kTypeLinkwitz) {
        setExtra(12);
        Kit.EnableSlider(slopeSlider);
        Kit.SetSliderMax(slopeSlider, thirdStage ? 3 : 2);
        Kit.DisableSlider(qSlider);
    } else if (type == kTypeSelfDefine) {
        setExtra(0);
        Kit.DisableSlider(slopeSlider);
        Kit.SetSliderMax(slopeSlider, 2);
        Kit.EnableSlider(qSlider);
    }
    const int maximum = Kit.GetSliderMax(slopeSlider);
    // The groove's ticks follow the range, so that the knob sits on a tick.
    Kit.Slider(slopeSlider).Track->SetPicture(
        vcl::TPicture(pictures::Picture(pictures::Form::Main, pictures::SlopeTrackName(maximum))));
    const int slope = highPass ? model.GetHighpassSlope(ch) : model.GetLowpassSlope(ch);
    if (-slope > maximum) {
        if (highPass)
            model.SetHighpassSlope(ch, -maximum);
        else
            model.SetLowpassSlope(ch, -maximum);
    }
}

void TForm2::ApplyHighPassType()
{
    if (!built_)
        return;
    const int type = Model().GetHighpassType(SelectedChannel());
    SetHighPassSlopeLimits(type);
    Model().SetCrossoverParamLinked(settingmodel::kHighpassTypeParam, type);
}

void TForm2::ApplyLowPassType()
{
    if (!built_)
        return;
    const int type = Model().GetLowpassType(SelectedChannel());
    SetLowPassSlopeLimits(type);
    Model().SetCrossoverParamLinked(settingmodel::kLowpassTypeParam, type);
}

void TForm2::SetHighPassFreqRange()
{
    settingmodel::SettingModel& model = Model();
    const int ch = SelectedChannel();
    const int resolution = model.Description().GetCrossoverResolution();
    // A slope from a file beyond the table's steps uses the nearest step.
    const int s = std::clamp(-model.GetHighpassSlope(ch), 0, int(kHighPassLimit.size()) - 1);
    if (model.GetHighpassHz(ch) == 1) {
        SetSliderRange(HighPassFreqSlider, 20, 100);
    } else if (model.GetHighpassType(ch) == kTypeTschebyc) {
        const int maximum = resolution * kHighPassLimit[std::size_t(s)];
        SetSliderRange(HighPassFreqSlider, 0, maximum);
        if (model.GetHighpassFrequency(ch) > maximum) {
            Kit.SetSliderValue(HighPassFreqSlider, maximum);
            HighPassFreqAction(HighPassFreqSlider);
        }
    } else {
        SetSliderRange(HighPassFreqSlider, 0, CrossoverScaleMax(resolution));
    }
}

void TForm2::SetLowPassFreqRange()
{
    settingmodel::SettingModel& model = Model();
    const int ch = SelectedChannel();
    const int resolution = model.Description().GetCrossoverResolution();
    const int s = std::clamp(-model.GetLowpassSlope(ch), 0, int(kLowPassLimit.size()) - 1);
    if (model.GetLowpassHz(ch) == 1) {
        SetSliderRange(LowPassFreqSlider, 20, 300);
    } else if (model.GetLowpassType(ch) == kTypeBessel) {
        const int maximum = resolution * kLowPassLimit[std::size_t(s)];
        SetSliderRange(LowPassFreqSlider, 0, maximum);
        if (model.GetLowpassFrequency(ch) > maximum) {
            Kit.SetSliderValue(LowPassFreqSlider, maximum);
            LowPassFreqAction(LowPassFreqSlider);
        }
    } else {
        SetSliderRange(LowPassFreqSlider, 0, CrossoverScaleMax(resolution));
    }
}

void TForm2::SetSliderRange(int slider, int minimum, int maximum)
{
    Kit.SetSliderMin(slider, minimum);
    Kit.SetSliderMax(slider, maximum);
}

void TForm2::ShowHighPassReadouts()
{
    SetHighPassFreqRange();
    const settingmodel::SettingModel& model = Model();
    const int ch = SelectedChannel();
    ShowCrossoverRow({HighPassFreqSlider, HighPassTypeSlider, HighPassSlopeSlider, HighPassQSlider},
                     {HighPassFreqReadout, HighPassTypeReadout, HighPassSlopeReadout, HighPassQReadout},
                     {model.GetHighpassType(ch), model.GetHighpassFrequency(ch), model.GetHighpassSlope(ch),
                      model.GetHighpassExtra(ch), model.GetHighpassQ(ch), model.GetHighpassHz(ch)});
}

void TForm2::ShowLowPassReadouts()
{
    SetLowPassFreqRange();
    const settingmodel::SettingModel& model = Model();
    const int ch = SelectedChannel();
    ShowCrossoverRow({LowPassFreqSlider, LowPassTypeSlider, LowPassSlopeSlider, LowPassQSlider},
                     {LowPassFreqReadout, LowPassTypeReadout, LowPassSlopeReadout, LowPassQReadout},
                     {model.GetLowpassType(ch), model.GetLowpassFrequency(ch), model.GetLowpassSlope(ch),
                      model.GetLowpassExtra(ch), model.GetLowpassQ(ch), model.GetLowpassHz(ch)});
}

void TForm2::ShowCrossoverRow(const std::array<int, 4>& sliders, const std::array<int, 4>& readouts,
                              const StoredCrossover& stored)
{
    const QString name = TypeName(stored.type);
    if (!name.isEmpty())
        SetReadout(readouts[1], name);
    const double hz = stored.hz == 1 ? double(stored.frequency) : Model().CrossoverIndexToHz(stored.frequency);
    SetReadout(readouts[0], WholeNumberText(hz));
    if (stored.type == kTypeSelfDefine) {
        SetReadout(readouts[3], Format("%.1f", double(stored.q) / 10.0));
        SetReadout(readouts[2], QStringLiteral("-12"));
        Kit.SetSliderValue(sliders[3], stored.q);
    } else {
        SetReadout(readouts[3], QString());
        SetReadout(readouts[2], QString::number(int64_t(stored.slope) * stored.extra));
        Kit.SetSliderValue(sliders[3], 5);
    }
    Kit.SetSliderValue(sliders[0], stored.frequency);
    Kit.SetSliderValue(sliders[1], stored.type);
    Kit.SetSliderValue(sliders[2], -stored.slope);
    RequestCurveRepaint();
}

void TForm2::RefreshHighPassButton()
{
    Kit.SetButtonState(HighPassBypassButton, Model().GetHighpassBypass(SelectedChannel()));
}

void TForm2::RefreshLowPassButton()
{
    Kit.SetButtonState(LowPassBypassButton, Model().GetLowpassBypass(SelectedChannel()));
}

void TForm2::ShowDelayReadouts()
{
    const settingmodel::SettingModel& model = Model();
    const int ch = SelectedChannel();
    const int32_t d = model.GetDelay(ch);
    if (model.GetDelayMode() == 0)
        SetReadout(MillisecondReadout, DelayMillisecondsText(d));
    else
        SetReadout(MillisecondReadout, DelayMillisecondsText(int64_t(LargestLoopChannelDelay(model)) - d));
    SetReadout(CentimetreReadout, DelayCentimetresText(d));
    SetReadout(SecondDistanceReadout, DelaySecondDistanceText(d));
    Kit.SetSliderValue(DelaySlider, d);
    Kit.SetButtonState(DistanceButton, model.GetDelayMode() != 0 ? 1 : 0);
    Kit.SetButtonState(DelayButton, model.GetDelayMode() == 0 ? 1 : 0);

    const int p = model.GetPhase(ch);
    const bool steppedPhase = HasSteppedPhase(model, ch);
    SetReadout(PhaseReadout, PhaseDegreesText(p, steppedPhase));
    Kit.SetSliderMax(PhaseSlider, PhaseSliderMaximum(steppedPhase));
    Kit.SetSliderValue(PhaseSlider, p);
}

void TForm2::RefreshMuteButtons()
{
    Kit.SetButtonState(MuteButton, Model().GetMute(SelectedChannel()));
    hooks_.RefreshAlignMuteButtons();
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
    if (!built_ || Model().Description().GetDeviceGeneration() == 0)
        return;
    const int selected = Kit.KeyboardSelectedSlider();
    if (selected < FirstBandSlider || selected >= FirstBandSlider + kEqBands || selected == FollowedBandSlider)
        return;
    FollowedBandSlider = selected;
    Kit.SetSliderValue(FineGainSlider, Kit.GetSliderValue(selected));
    ShowParametricReadouts();
}

} // namespace panels
