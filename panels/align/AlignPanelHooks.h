#pragma once
// What the align panel asks of the other panels. The program fills in every one (its
// test checks UnwiredHooks); an empty hook does nothing.
#include <functional>
#include <string_view>
#include <vector>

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

    // The hooks left empty, by name. The program wires every one; its test checks that
    // this list is empty, so that a forgotten hook fails there instead of doing nothing.
    std::vector<std::string_view> UnwiredHooks() const
    {
        std::vector<std::string_view> unwired;
        auto note = [&unwired](const auto& hook, std::string_view name) {
            if (!hook)
                unwired.push_back(name);
        };
        note(showMainPanel, "showMainPanel");
        note(refreshMuteButtons, "refreshMuteButtons");
        return unwired;
    }
};

} // namespace panels
