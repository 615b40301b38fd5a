#include "tonedesk/Program.h"

#include "panels/main/AnalyzerLaunch.h"
#include "panels/windows/ShowDeviceConfiguration.h"
#include "platform/vcl/Application.h"
#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/OutputRoles.h"

namespace tonedesk {

Program::Program(devicelink::SessionOptions options)
    : session_(*this, std::move(options)),
      sink_(session_.Transfer()),
      model_(session_.Description(), sink_),
      connectWindow_(session_),
      sweepWindow_(model_, sink_),
      optionsWindow_(model_, configuration_, [this] { return session_.GetModelLetter(); }, MakeDeviceWindowHooks()),
      expertWindow_(model_, {[this] { session_.Transfer().BeginStoreMode(); },
                             [this] { session_.Transfer().EndStoreMode(); }}),
      deviceConfigWindow_(model_, model_, configuration_, MakeDeviceWindowHooks())
{
    // The configuration panel first: the model's reset runs its routing and roles.
    WireConfigPanel();
    WireSettingModel();
    WireSession();
    WireMainPanel();
    WireAlignPanel();
    NoteUnwired("session", session_.Hooks().UnwiredHooks());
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
    NoteUnwired("setting model", hooks.UnwiredHooks());
    model_.SetHooks(std::move(hooks));
}

void Program::WireSession()
{
    devicelink::SessionHooks& hooks = session_.Hooks();
    hooks.ModelIdentified = [this] { model_.SetFirmwareFileName(session_.GetFirmwareFileName()); };
    hooks.ReadDspSettingTicked = [this] { return connectWindow_.CheckBox1->Checked(); };
    // OK to the update question: the program file goes into the processor, and
    // the program ends afterwards.
    hooks.DownloadProgram = [this](int n, const std::string& fileName) { session_.DownloadProgram(n, fileName); };
    // "Yes" to the save question at the stop: the main panel's "Save as".
    hooks.SaveSettingAs = [this] { return mainPanel_.SaveSettingAs(); };
    session_.StoredSetting().SetLoadSetting([this](const std::filesystem::path& path) {
        // The processor holds the stored setting as it was stored: what the load
        // changed of it is kept for the hand-over to send.
        const settingmodel::SettingFileLoadOutcome outcome = settingmodel::LoadSettingFile(SettingTarget(), path);
        storedSettingAdjustments_ = outcome.Loaded() ? outcome.adjustments : settingmodel::SettingFileLoadAdjustments{};
        return outcome.Loaded();
    });
    // Closing the main panel ends the program through the stop sequence.
    mainPanel_.OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        if (!session_.CloseByUser())
            action = vcl::caNone;
    };
}

void Program::WireMainPanel()
{
    mainPanel_.Attach(model_, configuration_, session_, sink_, memorySlots_);
    panels::MainPanelHooks hooks;
    hooks.showAlignPanel = [this] {
        alignPanel_.Show();
        alignPanel_.BringToFront();
    };
    hooks.showConfigPanel = [this] {
        configPanel_.Show();
        configPanel_.BringToFront();
    };
    hooks.showDeviceConfiguration = [this] { ShowDeviceConfiguration(); };
    hooks.refreshAlignMuteButtons = [this] { alignPanel_.RefreshAlignMuteButtons(); };
    hooks.showExpertWindow = [this] {
        expertWindow_.Show();
        expertWindow_.BringToFront();
    };
    hooks.updateDeviceConfigControls = [this] { ShowLoadedSetting(); };
    hooks.toggleSweep = [this] { sweepWindow_.ToggleSweep(); };
    hooks.setSweepGain = [this](int value) { sweepWindow_.SetSweepGain(value); };
    hooks.setSweepQ = [this](int value) { sweepWindow_.SetSweepQ(value); };
    hooks.refreshConfigPanel = [this] { configPanel_.RefreshConfigPanel(); };
    hooks.refreshConfigSlotCaptions = [this] { configPanel_.ShowConfigSlotNames(); };
    NoteUnwired("main panel", hooks.UnwiredHooks());
    mainPanel_.SetHooks(std::move(hooks));
    mainPanel_.SetSettingTarget(SettingTarget());
}

void Program::WireAlignPanel()
{
    panels::AlignPanelHooks hooks;
    hooks.showMainPanel = [this] { mainPanel_.BringToFront(); };
    hooks.refreshMuteButtons = [this] { mainPanel_.RefreshMuteButtons(); };
    NoteUnwired("align panel", hooks.UnwiredHooks());
    alignPanel_.Attach(model_, session_, std::move(hooks));
}

panels::DeviceWindowHooks Program::MakeDeviceWindowHooks()
{
    panels::DeviceWindowHooks hooks;
    // Until the main panel has its channel buttons, selecting a channel is the model's
    // part of it: the channel becomes the selected and the only linked one.
    hooks.selectChannel = [this](int channel) {
        if (mainPanel_.IsBuilt()) {
            mainPanel_.SelectChannel(mainPanel_.FirstChannelButton + channel);
            return;
        }
        model_.SetLinkMask(1u << unsigned(channel));
        model_.SetSelectedChannel(channel);
    };
    hooks.updateMainPanel = [this] { mainPanel_.UpdateMainPanel(); };
    hooks.refreshVolumeToggles = [this] { configPanel_.RefreshVolumeToggles(); };
    NoteUnwired("device windows", hooks.UnwiredHooks());
    return hooks;
}

void Program::NoteUnwired(std::string_view what, const std::vector<std::string_view>& hooks)
{
    for (std::string_view hook : hooks)
        unwiredHooks_.push_back(std::string(what) + "." + std::string(hook));
}

void Program::WireConfigPanel()
{
    configPanel_.Attach(model_, configuration_, session_, memorySlots_);
    panels::ConfigPanelHooks hooks;
    hooks.showMainPanel = [this] { mainPanel_.BringToFront(); };
    hooks.showDeviceConfiguration = [this] { ShowDeviceConfiguration(); };
    hooks.refreshOptionsForm = [this] { optionsWindow_.RefreshOptionsForm(); };
    hooks.showSentDeviceConfiguration = [this] {
        if (panels::UsesDeviceConfigWindow(model_))
            deviceConfigWindow_.ShowSentConfiguration();
    };
    hooks.setAlignChannelName = [this](int channel, const QString& name) {
        alignPanel_.SetAlignChannelName(channel, name);
    };
    hooks.updateMainPanel = [this] { mainPanel_.UpdateMainPanel(); };
    hooks.applyLowPassType = [this] { mainPanel_.ApplyLowPassType(); };
    hooks.applyHighPassType = [this] { mainPanel_.ApplyHighPassType(); };
    hooks.setChannelButtonCaption = [this](int channel, const QString& name) {
        mainPanel_.SetChannelButtonCaption(channel, name);
    };
    // The file, slot, store and reset twins are the main panel's commands.
    hooks.resetSetting = [this] { mainPanel_.ResetSetting(); };
    hooks.saveSettingAs = [this] { return mainPanel_.SaveSettingAs(); };
    hooks.exportSdCardFile = [this] { mainPanel_.ExportSdCardFile(); };
    hooks.storeSettingToDevice = [this] { mainPanel_.StoreSettingToDevice(); };
    hooks.setSelectedSlot = [this](int slot) { mainPanel_.SetSelectedSlot(slot); };
    hooks.getSelectedSlot = [this] { return mainPanel_.GetSelectedSlot(); };
    hooks.showSlotFileNames = [this] { mainPanel_.ShowSlotFileNames(); };
    hooks.launchAnalyzer = [] { panels::LaunchAnalyzer(); };
    NoteUnwired("configuration panel", hooks.UnwiredHooks());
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
    return {model_, session_.Description(), configuration_, [this] { return session_.IsStoredSettingLoaded(); },
            [this] { return int32_t(session_.GetDeviceRangeLimit()); }};
}

void Program::Run()
{
    connectWindow_.Show();
    vcl::Application().Run();
}

} // namespace tonedesk
