// The two memory-slot buttons: a left click loads the slot's setting file and sends
// it, a right click chooses the slot's file first. The selected slot's button is lit.
#include "devicelink/session/MainPanelLink.h"
#include "panels/SettingFileRefusal.h"
#include "panels/main/MainPanel.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Types.h"
#include "settingmodel/MemorySlots.h"
#include "settingmodel/SettingFileLoad.h"

#include <filesystem>
#include <string>

namespace panels {

namespace {

QString NamePart(const std::string& path)
{
    return QString::fromStdString(std::filesystem::path(path).filename().string());
}

} // namespace

int TForm2::SlotOfButton(int button) const
{
    return button - MemorySlotButtons[0];
}

void TForm2::SetSlotButtonCaption(int slot, const QString& text)
{
    if (!built_)
        return;
    if (vcl::TLabel* caption = Kit.Button(MemorySlotButtons[size_t(slot)]).CaptionLabel)
        caption->SetCaption(text);
}

void TForm2::SelectMemorySlot(int button)
{
    const int slot = SlotOfButton(button);
    devicelink::TransferQueue& transfer = Link().Transfer();
    if (transfer.IsTransferBusy()) {
        selectedSlot_ = -1;
        Kit.SetButtonState(button, 0);
        return;
    }
    if (!LoadMemorySlotTellingWhyNot(*memorySlots_, slot, *settingTarget_).Loaded()) {
        selectedSlot_ = -1;
        Kit.SetButtonState(button, 0);
        return;
    }
    SuppressNextActivationRefresh();
    transfer.BeginStoreProgress();
    for (int b : MemorySlotButtons)
        Kit.SetButtonState(b, 0);
    selectedSlot_ = slot;
    Kit.SetButtonState(button, 1);
    Model().SendAllSettings();
    RefreshMainPanel();
    ApplyLowPassType();
    ApplyHighPassType();
    RequestCurveRepaint();
    hooks_.RefreshConfigPanel();
    hooks_.UpdateDeviceConfigControls();
}

void TForm2::LoadMemorySlotFile(int button)
{
    // A chosen file that is no setting file changes nothing, not even the slot's name.
    const std::optional<std::string> chosen = ChooseSettingFile(OpenDialog1);
    if (!chosen)
        return;
    const std::string& path = *chosen;
    const int slot = SlotOfButton(button);
    memorySlots_->SetSlotFile(slot, path);
    SetSlotButtonCaption(slot, NamePart(path));
    SelectMemorySlot(button);
    hooks_.RefreshConfigSlotCaptions();
}

void TForm2::ShowSlotFileNames()
{
    for (int slot = 0; slot < int(MemorySlotButtons.size()); ++slot)
        SetSlotButtonCaption(slot, NamePart(memorySlots_->GetSlotFile(slot)));
}

} // namespace panels
