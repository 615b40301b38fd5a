#pragma once
// The DSP tool as one object: the device link's session, the setting model over the
// session's device description (sending through the transfer ring), the device
// configuration, and the eight windows, created in this order and wired to each
// other here and nowhere else. main() makes one and runs it; each test makes a fresh
// one. A vcl::TApplication must exist while it lives.
#include "devicelink/windows/ConnectWindow.h"
#include "devicelink/session/DeviceLinkSession.h"
#include "devicelink/core/TransferQueueDspSink.h"
#include "panels/align/AlignPanel.h"
#include "panels/config/ConfigPanel.h"
#include "panels/main/MainPanel.h"
#include "panels/main/SweepWindow.h"
#include "panels/windows/DeviceConfigWindow.h"
#include "panels/windows/ExpertWindow.h"
#include "panels/windows/OptionsWindow.h"
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/MemorySlots.h"
#include "settingmodel/SettingFileLoad.h"
#include "settingmodel/SettingModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace tonedesk {

class Program final : private devicelink::PanelHandOver {
public:
    explicit Program(devicelink::SessionOptions options = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the connect window and runs the message loop until the program ends.
    void Run();
    // After Run: 0, or how the flashing that ended the program failed.
    int ExitStatus() const { return int(session_.ExitStatusOfRun()); }

    devicelink::DeviceLinkSession& Session() { return session_; }
    settingmodel::SettingModel& Model() { return model_; }
    settingmodel::DeviceConfiguration& Configuration() { return configuration_; }
    // The four memory slots' setting files (the main and configuration panels use two).
    settingmodel::MemorySlots& MemorySlots() { return memorySlots_; }
    // What setting files, memory slots and the stored setting are read into and written from.
    settingmodel::SettingFileTarget SettingTarget();

    devicelink::TForm1& ConnectWindow() { return connectWindow_; }
    panels::TForm2& MainPanel() { return mainPanel_; }
    panels::TForm5& AlignPanel() { return alignPanel_; }
    panels::TForm6& SweepWindow() { return sweepWindow_; }
    panels::TForm7& ConfigPanel() { return configPanel_; }
    panels::TForm8& OptionsWindow() { return optionsWindow_; }
    panels::TForm3& ExpertWindow() { return expertWindow_; }
    panels::TOpto& DeviceConfigWindow() { return deviceConfigWindow_; }

    // The "Device Configuration" command: the options window or the device configuration
    // window, whichever this model has.
    void ShowDeviceConfiguration();
    // After a setting file or a memory slot was loaded and the whole setting sent: the
    // options and device configuration windows show the loaded values (the expert
    // window's values are part of no setting). Sends nothing the whole send has sent.
    void ShowLoadedSetting();

    // The hooks of the session, the panels and the windows that the wiring left empty,
    // as "what.hook": empty when every one is wired.
    const std::vector<std::string>& UnwiredHooks() const { return unwiredHooks_; }

private:
    void NoteUnwired(std::string_view what, const std::vector<std::string_view>& hooks);
    void WireSettingModel();
    void WireSession();
    void WireMainPanel();
    void WireAlignPanel();
    void WireConfigPanel();
    // The hand-over once the processor reports ready, in its order (HandOver.cpp).
    void HandOver(devicelink::DeviceLinkSession& session) override;
    panels::DeviceWindowHooks MakeDeviceWindowHooks();

    // Filled while the windows are made and wired, so it is made first.
    std::vector<std::string> unwiredHooks_;
    // Program-wide state, in the order it is made; the windows come last.
    devicelink::DeviceLinkSession session_;
    devicelink::TransferQueueDspSink sink_;
    settingmodel::DeviceConfiguration configuration_;
    settingmodel::SettingModel model_;
    // What the last load of the stored setting changed of it; the hand-over sends it
    // once the processor takes DSP writes.
    settingmodel::SettingFileLoadAdjustments storedSettingAdjustments_{};
    settingmodel::MemorySlots memorySlots_;

    devicelink::TForm1 connectWindow_; // the application's main form
    panels::TForm2 mainPanel_;
    panels::TForm5 alignPanel_;
    panels::TForm6 sweepWindow_;
    panels::TForm7 configPanel_;
    panels::TForm8 optionsWindow_;
    panels::TForm3 expertWindow_;
    panels::TOpto deviceConfigWindow_;
};

} // namespace tonedesk
