#pragma once
// What the device windows ask of the panels: the main panel's channel selection and
// refresh, and the configuration panel's volume toggles. The program fills them in; an
// empty hook does nothing.
#include <functional>

namespace panels {

struct DeviceWindowHooks {
    // Selects a channel on the main panel and makes it the only linked one.
    std::function<void(int channel)> selectChannel;
    std::function<void()> updateMainPanel;
    // The configuration panel's master and subwoofer volume toggles follow the model.
    std::function<void()> refreshVolumeToggles;

    void SelectChannel(int channel) const
    {
        if (selectChannel)
            selectChannel(channel);
    }
    void UpdateMainPanel() const
    {
        if (updateMainPanel)
            updateMainPanel();
    }
    void RefreshVolumeToggles() const
    {
        if (refreshVolumeToggles)
            refreshVolumeToggles();
    }
};

} // namespace panels
