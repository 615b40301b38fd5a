#pragma once
// What the device windows ask of the panels: the main panel's channel selection and
// refresh, and the configuration panel's volume toggles. The program fills in every one
// (its test checks UnwiredHooks); an empty hook does nothing.
#include <functional>
#include <string_view>
#include <vector>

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

    // The hooks left empty, by name. The program wires every one; its test checks that
    // this list is empty, so that a forgotten hook fails there instead of doing nothing.
    std::vector<std::string_view> UnwiredHooks() const
    {
        std::vector<std::string_view> unwired;
        auto note = [&unwired](const auto& hook, std::string_view name) {
            if (!hook)
                unwired.push_back(name);
        };
        note(selectChannel, "selectChannel");
        note(updateMainPanel, "updateMainPanel");
        note(refreshVolumeToggles, "refreshVolumeToggles");
        return unwired;
    }
};

} // namespace panels
