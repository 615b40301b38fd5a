// The crossover rows: their widgets, what their controls store in the setting model and
// how the rows show the selected channel's crossover.
#include "panels/main/CrossoverRows.h"

#include "devicelink/session/MainPanelLink.h"
#include "panels/main/MainPanel.h"
#include "panels/main/MainPanelLayout.h"
#include "panels/main/ReadoutText.h"
#include "panels/pictures/PictureCatalog.h"
#include "settingmodel/CrossoverTables.h"
#include "settingmodel/SettingModel.h"
#include "settingmodel/SettingRanges.h"

#include <algorithm>
#include <cmath>

namespace panels {

namespace {

namespace L = main_layout;

// A value cut to a whole number, in a width no stored value can overflow; a
// value beyond every integer shows its sign's end.
QString WholeNumberText(double value)
{
    // NaN has to be caught first: it passes through trunc and clamp unchanged, and converting it
    // to an integer is undefined.
    if (std::isnan(value))
        return QStringLiteral("0");
    // The limit lies just under the largest qint64, about 9.22e18, so the cast below stays defined
    // even for an infinite value, which shows as 9000000000000000000 with its sign.
    constexpr double kEnd = 9.0e18;
    // The fraction is dropped, not rounded: 99.97 shows as "99" and -0.5 as "0".
    return QString::number(qint64(std::clamp(std::trunc(value), -kEnd, kEnd)));
}

} // namespace

// Wraps a member handler as a widget action. The closure holds a plain pointer to this object, so
// the rows must outlive the widgets that call them. The index it passes on is the widget's own,
// and the handlers use it to read the control back from the kit.
WidgetAction CrossoverRows::Action(void (CrossoverRows::*handler)(int))
{
    return [this, handler](int index) { (this->*handler)(index); };
}

// ---------------------------------------------------------------- building

void CrossoverRows::BuildBypassButtons()
{
    TForm2& f = form_;
    // The returned index is kept because RefreshHighPassButton later sets the button's state
    // through it.
    HighPassBypassButton = f.CreateButton(L::kHighPassBypassButton, f.Bypass0, f.Bypass1, f.BypassPressed, 0,
                                          Action(&CrossoverRows::HighPassOnAction), {});
    LowPassBypassButton = f.CreateButton(L::kLowPassBypassButton, f.Bypass0, f.Bypass1, f.BypassPressed, 0,
                                         Action(&CrossoverRows::LowPassOnAction), {});
}

void CrossoverRows::BuildCrossoverRows(int resolution)
{
    TForm2& f = form_;
    // Both frequency sliders start with the whole scale; SetFreqRange narrows it once the
    // channel's type, slope and unit are known.
    const int frequencyMax = L::CrossoverScaleMax(resolution);
    // The order is frequency, type, slope, Q. Tracks 0 to 3, readouts 0 to 3 and the arrays given
    // to ShowCrossoverRow all follow it, so a change of order has to be made in every one of them.
    const QString initialTexts[L::kCrossoverRows] = {QStringLiteral("0"), QStringLiteral("Butterworth"),
                                                    QStringLiteral("0"), QStringLiteral("1.0")};
    // The Q slider starts below its minimum; the first refresh brings it into range.
    HighPassFreqSlider =
        f.CreateHorizontalSlider(L::HighPassTrack(0), 0, frequencyMax, 0, Action(&CrossoverRows::HighPassFreqAction));
    HighPassTypeSlider = f.CreateHorizontalSlider(L::HighPassTrack(1), 1, 5, 1, Action(&CrossoverRows::HighPassTypeAction));
    // The slope slider counts upwards from 0 while the model stores slopes as negative steps, so
    // knob position 3 is stored as -3.
    HighPassSlopeSlider =
        f.CreateHorizontalSlider(L::HighPassTrack(2), 0, 7, 0, Action(&CrossoverRows::HighPassSlopeAction));
    // Q is held in tenths: the range 5 to 20 stands for 0.5 to 2.0.
    HighPassQSlider = f.CreateHorizontalSlider(L::HighPassTrack(3), 5, 20, 0, Action(&CrossoverRows::HighPassQAction));
    HighPassFreqReadout = f.CreateLabel(initialTexts[0], L::HighPassReadout(0), readout::kColour);
    HighPassTypeReadout = f.CreateLabel(initialTexts[1], L::HighPassReadout(1), readout::kColour);
    HighPassSlopeReadout = f.CreateLabel(initialTexts[2], L::HighPassReadout(2), readout::kColour);
    HighPassQReadout = f.CreateLabel(initialTexts[3], L::HighPassReadout(3), readout::kColour);

    LowPassFreqSlider =
        f.CreateHorizontalSlider(L::LowPassTrack(0), 0, frequencyMax, 0, Action(&CrossoverRows::LowPassFreqAction));
    LowPassTypeSlider = f.CreateHorizontalSlider(L::LowPassTrack(1), 1, 5, 1, Action(&CrossoverRows::LowPassTypeAction));
    LowPassSlopeSlider = f.CreateHorizontalSlider(L::LowPassTrack(2), 0, 7, 0, Action(&CrossoverRows::LowPassSlopeAction));
    LowPassQSlider = f.CreateHorizontalSlider(L::LowPassTrack(3), 5, 20, 0, Action(&CrossoverRows::LowPassQAction));
    LowPassFreqReadout = f.CreateLabel(initialTexts[0], L::LowPassReadout(0), readout::kColour);
    LowPassTypeReadout = f.CreateLabel(initialTexts[1], L::LowPassReadout(1), readout::kColour);
    LowPassSlopeReadout = f.CreateLabel(initialTexts[2], L::LowPassReadout(2), readout::kColour);
    LowPassQReadout = f.CreateLabel(initialTexts[3], L::LowPassReadout(3), readout::kColour);
}

// ---------------------------------------------------------------- actions

void CrossoverRows::HighPassFreqAction(int index)
{
    // The value goes into the model first and the readouts are then drawn from the model, not from
    // the knob, so the row shows what was really stored.
    form_.Model().SetCrossoverParamLinked(settingmodel::kHighpassFrequencyParam, form_.Kit.GetSliderValue(index));
    ShowHighPassReadouts();
}

void CrossoverRows::HighPassSlopeAction(int index)
{
    // The sign is turned here and turned back in ShowCrossoverRow. The refresh that follows also
    // recomputes the frequency range, because a new slope can lower the highest frequency allowed.
    form_.Model().SetCrossoverParamLinked(settingmodel::kHighpassSlopeParam, -form_.Kit.GetSliderValue(index));
    ShowHighPassReadouts();
}

void CrossoverRows::HighPassQAction(int index)
{
    form_.Model().SetCrossoverParamLinked(settingmodel::kHighpassQParam, form_.Kit.GetSliderValue(index));
    ShowHighPassReadouts();
}

void CrossoverRows::HighPassTypeAction(int index)
{
    // The type is stored for the selected channel alone at first. ApplyHighPassType then reads it
    // back, adjusts the slope limits and only after that passes the type to the linked channels.
    form_.Model().SetHighpassType(form_.SelectedChannel(), form_.Kit.GetSliderValue(index));
    ApplyHighPassType();
}

void CrossoverRows::LowPassFreqAction(int index)
{
    form_.Model().SetCrossoverParamLinked(settingmodel::kLowpassFrequencyParam, form_.Kit.GetSliderValue(index));
    ShowLowPassReadouts();
}

void CrossoverRows::LowPassSlopeAction(int index)
{
    form_.Model().SetCrossoverParamLinked(settingmodel::kLowpassSlopeParam, -form_.Kit.GetSliderValue(index));
    ShowLowPassReadouts();
}

void CrossoverRows::LowPassQAction(int index)
{
    form_.Model().SetCrossoverParamLinked(settingmodel::kLowpassQParam, form_.Kit.GetSliderValue(index));
    ShowLowPassReadouts();
}

void CrossoverRows::LowPassTypeAction(int index)
{
    // As for the high pass, the selected channel gets its type before ApplyLowPassType, which
    // reads it from the model and not from the slider.
    form_.Model().SetLowpassType(form_.SelectedChannel(), form_.Kit.GetSliderValue(index));
    ApplyLowPassType();
}

void CrossoverRows::HighPassOnAction(int index)
{
    // A bypass alters no range and no readout, so refreshing the button and repainting the curve
    // is enough; the row is not rebuilt.
    form_.Model().SetCrossoverParamLinked(settingmodel::kHighpassBypassParam, form_.Kit.GetButtonState(index));
    RefreshHighPassButton();
    form_.RequestCurveRepaint();
}

void CrossoverRows::LowPassOnAction(int index)
{
    form_.Model().SetCrossoverParamLinked(settingmodel::kLowpassBypassParam, form_.Kit.GetButtonState(index));
    RefreshLowPassButton();
    form_.RequestCurveRepaint();
}

// ---------------------------------------------------------------- refreshes

void CrossoverRows::SetHighPassSlopeLimits(int type)
{
    // The limits come before the readouts because they can change the stored slope and its step,
    // and both feed the slope readout.
    SetSlopeLimits(type, true);
    ShowHighPassReadouts();
}

void CrossoverRows::SetLowPassSlopeLimits(int type)
{
    SetSlopeLimits(type, false);
    ShowLowPassReadouts();
}

// Fits one side's slope and Q sliders to a type: it stores the type's slope step, enables the
// slider that the type uses, sets the slope maximum and pulls a stored slope that is now too steep
// back to that maximum. Besides the widgets it writes to the model, but only for the selected
// channel.
void CrossoverRows::SetSlopeLimits(int type, bool highPass)
{
    settingmodel::SettingModel& model = form_.Model();
    PanelWidgetKit& kit = form_.Kit;
    const int ch = form_.SelectedChannel();
    const int slopeSlider = highPass ? HighPassSlopeSlider : LowPassSlopeSlider;
    const int qSlider = highPass ? HighPassQSlider : LowPassQSlider;
    auto setExtra = [&](int extra) {
        if (highPass)
            model.SetHighpassExtra(ch, extra);
        else
            model.SetLowpassExtra(ch, extra);
    };
    // The maximum depends on the type and on whether the model has a third stage for this side. A
    // negative result means there are no limits for the type, and then the step, the enabled
    // sliders and the maximum stay as they were.
    const int typeMaximum = settingmodel::CrossoverSlopeMaximum(
        type, settingmodel::HasThirdCrossoverStage(
                  model, highPass ? settingmodel::CrossoverSide::Highpass : settingmodel::CrossoverSide::Lowpass));
    if (typeMaximum >= 0) {
        // "Self define" has a fixed slope and its own Q; the other types the reverse.
        const bool selfDefine = type == settingmodel::kSelfDefine;
        // The step is the factor by which ShowCrossoverRow multiplies the stored slope for its
        // readout.
        setExtra(settingmodel::CrossoverSlopeStep(type));
        if (selfDefine)
            kit.DisableSlider(slopeSlider);
        else
            kit.EnableSlider(slopeSlider);
        kit.SetSliderMax(slopeSlider, typeMaximum);
        if (selfDefine)
            kit.EnableSlider(qSlider);
        else
            kit.DisableSlider(qSlider);
    }
    // Read back from the slider and not taken from typeMaximum, so that a type without limits
    // still gets a valid maximum, the one already in force, for the picture and the check below.
    const int maximum = kit.GetSliderMax(slopeSlider);
    // The groove's ticks follow the range, so that the knob sits on a tick.
    kit.Slider(slopeSlider).Track->SetPicture(
        vcl::TPicture(pictures::Picture(pictures::Form::Main, pictures::SlopeTrackName(maximum))));
    const int slope = highPass ? model.GetHighpassSlope(ch) : model.GetLowpassSlope(ch);
    // The self-defined type designs without its slope: its stored slope is kept (the
    // subwoofer presets store -12, which its readout shows).
    const int storedType = highPass ? model.GetHighpassType(ch) : model.GetLowpassType(ch);
    // Slopes are stored negative, hence the turned sign: with a maximum of 4, a stored -6 becomes
    // -4 while -3 stays. The test uses the stored type, which can differ from the argument when a
    // caller passes another one.
    if (storedType != settingmodel::kSelfDefine && -slope > maximum) {
        if (highPass)
            model.SetHighpassSlope(ch, -maximum);
        else
            model.SetLowpassSlope(ch, -maximum);
    }
}

void CrossoverRows::ApplyHighPassType()
{
    // Until the form is built the slider indices can still be NoWidget, so there is nothing to set
    // limits on.
    if (!form_.IsBuilt())
        return;
    const int type = form_.Model().GetHighpassType(form_.SelectedChannel());
    SetHighPassSlopeLimits(type);
    // Sent last, when the selected channel's own step and slope already fit the type.
    form_.Model().SetCrossoverParamLinked(settingmodel::kHighpassTypeParam, type);
}

void CrossoverRows::ApplyLowPassType()
{
    // The same guard as for the high pass: the low pass widgets have to exist first.
    if (!form_.IsBuilt())
        return;
    const int type = form_.Model().GetLowpassType(form_.SelectedChannel());
    SetLowPassSlopeLimits(type);
    form_.Model().SetCrossoverParamLinked(settingmodel::kLowpassTypeParam, type);
}

void CrossoverRows::SetHighPassFreqRange()
{
    SetFreqRange(true);
}

void CrossoverRows::SetLowPassFreqRange()
{
    SetFreqRange(false);
}

// Sets one side's frequency slider to the range its type, slope and unit allow, and lowers a
// stored frequency that the new range cuts off. It runs at the start of every readout refresh, so
// a change of type or slope takes effect on the frequency at once.
void CrossoverRows::SetFreqRange(bool highPass)
{
    settingmodel::SettingModel& model = form_.Model();
    const int ch = form_.SelectedChannel();
    const auto side = highPass ? settingmodel::CrossoverSide::Highpass : settingmodel::CrossoverSide::Lowpass;
    const int slider = highPass ? HighPassFreqSlider : LowPassFreqSlider;
    const int type = highPass ? model.GetHighpassType(ch) : model.GetLowpassType(ch);
    // A flag of 1 means the stored frequency is in hertz; otherwise it is an index that
    // CrossoverIndexToHz converts.
    const bool hz = (highPass ? model.GetHighpassHz(ch) : model.GetLowpassHz(ch)) == 1;
    // A slope from a file beyond the table's steps uses the nearest step.
    const int maximum = settingmodel::CrossoverFrequencyMaximum(
        side, type, highPass ? model.GetHighpassSlope(ch) : model.GetLowpassSlope(ch), hz,
        model.Description().GetCrossoverResolution());
    // In hertz the slider starts at the side's lowest frequency instead of 0, and the early return
    // leaves the stored frequency untouched. The correction below applies to index values only.
    if (hz) {
        form_.SetSliderRange(slider, (highPass ? settingmodel::kHighpassHzRange : settingmodel::kLowpassHzRange).lowest,
                             maximum);
        return;
    }
    form_.SetSliderRange(slider, 0, maximum);
    // Only the limited type of each side can leave the frequency above its new end.
    const int frequency = highPass ? model.GetHighpassFrequency(ch) : model.GetLowpassFrequency(ch);
    // With a maximum of 200, a stored index of 240 is brought down to 200, while 200 itself stays.
    if (settingmodel::IsFrequencyLimitedType(side, type) && frequency > maximum) {
        // The slider has to be set before the action, which takes its value from there. The action
        // stores the frequency for the linked channels too and refreshes the row, which enters
        // this method again; the frequency then equals the maximum, so the second pass ends the
        // recursion.
        form_.Kit.SetSliderValue(slider, maximum);
        if (highPass)
            HighPassFreqAction(slider);
        else
            LowPassFreqAction(slider);
    }
}

void CrossoverRows::ShowHighPassReadouts()
{
    // Has to run before the values are read: it can lower the stored frequency, and the slider
    // needs its new range before it gets its value.
    SetHighPassFreqRange();
    const settingmodel::SettingModel& model = form_.Model();
    const int ch = form_.SelectedChannel();
    // The sliders and readouts are listed as frequency, type, slope, Q, but the stored values as
    // type, frequency, slope, extra, Q, unit. All are plain ints, so a mix-up would compile
    // unnoticed.
    ShowCrossoverRow({HighPassFreqSlider, HighPassTypeSlider, HighPassSlopeSlider, HighPassQSlider},
                     {HighPassFreqReadout, HighPassTypeReadout, HighPassSlopeReadout, HighPassQReadout},
                     {model.GetHighpassType(ch), model.GetHighpassFrequency(ch), model.GetHighpassSlope(ch),
                      model.GetHighpassExtra(ch), model.GetHighpassQ(ch), model.GetHighpassHz(ch)});
}

void CrossoverRows::ShowLowPassReadouts()
{
    // The low pass range may also correct the stored frequency, so it precedes the reads below.
    SetLowPassFreqRange();
    const settingmodel::SettingModel& model = form_.Model();
    const int ch = form_.SelectedChannel();
    ShowCrossoverRow({LowPassFreqSlider, LowPassTypeSlider, LowPassSlopeSlider, LowPassQSlider},
                     {LowPassFreqReadout, LowPassTypeReadout, LowPassSlopeReadout, LowPassQReadout},
                     {model.GetLowpassType(ch), model.GetLowpassFrequency(ch), model.GetLowpassSlope(ch),
                      model.GetLowpassExtra(ch), model.GetLowpassQ(ch), model.GetLowpassHz(ch)});
}

// Draws one row from values already read, for either side. It writes nothing to the model; it sets
// readouts and knobs and asks for the curve to be repainted, which is why the actions that end in
// a readout refresh need no repaint of their own.
void CrossoverRows::ShowCrossoverRow(const std::array<int, 4>& sliders, const std::array<int, 4>& readouts,
                                     const StoredCrossover& stored)
{
    PanelWidgetKit& kit = form_.Kit;
    const QString name = QString::fromLatin1(settingmodel::CrossoverTypeName(stored.type));
    // A type without a name leaves the previous text standing instead of blanking it.
    if (!name.isEmpty())
        form_.SetReadout(readouts[1], name);
    const double hz = stored.hz == 1 ? double(stored.frequency) : form_.Model().CrossoverIndexToHz(stored.frequency);
    form_.SetReadout(readouts[0], WholeNumberText(hz));
    // The self-defined type shows its Q, so a stored 14 reads "1.4", and a fixed slope text
    // whatever slope is stored.
    if (stored.type == settingmodel::kSelfDefine) {
        form_.SetReadout(readouts[3], readout::Format("%.1f", double(stored.q) / 10.0));
        form_.SetReadout(readouts[2], QStringLiteral("-12"));
        kit.SetSliderValue(sliders[3], stored.q);
    } else {
        // The other types do not use the stored Q: its readout is emptied and its knob is parked
        // at 5, the slider's minimum, while the model keeps the value for a later return to the
        // self-defined type.
        form_.SetReadout(readouts[3], QString());
        // A stored slope of -4 with a step of 6 reads "-24". The product is formed in 64 bits
        // because odd values from a file could overflow an int.
        form_.SetReadout(readouts[2], QString::number(int64_t(stored.slope) * stored.extra));
        kit.SetSliderValue(sliders[3], 5);
    }
    kit.SetSliderValue(sliders[0], stored.frequency);
    kit.SetSliderValue(sliders[1], stored.type);
    // Turns the stored negative slope back into the slider's upward count.
    kit.SetSliderValue(sliders[2], -stored.slope);
    form_.RequestCurveRepaint();
}

void CrossoverRows::RefreshHighPassButton()
{
    // The state comes from the model, so the button is also right after a change of channel and
    // not just after a click.
    form_.Kit.SetButtonState(HighPassBypassButton, form_.Model().GetHighpassBypass(form_.SelectedChannel()));
}

void CrossoverRows::RefreshLowPassButton()
{
    form_.Kit.SetButtonState(LowPassBypassButton, form_.Model().GetLowpassBypass(form_.SelectedChannel()));
}

} // namespace panels
