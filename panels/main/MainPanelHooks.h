#pragma once
// What the main panel asks of the rest of the program: the other panels and windows it
// shows or refreshes and the hidden sweep. The program fills in every one (its test
// checks UnwiredHooks); an empty hook does nothing.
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

    void RefreshAlignMuteButtons() const { Run(refreshAlignMuteButtons); }
    void ShowAlignPanel() const { Run(showAlignPanel); }
    void ShowConfigPanel() const { Run(showConfigPanel); }
    void ShowDeviceConfiguration() const { Run(showDeviceConfiguration); }
    void ShowExpertWindow() const { Run(showExpertWindow); }
    void ToggleSweep() const { Run(toggleSweep); }
    void RefreshConfigPanel() const { Run(refreshConfigPanel); }
    void UpdateDeviceConfigControls() const { Run(updateDeviceConfigControls); }
    void RefreshConfigSlotCaptions() const { Run(refreshConfigSlotCaptions); }
    void SetSweepGain(int value) const { Run(setSweepGain, value); }
    void SetSweepQ(int value) const { Run(setSweepQ, value); }

    // The hooks left empty, by name. The program wires every one; its test checks that
    // this list is empty, so that a forgotten hook fails there instead of doing nothing.
    std::vector<std::string_view> UnwiredHooks() const
    {
        std::vector<std::string_view> unwired;
        auto note = [&unwired](const auto& hook, std::string_view name) {
            if (!hook)
                unwired.push_back(name);
        };
        note(refreshAlignMuteButtons, "refreshAlignMuteButtons");
        note(showAlignPanel, "showAlignPanel");
        note(showConfigPanel, "showConfigPanel");
        note(showDeviceConfiguration, "showDeviceConfiguration");
        note(showExpertWindow, "showExpertWindow");
        note(toggleSweep, "toggleSweep");
        note(refreshConfigPanel, "refreshConfigPanel");
        note(updateDeviceConfigControls, "updateDeviceConfigControls");
        note(refreshConfigSlotCaptions, "refreshConfigSlotCaptions");
        note(setSweepGain, "setSweepGain");
        note(setSweepQ, "setSweepQ");
        return unwired;
    }

private:
    template <class... Args> static void Run(const std::function<void(Args...)>& hook, Args... args)
    {
        if (hook)
            hook(args...);
    }
};

} // namespace panels
