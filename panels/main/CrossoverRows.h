#pragma once
// The main panel's two crossover rows, the high pass and the low pass: each a frequency,
// type, slope and Q slider with their readouts and a bypass button. A row's type sets
// the slope and Q sliders' limits, and the Tschebyscheff high pass and the Bessel low
// pass cap the frequency by the slope.
#include "panels/kit/WidgetRecords.h"

#include <array>

namespace panels {

class TForm2;

class CrossoverRows {
public:
    explicit CrossoverRows(TForm2& form) : form_(form) {}
    CrossoverRows(const CrossoverRows&) = delete;
    CrossoverRows& operator=(const CrossoverRows&) = delete;

    // The build steps, at their places in the panel's widget order: the bypass buttons
    // among the panel's buttons, the sliders and readouts after them.
    void BuildBypassButtons();
    void BuildCrossoverRows(int resolution);

    // ---- the controls' actions (each receives its widget's index)
    void HighPassFreqAction(int index);
    void HighPassTypeAction(int index);
    void HighPassSlopeAction(int index);
    void HighPassQAction(int index);
    void LowPassFreqAction(int index);
    void LowPassTypeAction(int index);
    void LowPassSlopeAction(int index);
    void LowPassQAction(int index);
    void HighPassOnAction(int index);
    void LowPassOnAction(int index);

    // ---- refreshes
    // The selected channel's stored type: its limits shown and sent to the linked channels.
    void ApplyHighPassType();
    void ApplyLowPassType();
    void SetHighPassSlopeLimits(int type);
    void SetLowPassSlopeLimits(int type);
    void SetHighPassFreqRange();
    void SetLowPassFreqRange();
    void ShowHighPassReadouts();
    void ShowLowPassReadouts();
    void RefreshHighPassButton();
    void RefreshLowPassButton();

    // ---- widget indices, set by the build steps (NoWidget before)
    int HighPassBypassButton = NoWidget;
    int LowPassBypassButton = NoWidget;
    int HighPassFreqSlider = NoWidget;
    int HighPassTypeSlider = NoWidget;
    int HighPassSlopeSlider = NoWidget;
    int HighPassQSlider = NoWidget;
    int HighPassFreqReadout = NoWidget;
    int HighPassTypeReadout = NoWidget;
    int HighPassSlopeReadout = NoWidget;
    int HighPassQReadout = NoWidget;
    int LowPassFreqSlider = NoWidget;
    int LowPassTypeSlider = NoWidget;
    int LowPassSlopeSlider = NoWidget;
    int LowPassQSlider = NoWidget;
    int LowPassFreqReadout = NoWidget;
    int LowPassTypeReadout = NoWidget;
    int LowPassSlopeReadout = NoWidget;
    int LowPassQReadout = NoWidget;

private:
    // What the refreshes read of a crossover row.
    struct StoredCrossover {
        int type, frequency, slope, extra, q, hz;
    };

    WidgetAction Action(void (CrossoverRows::*handler)(int));
    void SetSlopeLimits(int type, bool highPass);
    void SetFreqRange(bool highPass);
    void ShowCrossoverRow(const std::array<int, 4>& sliders, const std::array<int, 4>& readouts,
                          const StoredCrossover& stored);

    TForm2& form_;
};

} // namespace panels
