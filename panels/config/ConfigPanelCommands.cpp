// The configuration panel's command row: title-bar buttons, the main panel's commands
// repeated (reset, save, SD card, store, memory slots, analyzer, device configuration),
// the two volume toggles and the about box.
#include "panels/config/ConfigPanel.h"
#include "panels/SettingFileRefusal.h"

#include "platform/vcl/Application.h"
#include "settingmodel/SettingFile.h"
#include "settingmodel/SettingFileLoad.h"

#include <filesystem>

namespace panels {

void TForm7::MinimizeApplication(int)
{
    vcl::Application().Minimize();
}

void TForm7::CloseConfigPanel(int)
{
    Hide();
}

void TForm7::ResetSetting(int)
{
    hooks_.ResetSetting();
}

void TForm7::SaveSettingAs(int)
{
    hooks_.SaveSettingAs();
}

void TForm7::ExportSdCardAndReturn(int)
{
    hooks_.ExportSdCardFile();
    BringToFront();
}

void TForm7::StoreSettingToDevice(int)
{
    hooks_.StoreSettingToDevice();
}

void TForm7::ShowMainPanel(int)
{
    hooks_.ShowMainPanel();
}

void TForm7::LaunchAnalyzer(int)
{
    hooks_.LaunchAnalyzer();
}

void TForm7::ShowDeviceConfiguration(int)
{
    hooks_.ShowDeviceConfiguration();
}

void TForm7::MasterVolumeToggleAction(int index)
{
    model_->SetMasterVolumeSource(uint8_t(Kit.GetButtonState(index)));
    RefreshVolumeToggles();
    model_->SendMasterVolumeSource();
    hooks_.RefreshOptionsForm();
}

void TForm7::SubwooferVolumeToggleAction(int index)
{
    const uint8_t remote = uint8_t(Kit.GetButtonState(index));
    model_->SetSubwooferVolumeControl(remote);
    // Where the toggle shows the Control 2 knob, the click moves the knob too, and the
    // device configuration window follows.
    const settingmodel::DeviceConfigurationContext context = ConfigurationContext();
    const bool knob = settingmodel::SetSubwooferVolumeRemote(context, *configuration_, remote);
    RefreshVolumeToggles();
    model_->SendSubwooferVolumeRouting();
    if (knob) {
        const int choices = settingmodel::GetConfigurationItemCounts(context).control2;
        settingmodel::SendControl2(context, *configuration_, choices);
        hooks_.ShowSentDeviceConfiguration();
    }
    hooks_.RefreshOptionsForm();
}

int TForm7::SlotOfButton(int index) const
{
    for (int slot = 0; slot < 2; ++slot)
        if (slotButtons_[slot] == index)
            return slot;
    return -1;
}

void TForm7::SelectMemorySlot(int index)
{
    const int slot = SlotOfButton(index);
    if (slot < 0)
        return;
    // IsTransferBusy tells the user to wait.
    const settingmodel::SettingFileTarget target{*model_, link_->Description(), *configuration_,
                                                 [this] { return link_->IsStoredSettingLoaded(); },
                                                 [this] { return int32_t(link_->GetDeviceRangeLimit()); }};
    if (link_->Transfer().IsTransferBusy() || !LoadMemorySlotTellingWhyNot(*slots_, slot, target).Loaded()) {
        hooks_.SetSelectedSlot(-1);
        Kit.SetButtonState(index, 0);
        return;
    }
    for (int other = 0; other < 2; ++other)
        Kit.SetButtonState(slotButtons_[other], 0);
    hooks_.SetSelectedSlot(slot);
    Kit.SetButtonState(index, 1);
    model_->SendAllSettings();
    RefreshConfigCaptions();
    hooks_.UpdateMainPanel();
    PushChannelNames();
    hooks_.ApplyLowPassType();
    hooks_.ApplyHighPassType();
}

void TForm7::LoadMemorySlotFile(int index)
{
    const int slot = SlotOfButton(index);
    if (slot < 0)
        return;
    // A chosen file that is no setting file changes nothing, not even the slot's name.
    const std::optional<std::string> chosen = ChooseSettingFile(OpenDialog1);
    if (!chosen)
        return;
    const std::string& path = *chosen;
    slots_->SetSlotFile(slot, path);
    SetConfigButtonCaption(index, QString::fromStdString(std::filesystem::path(path).filename().string()));
    SelectMemorySlot(index);
    hooks_.ShowSlotFileNames();
}

void TForm7::SetAboutBoxVisible(bool visible)
{
    Kit.Button(aboutButton_).Image->SetVisible(visible);
    Kit.PanelLabel(versionLabel_).Label->SetVisible(visible);
}

void TForm7::ShowAboutBox(int)
{
    SetAboutBoxVisible(true);
}

void TForm7::HideAboutBox(int)
{
    SetAboutBoxVisible(false);
}

} // namespace panels
