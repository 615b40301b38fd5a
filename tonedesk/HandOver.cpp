// The hand-over after the identification, as the DSP tool runs it: the panels are
// built, synchronised with the processor and shown, and the session's own steps come
// in between, in this order.
#include "tonedesk/Program.h"

#include <utility>

namespace tonedesk {

void Program::HandOver(devicelink::DeviceLinkSession& session)
{
    mainPanel_.BuildMainPanel();
    alignPanel_.BuildAlignPanel();
    // The setting stored in the processor comes back into the model when "Read DSP
    // Setting" is ticked; otherwise the default setting is shown, and sent by
    // ResetSetting at the end.
    mainPanel_.SyncMainPanel();
    if (session.Description().HasDeviceConfiguration())
        configPanel_.BuildConfigPanel();
    mainPanel_.UpdateMainPanel();
    mainPanel_.ApplyLowPassType();
    mainPanel_.ApplyHighPassType();
    session.SwitchToLiveWrites();
    // The processor plays the stored setting as it was stored until it gets what the
    // load changed of it (the DSP writes before this point are dropped).
    settingmodel::SendLoadAdjustments(model_, std::exchange(storedSettingAdjustments_, {}));
    deviceConfigWindow_.LayoutDeviceConfig();
    mainPanel_.BringToFront();
    session.HideConnectWindow();
    if (session.IsStoredSettingUnusable())
        mainPanel_.ResetSetting();
    session.CompleteHandOver();
}

} // namespace tonedesk
