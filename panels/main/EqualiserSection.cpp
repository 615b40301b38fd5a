// The equaliser's bands and fine section: their widgets, what their controls store in
// the setting model and how they show the selected channel's equaliser.
#include "panels/main/EqualiserSection.h"

#include "panels/main/MainPanel.h"
#include "panels/main/MainPanelLayout.h"
#include "panels/main/ReadoutText.h"
#include "platform/vcl/Application.h"
#include "settingmodel/ModelRules.h"
#include "settingmodel/SettingModel.h"
#include "settingmodel/SettingRanges.h"

#include <algorithm>

namespace panels {

namespace {

namespace L = main_layout;
using main_layout::kEqBands;
using main_layout::kEqBandTopDb;

// Bands count from 0, so the last index is one less than their number.
constexpr int kLastBand = kEqBands - 1;
// One band beyond the 12 a subwoofer channel shows.
constexpr int kLastSubwooferBand = 12;
// Like the next constant this is an index, not a count: bands 0 to 14 are 15 bands.
constexpr int kBandsOnFamily0 = 14; // last band of a channel without a second block
// Bands 0 to 11, which makes 12 bands.
constexpr int kBandsOnSubwoofer = 11;

} // namespace

WidgetAction EqualiserSection::Action(void (EqualiserSection::*handler)(int))
{
    return [this, handler](int index) { (this->*handler)(index); };
}

// Decides what the three fine sliders edit: on generation 0 a separate parametric filter, on the
// others the gain, frequency and Q of the band that FollowedBandSlider points at.
bool EqualiserSection::IsParametric() const
{
    return form_.Model().Description().GetDeviceGeneration() == 0;
}

// ---------------------------------------------------------------- building

void EqualiserSection::BuildFineSection(int generation, int resolution, int minEqQ)
{
    TForm2& f = form_;
    // Has to agree with IsParametric, which the actions and refreshes ask later; otherwise the
    // sliders would carry the actions of one kind and show the values of the other.
    const bool parametric = generation == 0;
    if (parametric) {
        // Generation 0 gets the picture alone, without a button, so resetting the frequencies and
        // setting the equaliser flat can not be reached from here.
        f.Kit.PlacePicture(*f.FineEQ, L::kFineEqButton.left, L::kFineEqButton.top, 1, 1);
        // The slider runs from 0 to 25 and its value is stored negated, so this filter only cuts:
        // position 10 becomes a gain of -10.
        FineGainSlider = f.CreateVerticalSlider(L::FineTrack(0), 0, 25, 0,
                                                Action(&EqualiserSection::ParametricGainAction), f.SliderVerticalOff);
        FineFreqSlider = f.CreateVerticalSlider(L::FineTrack(1), 0, L::CrossoverScaleMax(resolution), 0,
                                                Action(&EqualiserSection::ParametricFreqAction), f.SliderVerticalOff);
        // Q is in tenths: 5 to 150 stands for 0.5 to 15.0, and the start of 10 matches the "1.0"
        // readout below.
        FineQSlider = f.CreateVerticalSlider(L::FineTrack(2), 5, 150, 10, Action(&EqualiserSection::ParametricQAction),
                                             f.SliderVerticalOff);
        ParametricCaption = f.CreateLabel(QStringLiteral("Parametric Filter"), L::kParametricCaption, readout::kColour);
    } else {
        FineEqButton = f.CreateButton(L::kFineEqButton, f.FineEQ, f.FineEQ, nullptr, 0,
                                      Action(&EqualiserSection::ResetEqFrequencies),
                                      Action(&EqualiserSection::SetEqFlat), QStringLiteral("      EQ Fine Setting"),
                                      readout::kWhite);
        const int frequencyMax = settingmodel::EqFrequencyIndexMaximum(generation);
        // This slider counts downwards from kEqBandTopDb just as the band sliders do, which lets
        // FineGainAction copy its value to a band unchanged.
        FineGainSlider = f.CreateVerticalSlider(L::FineTrack(0), 0, 21, 6, Action(&EqualiserSection::FineGainAction),
                                                f.SliderVerticalOff);
        FineFreqSlider = f.CreateVerticalSlider(L::FineTrack(1), 0, frequencyMax, 1,
                                                Action(&EqualiserSection::FineFreqAction), f.SliderVerticalOff);
        // The device's own lowest Q counts only when it is above 5: a minimum of 3 still gives 5,
        // a minimum of 8 gives 8. The start of 43 matches the "4.3" readout.
        FineQSlider = f.CreateVerticalSlider(L::FineTrack(2), std::max(minEqQ, 5), 150, 43,
                                             Action(&EqualiserSection::FineQAction), f.SliderVerticalOff);
    }
    const vcl::TColor colour = parametric ? readout::kColour : readout::kWhite;
    FineGainReadout = f.CreateLabel(QStringLiteral("0"), L::FineReadout(0), colour);
    FineFreqReadout = f.CreateLabel(QStringLiteral("20"), L::FineReadout(1), colour);
    FineQReadout = f.CreateLabel(parametric ? QStringLiteral("1.0") : QStringLiteral("4.3"), L::FineReadout(2), colour);
}

void EqualiserSection::BuildEqBands()
{
    // Only the first band's index is kept; the others are reached by adding the band number. The
    // band sliders must therefore be created one after another, with no other slider in between.
    FirstBandSlider = form_.Kit.SliderCount();
    FollowedBandSlider = FirstBandSlider;
    for (int b = 0; b < L::kEqBands; ++b)
        form_.CreateVerticalSlider(L::EqBandTrack(b), L::kEqBandMin, L::kEqBandMax, L::kEqBandTopDb,
                                   Action(&EqualiserSection::EqBandSliderAction), form_.SliderVerticalOff);
}

// ---------------------------------------------------------------- actions

void EqualiserSection::EqBandSliderAction(int index)
{
    // Undoes the offset from BuildEqBands: the third band slider gives band 2.
    const int band = index - FirstBandSlider;
    // Slider values grow downwards, so position 0 is the highest gain and position kEqBandTopDb is
    // a gain of 0.
    form_.Model().SetEqBandGainLinked(band, kEqBandTopDb - form_.Kit.GetSliderValue(index));
    // The fine section shows a band's values except on generation 0, where it belongs to the
    // separate filter and a moved band does not affect it.
    if (!IsParametric())
        ShowParametricReadouts();
    form_.RequestCurveRepaint();
}

void EqualiserSection::ParametricGainAction(int index)
{
    // The refresh turns the sign back when it places the knob, so the two conversions have to
    // change together.
    form_.Model().SetCrossoverParamLinked(settingmodel::kParametricGainParam, -form_.Kit.GetSliderValue(index));
    ShowParametricReadouts();
}

void EqualiserSection::ParametricFreqAction(int index)
{
    form_.Model().SetCrossoverParamLinked(settingmodel::kParametricFrequencyParam, form_.Kit.GetSliderValue(index));
    ShowParametricReadouts();
}

void EqualiserSection::ParametricQAction(int index)
{
    form_.Model().SetCrossoverParamLinked(settingmodel::kParametricQParam, form_.Kit.GetSliderValue(index));
    ShowParametricReadouts();
}

void EqualiserSection::FineGainAction(int index)
{
    const int value = form_.Kit.GetSliderValue(index);
    // The sweep receives the gain before the check below, so it gets the value even when the band
    // refuses the change.
    form_.Hooks().SetSweepGain(value);
    // A band the selected channel does not have keeps its gain: it can not be moved from
    // here any more than by its own slider, so the fine section shows the gain again.
    if (form_.Kit.Slider(FollowedBandSlider).Disabled != 0) {
        ShowParametricReadouts();
        return;
    }
    // The band slider is set first because EqBandSliderAction reads the gain from it. Going
    // through that action keeps one path for storing a gain, whichever slider was moved.
    form_.Kit.SetSliderValue(FollowedBandSlider, value);
    EqBandSliderAction(FollowedBandSlider);
}

void EqualiserSection::FineFreqAction(int index)
{
    // The fine section always edits the followed band, not a band named by the index it receives.
    const int band = FollowedBandSlider - FirstBandSlider;
    form_.Model().SetEqBandFrequencyLinked(band, form_.Kit.GetSliderValue(index));
    SendBandKeepingGains(band);
}

void EqualiserSection::FineQAction(int index)
{
    const int value = form_.Kit.GetSliderValue(index);
    form_.Hooks().SetSweepQ(value);
    const int band = FollowedBandSlider - FirstBandSlider;
    // Stored first, since SendBandKeepingGains receives just the band number and relies on the
    // model for the values.
    form_.Model().SetEqBandQLinked(band, value);
    SendBandKeepingGains(band);
}

void EqualiserSection::SendBandKeepingGains(int band)
{
    // A frequency or Q edit sends the band of every linked channel with the gain that
    // channel has: the band slider's gain step would give them all the slider's gain.
    form_.Model().SendEqBandLinked(band);
    ShowParametricReadouts();
}

// Gives the last band that the two whole-equaliser commands touch; their loops include it, so a
// subwoofer channel has bands 0 to 12 processed.
int EqualiserSection::LastReachableBand() const
{
    return form_.Model().IsSubwooferChannel(form_.SelectedChannel()) ? kLastSubwooferBand : kLastBand;
}

void EqualiserSection::SetEqFlat(int)
{
    // Any answer but Yes leaves before a band is changed.
    if (vcl::Application().MessageBox(QStringLiteral("Are you sure to set the EQ to flat ?"), QStringLiteral("Info"),
                                      vcl::MB_YESNO) != vcl::IDYES)
        return;
    const int last = LastReachableBand();
    for (int b = 0; b <= last; ++b) {
        form_.Model().SetEqBandGainLinked(b, 0);
        // The slider goes to its zero position before the action runs, because the action takes
        // the gain from the slider: kEqBandTopDb minus kEqBandTopDb stores 0.
        form_.Kit.SetSliderValue(FirstBandSlider + b, kEqBandTopDb);
        EqBandSliderAction(FirstBandSlider + b);
    }
}

void EqualiserSection::ResetEqFrequencies(int)
{
    if (vcl::Application().MessageBox(
            QStringLiteral("All frequency bands will be set to their default value! Are you sure?"),
            QStringLiteral("Info"), vcl::MB_YESNO) != vcl::IDYES)
        return;
    // The default frequencies depend on the device generation as well as on the band.
    const int generation = form_.Model().Description().GetDeviceGeneration();
    const int last = LastReachableBand();
    for (int b = 0; b <= last; ++b) {
        form_.Model().SetEqBandFrequencyLinked(b, settingmodel::DefaultEqFrequencyIndex(b, generation));
        // Each band is sent right after its new frequency is stored, so the linked channels keep
        // their own gains during the reset.
        SendBandKeepingGains(b);
    }
}

// ---------------------------------------------------------------- refreshes

void EqualiserSection::RefreshEqBands()
{
    settingmodel::SettingModel& model = form_.Model();
    PanelWidgetKit& kit = form_.Kit;
    const settingmodel::DeviceDescription& description = model.Description();
    const int ch = form_.SelectedChannel();
    const bool secondBlock = description.HasSecondEqBlock(ch) != 0;
    const bool subwoofer = model.IsSubwooferChannel(ch);
    const int family = description.GetDeviceFamily(settingmodel::kDescriptionFamily, model.FirmwareFileName());
    const bool evenBandsFamily = settingmodel::RulesOfFamily(family).evenEqBandsOnly;
    // No band index exceeds this limit, so as it stands it switches nothing off.
    int limit = kEqBands; // every band
    if (!secondBlock && !evenBandsFamily)
        limit = kBandsOnFamily0;
    // Tested last so that it overrides the other limits, even for a subwoofer channel with a
    // second block.
    if (subwoofer)
        limit = kBandsOnSubwoofer;
    // Such a channel has no upper limit but loses every odd band: 0, 2 and 4 stay, 1, 3 and 5 go
    // off.
    const bool evenOnly = evenBandsFamily && !secondBlock && !subwoofer;
    for (int b = 0; b < kEqBands; ++b) {
        const int slider = FirstBandSlider + b;
        const bool off = (evenOnly && b % 2 != 0) || b > limit;
        // This refresh also writes to the model: the gain of a band the channel does not have is
        // set to 0, so no hidden gain stays behind its disabled slider.
        if (off) {
            kit.DisableSlider(slider);
            // Only the selected channel's band: a linked channel with more bands keeps its own.
            model.SetEqBandGain(b, ch, 0);
            kit.SetSliderValue(slider, kEqBandTopDb);
        } else {
            kit.EnableSlider(slider);
            kit.SetSliderValue(slider, kEqBandTopDb - model.GetEqBandGain(b, ch));
        }
    }
}

// Fills the fine section from the model and repaints the curve, on every generation despite its
// name. It is the common end of the fine actions, so the knobs return to the stored values if an
// edit was not accepted.
void EqualiserSection::ShowParametricReadouts()
{
    settingmodel::SettingModel& model = form_.Model();
    PanelWidgetKit& kit = form_.Kit;
    const int ch = form_.SelectedChannel();
    if (IsParametric()) {
        const int gain = model.GetParametricGain(ch);
        const int frequency = model.GetParametricFrequency(ch);
        const int q = model.GetParametricQ(ch);
        form_.SetReadout(FineGainReadout, readout::Format("%-2.0f", gain));
        kit.SetSliderValue(FineGainSlider, -gain);
        // A flag of 1 means the stored frequency already is in hertz; otherwise it is an index to
        // convert.
        const double hz = model.GetParametricHz(ch) == 1 ? double(frequency) : model.CrossoverIndexToHz(frequency);
        form_.SetReadout(FineFreqReadout, readout::Format("%5.0f", hz));
        kit.SetSliderValue(FineFreqSlider, frequency);
        form_.SetReadout(FineQReadout, readout::Format("%2.1f", double(q) / 10.0));
        kit.SetSliderValue(FineQSlider, q);
    } else {
        // Reads the band that is followed at this moment, so FollowedBandSlider has to be up to
        // date before the call.
        const int band = FollowedBandSlider - FirstBandSlider;
        const int gain = model.GetEqBandGain(band, ch);
        form_.SetReadout(FineGainReadout, readout::Format("%-2.0f", gain));
        kit.SetSliderValue(FineGainSlider, kEqBandTopDb - gain);
        form_.SetReadout(FineFreqReadout, readout::Format("%5.0f", model.GetEqBandFrequencyHz(band, ch)));
        // The readout shows hertz while the slider works on the band's frequency index.
        kit.SetSliderValue(FineFreqSlider, model.GetEqBandFrequencyIndex(band, ch));
        const int q = model.GetEqBandQ(band, ch);
        form_.SetReadout(FineQReadout, readout::Format("%2.1f", double(q) / 10.0));
        kit.SetSliderValue(FineQSlider, q);
    }
    form_.RequestCurveRepaint();
}

void EqualiserSection::SetParametricFreqRange()
{
    // On the other generations the frequency slider keeps the range given when it was built.
    if (!IsParametric())
        return;
    settingmodel::SettingModel& model = form_.Model();
    // A subwoofer channel is held to 20 to 200; other channels get the whole crossover scale back,
    // which matters when the selection leaves a subwoofer.
    if (model.IsSubwooferChannel(form_.SelectedChannel()))
        form_.SetSliderRange(FineFreqSlider, 20, 200);
    else
        form_.SetSliderRange(FineFreqSlider, 0, L::CrossoverScaleMax(model.Description().GetCrossoverResolution()));
}

// Makes the fine section take over the band whose slider has the keyboard selection.
void EqualiserSection::FollowSelectedBand()
{
    if (IsParametric())
        return;
    // A selection outside the bands is ignored, so moving to a fine slider does not lose the band
    // being edited. The same band again needs no refresh.
    const int selected = form_.Kit.KeyboardSelectedSlider();
    if (selected < FirstBandSlider || selected >= FirstBandSlider + kEqBands || selected == FollowedBandSlider)
        return;
    // Changed before the refresh, which works out the band from it.
    FollowedBandSlider = selected;
    form_.Kit.SetSliderValue(FineGainSlider, form_.Kit.GetSliderValue(selected));
    ShowParametricReadouts();
}

} // namespace panels
