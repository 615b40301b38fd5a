#pragma once
// What the device windows ask of the panels: the main panel's channel selection and
// refresh, and the configuration panel's volume toggles. The program fills in every one
// (its test checks UnwiredHooks); a call of an empty one is reported and does nothing.
#include "panels/UnwiredHook.h"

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

    void SelectChannel(int channel) const { CallHook(selectChannel, "selectChannel", channel); }
    void UpdateMainPanel() const { CallHook(updateMainPanel, "updateMainPanel"); }
    void RefreshVolumeToggles() const { CallHook(refreshVolumeToggles, "refreshVolumeToggles"); }

    // The hooks left empty, by name (see UnwiredHookNames).
    std::vector<std::string_view> UnwiredHooks() const { return UnwiredHookNames(*this); }

    // Every hook with its name, for the shared code in UnwiredHook.h and for tests.
    template <class Self, class Visit> static void ForEachHook(Self& self, Visit&& visit)
    {
        visit(self.selectChannel, "selectChannel");
        visit(self.updateMainPanel, "updateMainPanel");
        visit(self.refreshVolumeToggles, "refreshVolumeToggles");
    }
};

} // namespace panels
