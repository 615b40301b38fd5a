#pragma once
// The main panel's delay and phase section: the phase and delay sliders, the readouts
// of the delay in milliseconds, centimetres and inches and of the phase, and the two
// buttons that choose between showing the delay and the distance.
#include "panels/kit/WidgetRecords.h"

#include <cstdint>

namespace panels {

class TForm2;

class DelaySection {
public:
    explicit DelaySection(TForm2& form) : form_(form) {}
    DelaySection(const DelaySection&) = delete;
    DelaySection& operator=(const DelaySection&) = delete;

    // The build steps, at their places in the panel's widget order: the mode buttons
    // among the panel's buttons, the sliders and readouts after the crossover rows.
    void BuildModeButtons();
    void BuildSliders(int delayRangeLimit);

    void DelaySliderAction(int index);
    void PhaseSliderAction(int index);
    void DistanceModeAction(int index);
    void DelayModeAction(int index);
    void ShowDelayReadouts();

    // ---- widget indices, set by the build steps (NoWidget before)
    int DistanceButton = NoWidget;
    int DelayButton = NoWidget;
    int PhaseSlider = NoWidget;
    int DelaySlider = NoWidget;
    int PhaseReadout = NoWidget;
    int CentimetreReadout = NoWidget;
    int SecondDistanceReadout = NoWidget;
    int MillisecondReadout = NoWidget;

private:
    WidgetAction Action(void (DelaySection::*handler)(int));
    void ChooseDelayMode(uint32_t mode);

    TForm2& form_;
};

} // namespace panels
