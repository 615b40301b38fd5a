// The hand-over after the identification, as the DSP tool runs it: the session calls
// these steps in its order (and does the link's own part in between), and here each
// step builds, synchronises or shows a panel.
#include "tonedesk/Program.h"

namespace tonedesk {

void Program::WireHandOver()
{
    devicelink::SessionHooks& hooks = session_.Hooks();
    hooks.BuildMainPanel = [this] { mainPanel_.BuildMainPanel(); };
    hooks.BuildAlignPanel = [this] { alignPanel_.BuildAlignPanel(); };
    // The setting stored in the processor comes back into the model when "Read DSP
    // Setting" is ticked; otherwise the default setting is shown, and sent by
    // ResetSetting at the end of the hand-over.
    hooks.SyncMainPanel = [this] { mainPanel_.SyncMainPanel(); };
    hooks.BuildConfigPanel = [this] { configPanel_.BuildConfigPanel(); };
    hooks.UpdateMainPanel = [this] { mainPanel_.UpdateMainPanel(); };
    hooks.ApplyLowPassType = [this] { mainPanel_.ApplyLowPassType(); };
    hooks.ApplyHighPassType = [this] { mainPanel_.ApplyHighPassType(); };
    hooks.LayoutDeviceConfig = [this] { deviceConfigWindow_.LayoutDeviceConfig(); };
    hooks.ShowMainPanel = [this] { mainPanel_.BringToFront(); };
    hooks.ResetSetting = [this] { mainPanel_.ResetSetting(); };
}

} // namespace tonedesk
