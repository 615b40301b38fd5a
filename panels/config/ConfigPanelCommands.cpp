// The configuration panel's command row: title-bar buttons, the main panel's commands
// repeated (reset, save, SD card, store, memory slots, analyzer, device configuration),
// the two volume toggles and the about box.
#include "panels/config/ConfigPanel.h"
#include "panels/SettingFileRefusal.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Rtl.h"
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
    VolumeToggleAction(settingmodel::VolumeToggle::Master, Kit.GetButtonState(index) != 0);
}

void TForm7::SubwooferVolumeToggleAction(int index)
{
    VolumeToggleAction(settingmodel::VolumeToggle::Subwoofer, Kit.GetButtonState(index) != 0);
}

// Where the toggle shows a remote-control knob, its click is that knob's choice in the
// device configuration window: the knob moves (and the other with it where the two would
// clash), the volume sources follow the knobs, and the window shows it. Elsewhere the
// click sets the volume source itself.
void TForm7::VolumeToggleAction(settingmodel::VolumeToggle toggle, bool ticked)
{
    const settingmodel::DeviceConfigurationContext context = ConfigurationContext();
    const settingmodel::DeviceConfiguration before = *configuration_;
    if (settingmodel::ChooseVolumeKnob(context, *configuration_, toggle, ticked)) {
        const settingmodel::ConfigurationItemCounts counts = settingmodel::GetConfigurationItemCounts(context);
        if (configuration_->GetControl1() != before.GetControl1())
            settingmodel::SendControl1(context, *configuration_, counts.control1);
        if (configuration_->GetControl2() != before.GetControl2())
            settingmodel::SendControl2(context, *configuration_, counts.control2);
        settingmodel::FollowVolumeKnobsAndSend(*model_, *configuration_);
        hooks_.ShowSentDeviceConfiguration();
    } else if (toggle == settingmodel::VolumeToggle::Master) {
        model_->SetMasterVolumeSource(ticked ? 1 : 0);
        model_->SendMasterVolumeSource();
    } else {
        model_->SetSubwooferVolumeControl(ticked ? 1 : 0);
        model_->SendSubwooferVolumeRouting();
    }
    RefreshVolumeToggles();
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
    SetConfigButtonCaption(index, vcl::QStringOf(std::filesystem::path(path).filename().string()));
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
