#pragma once
// What the main panel's commands ask of the other windows: the align and
// configuration panels, the device windows, the expert window and the hidden sweep.
// The program fills them in; an empty hook does nothing.
#include <functional>

namespace panels {

struct MainPanelCommandHooks {
    // "overview" and "configure": the align panel (TForm5) and the configuration
    // panel (TForm7) shown and brought to the front.
    std::function<void()> showAlignPanel;
    std::function<void()> showConfigPanel;
    // "Device Configuration": the options window or the device configuration window.
    std::function<void()> showDeviceConfiguration;
    // "Real-Time Analyser": the analyzer brought to the front, or started.
    std::function<void()> launchAnalyzer;
    // The second hidden sequence: the expert window (TForm3) shown in front.
    std::function<void()> showExpertWindow;
    // The first hidden sequence: the hidden sweep switched on or off.
    std::function<void()> toggleSweep;
    // After a whole setting was loaded or reset: the configuration panel shows it.
    std::function<void()> refreshConfigPanel;
    // The device windows show the loaded or reset configuration.
    std::function<void()> updateDeviceConfigControls;
    // After a slot's file was chosen here: the configuration panel's slot captions.
    std::function<void()> refreshConfigSlotCaptions;
};

inline void RunHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace panels
