#pragma once
// What the align panel asks of the other panels. The program fills them in; an empty
// hook does nothing.
#include <functional>

namespace panels {

struct AlignPanelHooks {
    // The DSP MENU button: the main panel visible and in front.
    std::function<void()> showMainPanel;
    // The main panel's mute refresh (its mute button, then this panel's).
    std::function<void()> refreshMuteButtons;

    void ShowMainPanel() const
    {
        if (showMainPanel)
            showMainPanel();
    }
    void RefreshMuteButtons() const
    {
        if (refreshMuteButtons)
            refreshMuteButtons();
    }
};

} // namespace panels
