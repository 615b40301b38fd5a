#include "tonedesk/Program.h"

#include "panels/windows/ShowDeviceConfiguration.h"
#include "platform/vcl/Application.h"
#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/OutputRoles.h"

namespace tonedesk {

Program::Program(devicelink::SessionOptions options)
    : session_(std::move(options)),
      sink_(session_.Transfer()),
      model_(session_.Description(), sink_),
      connectWindow_(session_),
      optionsWindow_(model_, configuration_, [this] { return session_.GetModelLetter(); }, MakeDeviceWindowHooks()),
      expertWindow_(model_, {[this] { session_.Transfer().BeginStoreMode(); },
                             [this] { session_.Transfer().EndStoreMode(); }}),
      deviceConfigWindow_(model_, configuration_, MakeDeviceWindowHooks())
{
    // The configuration panel first: the model's reset runs its routing and roles.
    WireConfigPanel();
    WireSettingModel();
    WireSession();
}

Program::~Program()
{
    // The worker goes before the model: a pending level read's completion stores into
    // the model, and a queued write's sender may still be running.
    session_.Transfer().StopTransferThread();
}

void Program::WireSettingModel()
{
    settingmodel::SettingModelHooks hooks;
    hooks.clearStoredSettingLoaded = [this] { session_.ClearStoredSettingLoaded(); };
    // The configuration panel's default routing and roles, which also name the channels.
    hooks.resetRoutingAndRoles = [this](settingmodel::SettingModel&) { configPanel_.ResetRoutingAndRoles(); };
    settingmodel::AddDeviceConfigurationHooks(hooks, configuration_);
    model_.SetHooks(std::move(hooks));
}

void Program::WireSession()
{
    devicelink::SessionHooks& hooks = session_.Hooks();
    hooks.ModelIdentified = [this] { model_.SetFirmwareFileName(session_.GetFirmwareFileName()); };
    hooks.ReadDspSettingTicked = [this] { return connectWindow_.CheckBox1->Checked(); };
    hooks.ShowMainPanel = [this] { mainPanel_.BringToFront(); };
    hooks.LayoutDeviceConfig = [this] { deviceConfigWindow_.LayoutDeviceConfig(); };
    hooks.BuildConfigPanel = [this] { configPanel_.BuildConfigPanel(); };
    // The setting stored in the processor comes back into the model at the
    // hand-over when "Read DSP Setting" is ticked.
    hooks.SyncMainPanel = [this] {
        if (session_.WantStoredSetting())
            session_.StoredSetting().ReadStoredSetting();
    };
    // OK to the update question: the program file goes into the processor, and
    // the program ends afterwards.
    hooks.DownloadProgram = [this](int n, const std::string& fileName) { session_.DownloadProgram(n, fileName); };
    session_.StoredSetting().SetLoadSetting([this](const std::filesystem::path& path) {
        return settingmodel::LoadSettingFile(SettingTarget(), path).Loaded();
    });
    // Closing the main panel ends the program through the stop sequence.
    mainPanel_.OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        if (!session_.CloseSession())
            action = vcl::caNone;
    };
}

panels::DeviceWindowHooks Program::MakeDeviceWindowHooks()
{
    panels::DeviceWindowHooks hooks;
    // Until the main panel has its channel buttons, selecting a channel is the model's
    // part of it: the channel becomes the selected and the only linked one.
    hooks.selectChannel = [this](int channel) {
        model_.SetLinkMask(1u << unsigned(channel));
        model_.SetSelectedChannel(channel);
    };
    hooks.refreshVolumeToggles = [this] { configPanel_.RefreshVolumeToggles(); };
    return hooks;
}

void Program::WireConfigPanel()
{
    configPanel_.Attach(model_, configuration_, session_, memorySlots_);
    panels::ConfigPanelHooks hooks;
    hooks.showMainPanel = [this] { mainPanel_.BringToFront(); };
    hooks.showDeviceConfiguration = [this] { ShowDeviceConfiguration(); };
    hooks.refreshOptionsForm = [this] { optionsWindow_.RefreshOptionsForm(); };
    configPanel_.SetHooks(std::move(hooks));
}

void Program::ShowDeviceConfiguration()
{
    panels::ShowDeviceConfiguration(model_, optionsWindow_, deviceConfigWindow_);
}

void Program::ShowLoadedSetting()
{
    optionsWindow_.RefreshOptionsForm();
    if (panels::UsesDeviceConfigWindow(model_))
        deviceConfigWindow_.ShowSentConfiguration();
}

settingmodel::SettingFileTarget Program::SettingTarget()
{
    return {model_, session_.Description(), configuration_, [this] { return session_.IsStoredSettingLoaded(); }};
}

void Program::Run()
{
    connectWindow_.Show();
    vcl::Application().Run();
}

} // namespace tonedesk
