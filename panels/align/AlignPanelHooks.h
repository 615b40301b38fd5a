#pragma once
// What the align panel asks of the other panels. The program fills in every one (its
// test checks UnwiredHooks); a call of an empty one is reported and does nothing.
#include "panels/UnwiredHook.h"

#include <functional>
#include <string_view>
#include <vector>

namespace panels {

struct AlignPanelHooks {
    // The DSP MENU button: the main panel visible and in front.
    std::function<void()> showMainPanel;
    // The main panel's mute refresh (its mute button, then this panel's).
    std::function<void()> refreshMuteButtons;

    void ShowMainPanel() const { CallHook(showMainPanel, "showMainPanel"); }
    void RefreshMuteButtons() const { CallHook(refreshMuteButtons, "refreshMuteButtons"); }

    // The hooks left empty, by name (see UnwiredHookNames).
    std::vector<std::string_view> UnwiredHooks() const { return UnwiredHookNames(*this); }

    // Every hook with its name, for the shared code in UnwiredHook.h and for tests.
    template <class Self, class Visit> static void ForEachHook(Self& self, Visit&& visit)
    {
        visit(self.showMainPanel, "showMainPanel");
        visit(self.refreshMuteButtons, "refreshMuteButtons");
    }
};

} // namespace panels
