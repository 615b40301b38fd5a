#pragma once
// The main panel's equaliser: the thirty band sliders under the response curve and the
// fine section beside them, which is the parametric filter on the first generation and
// otherwise the fine equaliser that shows and edits one band, the followed one.
#include "panels/kit/WidgetRecords.h"

namespace panels {

class TForm2;

class EqualiserSection {
public:
    explicit EqualiserSection(TForm2& form) : form_(form) {}
    EqualiserSection(const EqualiserSection&) = delete;
    EqualiserSection& operator=(const EqualiserSection&) = delete;

    // The build steps, one after the other in the panel's widget order.
    void BuildFineSection(int generation, int resolution, int minEqQ);
    void BuildEqBands();

    // ---- the controls' actions (each receives its widget's index)
    void EqBandSliderAction(int index);
    void ParametricGainAction(int index);
    void ParametricFreqAction(int index);
    void ParametricQAction(int index);
    void FineGainAction(int index);
    void FineFreqAction(int index);
    void FineQAction(int index);
    // The fine-equaliser button: a click puts the bands' frequencies back to their
    // defaults, a right click sets every band flat (each after a question).
    void ResetEqFrequencies(int index);
    void SetEqFlat(int index);

    // ---- refreshes
    void RefreshEqBands();
    void ShowParametricReadouts();
    // The parametric frequency's range: in hertz on a subwoofer channel, on the
    // crossover scale otherwise.
    void SetParametricFreqRange();
    // The fine equaliser follows the band slider the keyboard selected.
    void FollowSelectedBand();
    // The last band that the EQ Fine Setting commands cover and the arrow keys move the
    // selection to: 29, or 12 on a subwoofer channel.
    int LastReachableBand() const;

    // ---- widget indices, set by the build steps (NoWidget before)
    int FineEqButton = NoWidget; // only on the fine equaliser
    int FineGainSlider = NoWidget;
    int FineFreqSlider = NoWidget;
    int FineQSlider = NoWidget;
    int ParametricCaption = NoWidget; // only on the parametric filter
    int FineGainReadout = NoWidget;
    int FineFreqReadout = NoWidget;
    int FineQReadout = NoWidget;
    // Band b's slider is FirstBandSlider + b; FollowedBandSlider is the band the fine
    // section shows and edits.
    int FirstBandSlider = NoWidget;
    int FollowedBandSlider = NoWidget;

private:
    WidgetAction Action(void (EqualiserSection::*handler)(int));
    // After a frequency or Q edit of the band: sent on the selected and linked channels,
    // each with its own gain; the fine section and the curve show it.
    void SendBandKeepingGains(int band);
    bool IsParametric() const;

    TForm2& form_;
};

} // namespace panels
