// The start-up synchronisation of the connect hand-over: the panel shows the setting
// stored in the processor, or the default one, and the level meter starts.
#include "devicelink/session/MainPanelLink.h"
#include "panels/main/MainPanel.h"
#include "platform/vcl/Application.h"

namespace panels {

void TForm2::SyncMainPanel()
{
    settingmodel::SettingModel& model = Model();
    if (Link().WantStoredSetting()) {
        vcl::Application().ProcessMessages();
        model.ResetSettingModel();
        if (!Link().StoredSetting().ReadStoredSetting()) {
            // The default setting is shown; the hand-over sends it afterwards.
            model.SetSendSuspended(1);
            model.ResetSettingModel();
        }
        // While sending is suspended these store and send nothing.
        ApplyLowPassType();
        ApplyHighPassType();
    } else {
        Crossovers.HighPassTypeAction(Crossovers.HighPassTypeSlider);
        Crossovers.LowPassTypeAction(Crossovers.LowPassTypeSlider);
        model.SetSendSuspended(1);
        model.ResetSettingModel();
    }
    model.SetSelectedChannel(0);
    RefreshMainPanel();
    RequestCurveRepaint();
    model.SetSendSuspended(0);
    Timer4.SetEnabled(true);
}

} // namespace panels
