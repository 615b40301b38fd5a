#pragma once
// The main panel's master volume: a vertical slider over a table of dB steps and its
// readout, for the selected channel and every channel linked to it.
#include "panels/kit/WidgetRecords.h"

#include <array>

namespace panels {

class TForm2;

class VolumeControl {
public:
    explicit VolumeControl(TForm2& form) : form_(form) {}
    VolumeControl(const VolumeControl&) = delete;
    VolumeControl& operator=(const VolumeControl&) = delete;

    void BuildVolumeTable();
    void BuildVolume();

    void VolumeSliderAction(int index);
    // The slider position that shows a stored gain.
    int VolumeDbToSlider(int gainDb) const;
    void ShowVolumeReadout();

    // Set by BuildVolume (NoWidget before).
    int VolumeSlider = NoWidget;
    int VolumeReadout = NoWidget;
    // The master-volume step table: dB of each volume slider position.
    std::array<int, 50> VolumeTable{};

private:
    // The −78 dB entry: where a stored gain below every entry is shown.
    static constexpr int kLowestVolumeEntry = 33;

    TForm2& form_;
};

} // namespace panels
