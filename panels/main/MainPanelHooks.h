#pragma once
// What the main panel asks of the rest of the program: the other panels and windows it
// shows or refreshes and the hidden sweep. The program fills them in; an empty hook
// does nothing.
#include <functional>

namespace panels {

struct MainPanelHooks {
    // The align panel's mute buttons follow the model.
    std::function<void()> refreshAlignMuteButtons;
    // The windows the panel's buttons open.
    std::function<void()> showAlignPanel;
    std::function<void()> showConfigPanel;
    std::function<void()> showDeviceConfiguration;
    // The hidden sweep takes the fine section's gain and Q slider values.
    std::function<void(int value)> setSweepGain;
    std::function<void(int value)> setSweepQ;

    void RefreshAlignMuteButtons() const { Run(refreshAlignMuteButtons); }
    void ShowAlignPanel() const { Run(showAlignPanel); }
    void ShowConfigPanel() const { Run(showConfigPanel); }
    void ShowDeviceConfiguration() const { Run(showDeviceConfiguration); }
    void SetSweepGain(int value) const
    {
        if (setSweepGain)
            setSweepGain(value);
    }
    void SetSweepQ(int value) const
    {
        if (setSweepQ)
            setSweepQ(value);
    }

private:
    static void Run(const std::function<void()>& hook)
    {
        if (hook)
            hook();
    }
};

} // namespace panels
