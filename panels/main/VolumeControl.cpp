// The master volume: its step table, its slider and readout.
#include "panels/main/VolumeControl.h"

#include "panels/main/MainPanel.h"
#include "panels/main/MainPanelLayout.h"
#include "panels/main/ReadoutText.h"
#include "settingmodel/SettingModel.h"

#include <algorithm>

namespace panels {

namespace L = main_layout;

void VolumeControl::BuildVolumeTable()
{
    VolumeTable.fill(0);
    for (int i = 0; i <= 14; ++i)
        VolumeTable[std::size_t(i)] = 5 - i;
    for (int i = 15; i <= 24; ++i)
        VolumeTable[std::size_t(i)] = -10 - 2 * (i - 15);
    for (int i = 25; i <= 33; ++i)
        VolumeTable[std::size_t(i)] = -30 - 6 * (i - 25);
}

void VolumeControl::BuildVolume()
{
    // The volume knob's off picture is the horizontal one; the slider is never disabled.
    VolumeSlider = form_.CreateVerticalSlider(L::kMasterVolumeTrack, L::kMasterVolumeMin, L::kMasterVolumeMax, 5,
                                              [this](int index) { VolumeSliderAction(index); },
                                              form_.SliderHorizontalOff);
    VolumeReadout = form_.CreateLabel(QStringLiteral("0"), L::kMasterVolumeReadout, readout::kColour);
}

void VolumeControl::VolumeSliderAction(int index)
{
    const int position = std::clamp(form_.Kit.GetSliderValue(index), 0, int(VolumeTable.size()) - 1);
    form_.Model().SetChannelGainLinked(VolumeTable[std::size_t(position)]);
    ShowVolumeReadout();
}

int VolumeControl::VolumeDbToSlider(int gainDb) const
{
    for (std::size_t i = 0; i < VolumeTable.size(); ++i)
        if (VolumeTable[i] <= gainDb)
            return int(i);
    // Below every entry: the lowest one (−78 dB), never the top of the range.
    return kLowestVolumeEntry;
}

void VolumeControl::ShowVolumeReadout()
{
    const int gain = form_.Model().GetChannelGain(form_.SelectedChannel());
    // A position beyond the track's end shows the knob at the bottom.
    form_.Kit.SetSliderValue(VolumeSlider, VolumeDbToSlider(gain));
    form_.SetReadout(VolumeReadout, readout::Format("%-2.0f", gain));
}

} // namespace panels
