#pragma once
// What the main panel asks of the rest of the program: the other panels and windows it
// shows or refreshes and the hidden sweep. The program fills in every one (its test
// checks UnwiredHooks); a call of an empty one is reported and does nothing.
#include "panels/UnwiredHook.h"

#include <functional>
#include <string_view>
#include <vector>

namespace panels {

struct MainPanelHooks {
    // The align panel's mute buttons follow the model.
    std::function<void()> refreshAlignMuteButtons;
    // The windows the panel's buttons open.
    std::function<void()> showAlignPanel;
    std::function<void()> showConfigPanel;
    std::function<void()> showDeviceConfiguration;
    // The second hidden key sequence: the expert window shown in front.
    std::function<void()> showExpertWindow;
    // The first hidden key sequence: the hidden sweep switched on or off.
    std::function<void()> toggleSweep;
    // After a whole setting was loaded or reset: the configuration panel shows it, and
    // the device windows show its configuration.
    std::function<void()> refreshConfigPanel;
    std::function<void()> updateDeviceConfigControls;
    // After a slot's file was chosen on this panel: the configuration panel's slot captions.
    std::function<void()> refreshConfigSlotCaptions;
    // The hidden sweep takes the fine section's gain and Q slider values.
    std::function<void(int value)> setSweepGain;
    std::function<void(int value)> setSweepQ;

    void RefreshAlignMuteButtons() const { CallHook(refreshAlignMuteButtons, "refreshAlignMuteButtons"); }
    void ShowAlignPanel() const { CallHook(showAlignPanel, "showAlignPanel"); }
    void ShowConfigPanel() const { CallHook(showConfigPanel, "showConfigPanel"); }
    void ShowDeviceConfiguration() const { CallHook(showDeviceConfiguration, "showDeviceConfiguration"); }
    void ShowExpertWindow() const { CallHook(showExpertWindow, "showExpertWindow"); }
    void ToggleSweep() const { CallHook(toggleSweep, "toggleSweep"); }
    void RefreshConfigPanel() const { CallHook(refreshConfigPanel, "refreshConfigPanel"); }
    void UpdateDeviceConfigControls() const { CallHook(updateDeviceConfigControls, "updateDeviceConfigControls"); }
    void RefreshConfigSlotCaptions() const { CallHook(refreshConfigSlotCaptions, "refreshConfigSlotCaptions"); }
    void SetSweepGain(int value) const { CallHook(setSweepGain, "setSweepGain", value); }
    void SetSweepQ(int value) const { CallHook(setSweepQ, "setSweepQ", value); }

    // The hooks left empty, by name (see UnwiredHookNames).
    std::vector<std::string_view> UnwiredHooks() const { return UnwiredHookNames(*this); }

    // Every hook with its name, for the shared code in UnwiredHook.h and for tests.
    template <class Self, class Visit> static void ForEachHook(Self& self, Visit&& visit)
    {
        visit(self.refreshAlignMuteButtons, "refreshAlignMuteButtons");
        visit(self.showAlignPanel, "showAlignPanel");
        visit(self.showConfigPanel, "showConfigPanel");
        visit(self.showDeviceConfiguration, "showDeviceConfiguration");
        visit(self.showExpertWindow, "showExpertWindow");
        visit(self.toggleSweep, "toggleSweep");
        visit(self.refreshConfigPanel, "refreshConfigPanel");
        visit(self.updateDeviceConfigControls, "updateDeviceConfigControls");
        visit(self.refreshConfigSlotCaptions, "refreshConfigSlotCaptions");
        visit(self.setSweepGain, "setSweepGain");
        visit(self.setSweepQ, "setSweepQ");
    }
};

} // namespace panels
