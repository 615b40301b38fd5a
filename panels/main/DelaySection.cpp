// The delay and phase section: its widgets, what its controls store in the setting
// model and how it shows the selected channel's delay and phase.
#include "panels/main/DelaySection.h"

#include "panels/DelayPhaseReadouts.h"
#include "panels/main/MainPanel.h"
#include "panels/main/MainPanelLayout.h"
#include "panels/main/ReadoutText.h"
#include "settingmodel/SettingModel.h"

namespace panels {

namespace L = main_layout;

// The returned action refers to this section by pointer, so the section must outlive its widgets.
WidgetAction DelaySection::Action(void (DelaySection::*handler)(int))
{
    return [this, handler](int index) { (this->*handler)(index); };
}

void DelaySection::BuildModeButtons()
{
    TForm2& f = form_;
    // The two buttons start as 0 and 1, matching delay mode 0; ShowDelayReadouts sets them from
    // the model afterwards.
    DistanceButton = f.CreateButton(L::kDistanceButton, f.Distance0, f.Distance1, f.DistancePressed, 0,
                                    Action(&DelaySection::DistanceModeAction), {});
    DelayButton = f.CreateButton(L::kDelayButton, f.Delay0, f.Delay1, f.DelayPressed, 1,
                                 Action(&DelaySection::DelayModeAction), {});
}

void DelaySection::BuildSliders(int delayRangeLimit)
{
    TForm2& f = form_;
    // Starts with two positions, 0 and 1; ShowDelayReadouts sets the maximum that suits the
    // channel's kind of phase.
    PhaseSlider = f.CreateHorizontalSlider(L::kPhaseTrack, 0, 1, 0, Action(&DelaySection::PhaseSliderAction));
    DelaySlider =
        f.CreateHorizontalSlider(L::kDelayTrack, 0, delayRangeLimit, 0, Action(&DelaySection::DelaySliderAction));
    PhaseReadout = f.CreateLabel(QStringLiteral("0"), L::kPhaseReadout, readout::kColour);
    CentimetreReadout = f.CreateLabel(QStringLiteral("0"), L::kCentimetreReadout, readout::kColour);
    SecondDistanceReadout = f.CreateLabel(QStringLiteral("0"), L::kInchReadout, readout::kColour);
    MillisecondReadout = f.CreateLabel(QStringLiteral("0"), L::kMillisecondReadout, readout::kColour);
}

void DelaySection::DelaySliderAction(int index)
{
    // The value comes first and the channel second; both are ints, so swapping them would compile.
    form_.Model().SetDelay(form_.Kit.GetSliderValue(index), form_.SelectedChannel());
    ShowDelayReadouts();
}

void DelaySection::PhaseSliderAction(int index)
{
    form_.Model().SetPhaseLinked(form_.Kit.GetSliderValue(index), form_.SelectedChannel());
    ShowDelayReadouts();
}

void DelaySection::DistanceModeAction(int)
{
    ChooseDelayMode(1);
}

void DelaySection::DelayModeAction(int)
{
    ChooseDelayMode(0);
}

// Mode 1 shows the distance and mode 0 the delay. The switch comes before the refresh, which reads
// the mode from the model.
void DelaySection::ChooseDelayMode(uint32_t mode)
{
    form_.Model().SwitchDelayMode(mode);
    ShowDelayReadouts();
}

void DelaySection::ShowDelayReadouts()
{
    const settingmodel::SettingModel& model = form_.Model();
    PanelWidgetKit& kit = form_.Kit;
    const int ch = form_.SelectedChannel();
    const int32_t d = model.GetDelay(ch);
    // In distance mode the milliseconds are the gap to the largest loop channel delay: with a
    // largest of 300 and a channel at 100, the text is made from 200. The subtraction is widened
    // to 64 bits so that it can not overflow.
    if (model.GetDelayMode() == 0)
        form_.SetReadout(MillisecondReadout, DelayMillisecondsText(d));
    else
        form_.SetReadout(MillisecondReadout, DelayMillisecondsText(int64_t(LargestLoopChannelDelay(model)) - d));
    // Centimetres and the second distance are made from the channel's own delay in both modes.
    form_.SetReadout(CentimetreReadout, DelayCentimetresText(d));
    form_.SetReadout(SecondDistanceReadout, DelaySecondDistanceText(d));
    kit.SetSliderValue(DelaySlider, d);
    // Both states derive from the one mode, so exactly one button is lit.
    kit.SetButtonState(DistanceButton, model.GetDelayMode() != 0 ? 1 : 0);
    kit.SetButtonState(DelayButton, model.GetDelayMode() == 0 ? 1 : 0);

    const int p = model.GetPhase(ch);
    const bool steppedPhase = HasSteppedPhase(model, ch);
    form_.SetReadout(PhaseReadout, PhaseDegreesText(p, steppedPhase));
    // The maximum is set before the value, so that the phase meets the range that belongs to it.
    kit.SetSliderMax(PhaseSlider, PhaseSliderMaximum(steppedPhase));
    kit.SetSliderValue(PhaseSlider, p);
}

} // namespace panels
