// The main panel's commands: Reset, Save, the SD-card export and Store, and the
// windows the panel opens.
#include "devicelink/session/MainPanelLink.h"
#include "panels/main/AnalyzerLaunch.h"
#include "panels/main/CommandFileNames.h"
#include "panels/main/MainPanel.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Rtl.h"
#include "platform/vcl/Types.h"
#include "settingmodel/MemorySlots.h"
#include "settingmodel/SettingFileLoad.h"

#include <filesystem>
#include <string>

namespace panels {

namespace {

// Every channel's gain goes this much lower before the default setting is sent.
constexpr int32_t kResetGainLoweringDb = 80;

} // namespace

void TForm2::ResetSetting(int)
{
    if (built_)
        Kit.SetButtonState(EqBypassButton, 0);
    // The bypass flag is no part of the setting: the whole-setting send would leave the
    // processor and the curve bypassed under a button that says the equaliser is on.
    if (Model().GetEqBypass() != 0)
        Model().SetEqBypass(0);
    Model().SendAllGainsOffset(kResetGainLoweringDb);
    Model().ResetSettingModel();
    Model().SendAllSettings();
    RefreshMainPanel();
    if (built_) {
        // The default types' slope limits, as choosing a type sets them: a slope slider
        // that "Self define" disabled is enabled again.
        Crossovers.SetLowPassSlopeLimits(Model().GetLowpassType(SelectedChannel()));
        Crossovers.SetHighPassSlopeLimits(Model().GetHighpassType(SelectedChannel()));
    }
    hooks_.RefreshConfigPanel();
    Link().Transfer().ShowTransferProgress();
    hooks_.UpdateDeviceConfigControls();
}

bool TForm2::SaveSettingAs(int)
{
    SaveDialog1.SetFilter(QString::fromLatin1(settingmodel::kSettingFileFilter));
    SaveDialog1.SetFilterIndex(1);
    SaveDialog1.SetFileName(vcl::QStringOf(memorySlots_->GetCurrentSlotFile()));
    if (!SaveDialog1.Execute() || SaveDialog1.FileName().isEmpty())
        return false;
    const std::string name = WithSettingFileExtension(vcl::StdStringOf(SaveDialog1.FileName()));
    const settingmodel::SettingFileSaveOutcome saved = settingmodel::SaveSettingFile(*settingTarget_, name);
    if (!saved.saved) {
        vcl::Application().MessageBox(QStringLiteral("The setting could not be saved:\n") + vcl::QStringOf(saved.problem),
                                      QStringLiteral("Error"), vcl::MB_OK);
        return false;
    }
    return true;
}

void TForm2::ExportSdCardFile(int)
{
    Timer4.SetEnabled(false);
    SaveDialog1.SetFilter(QString::fromLatin1(devicelink::kSdExportFilter.data(),
                                              qsizetype(devicelink::kSdExportFilter.size())));
    SaveDialog1.SetFilterIndex(1);
    SaveDialog1.SetFileName(QString());
    if (SaveDialog1.Execute() && !SaveDialog1.FileName().isEmpty()) {
        const std::string name =
            WithSdCardFileExtension(vcl::StdStringOf(SaveDialog1.FileName()), SaveDialog1.FilterIndex());
        Link().SdExport().ExportSdCardFiles(name, Link().GetDspBankCount());
        // The export has read the stored setting back into the model.
        Model().SendAllSettings();
        RefreshMainPanel();
        RequestCurveRepaint();
    }
    Timer4.SetEnabled(true);
    Show();
    BringToFront();
}

void TForm2::StoreSettingToDevice(int)
{
    devicelink::TransferQueue& transfer = Link().Transfer();
    if (transfer.IsTransferBusy())
        return;
    // The image is the file as written, read back; a file that could not be written
    // (or a stale one of an earlier run) must not reach the EEPROM with a valid sum.
    const std::filesystem::path outTmp = Link().StoredSetting().OutTmpPath();
    const settingmodel::SettingFileSaveOutcome saved = settingmodel::SaveSettingFile(*settingTarget_, outTmp);
    const std::size_t n =
        saved.saved ? settingmodel::ReadWholeFile(outTmp, storeImage_.data(), storeImage_.size()) : 0;
    if (n != settingmodel::kSettingFileSize) {
        const std::string why = saved.saved ? outTmp.string() + " could not be read back" : saved.problem;
        vcl::Application().MessageBox(QStringLiteral("The setting could not be stored:\n") + vcl::QStringOf(why),
                                      QStringLiteral("Error"), vcl::MB_OK);
        return;
    }
    SuppressNextActivationRefresh();
    transfer.BeginStoreProgress();
    transfer.BeginStoreReport();
    transfer.BeginStoreMode();
    Model().SendAllSettings();
    Link().StoredSetting().QueueSettingImage(storeImage_.data(), n);
    transfer.EndStoreMode();
}

void TForm2::ShowAlignPanel(int)
{
    hooks_.ShowAlignPanel();
}

void TForm2::ShowConfigPanel(int)
{
    hooks_.ShowConfigPanel();
}

void TForm2::ShowDeviceConfiguration(int)
{
    hooks_.ShowDeviceConfiguration();
}

void TForm2::LaunchAnalyzer(int)
{
    panels::LaunchAnalyzer();
}

} // namespace panels
