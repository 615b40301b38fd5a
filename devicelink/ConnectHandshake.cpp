// The connect handshake run by the connect window's Timer1: the baud-rate probe,
// PC mode, the identification with the model table and the firmware check, and
// the hand-over to the panels once the processor reports ready.
#include "devicelink/DeviceLinkSession.h"

#include "devicelink/BaudRateProbe.h"
#include "settingmodel/DescriptionLookup.h"

#include <array>
#include <string>

namespace devicelink {

namespace {
constexpr unsigned kProbeIntervalMs = 100;
constexpr unsigned kStateTwoIntervalMs = 3000;
constexpr uint8_t kStateReady = 1;
constexpr uint8_t kStateWaitForControl = 2;
constexpr int kFirmwareCheckFailed = 3;

std::string ShortDescriptionNote(const std::string& fileName, std::size_t bytes)
{
    return "Description file " + fileName + " holds only " + std::to_string(bytes) + " of " +
           std::to_string(settingmodel::kDescriptionFileSize) +
           " bytes: the fields after them keep their earlier values";
}
} // namespace

HandshakeStep DeviceLinkSession::ConnectHandshake()
{
    if (ended_)
        return {};
    if (!link_.SetDeviceBaudrate(kFastRateCode)) {
        HandleProbeFailure(link_, probeFailures_, kStartBaudRate);
        return {true, kProbeIntervalMs};
    }
    // The processor now listens at its fast rate; the PC follows (the parity of the
    // crystal-variant counter picks 230400 or 250000).
    link_.SetDeviceBaudrate(kFastRateCode);
    link_.SyncLink();
    link_.SetFastBaudrate();
    link_.SyncLink();
    for (int i = 0; i < 3; ++i)
        link_.SetPcMode(1);
    link_.SyncLink();

    const int r = IdentifyDevice();
    // Cancel to the update question has already run the stop sequence.
    if (ended_)
        return {};
    if (r == kStateWaitForControl) {
        link_.SendControlRequest(1);
        return {true, kStateTwoIntervalMs};
    }
    if (r == kFirmwareCheckFailed) {
        SetPcModeOffThreeTimes();
        CloseSession();
        return {};
    }
    if (identity_.StateByte() != kStateReady)
        return {true, kProbeIntervalMs};
    HandOver();
    return {};
}

int DeviceLinkSession::IdentifyDevice()
{
    if (link_.IsOfflineMode()) {
        identity_.SetStateByte(kStateReady);
        return kStateReady;
    }
    if (link_.IsLinkBusy())
        return 0;
    std::array<uint8_t, kDeviceIdentitySize> answer{};
    const std::array<uint8_t, 1> request{uint8_t(LinkOpcode::Identify)};
    if (!link_.Exchange(request, kDeviceIdentitySize, kIdentifyPolls, PortAccess::Refusable, answer,
                        BusyFlag::DspWriteOrIdentification)) {
        identity_.ClearBankBases();
        return 0;
    }
    identity_.Store(answer);
    ApplyDeviceModelTable(identity_.DeviceName(), model_);
    if (hooks_.ModelIdentified)
        hooks_.ModelIdentified();
    if (!CheckFirmwareVersion(identity_.FirmwareId()))
        return kFirmwareCheckFailed;
    return identity_.StateByte();
}

bool DeviceLinkSession::CheckFirmwareVersion(std::string_view firmwareId)
{
    const settingmodel::DescriptionLookupOutcome outcome =
        settingmodel::LoadDescriptionForFirmware(description_, firmwareId, options_.workingDirectory);
    switch (outcome.result) {
    case settingmodel::DescriptionLoadResult::Loaded:
        model_.descriptionFileName = outcome.fileName;
        // A short file is taken as an overlay on the fields before it; the log says so,
        // as a short file is more often a broken copy than an intended one.
        if (outcome.shortFile)
            log_.LogNote(ShortDescriptionNote(outcome.fileName, outcome.bytesUsed));
        return true;
    case settingmodel::DescriptionLoadResult::FormatWrong:
    case settingmodel::DescriptionLoadResult::Unreadable:
        model_.descriptionFileName = outcome.fileName;
        Ui().MessageBox(kZelFormatWrongText, kInfoCaption, BoxButtons::Ok);
        return false;
    case settingmodel::DescriptionLoadResult::NotFound:
        break;
    }
    if (Ui().MessageBox(kUpdateQuestion, kInfoCaption, BoxButtons::OkCancel) != BoxAnswer::Ok) {
        CloseSession();
        return false;
    }
    link_.SetAttemptLimit(kDownloadAttemptLimit);
    if (hooks_.DownloadProgram)
        hooks_.DownloadProgram(0, model_.firmwareFileName);
    else
        DownloadProgram(0, model_.firmwareFileName);
    // A failed, refused or cancelled download leaves no program to start.
    if (SendsProgramStart(download_->LastRunEnd(), identity_.StateByte()))
        link_.SendControlRequest(1);
    return false;
}

void DeviceLinkSession::HandOver()
{
    auto run = [](const std::function<void()>& hook) {
        if (hook)
            hook();
    };
    run(hooks_.BuildMainPanel);
    run(hooks_.BuildAlignPanel);
    if (hooks_.SyncMainPanel) {
        hooks_.SyncMainPanel();
    } else if (WantStoredSetting()) {
        // Nothing reads the stored setting back yet: the panels start from the defaults.
        MarkStoredSettingUnusable();
    }
    if (description_.HasDeviceConfiguration())
        run(hooks_.BuildConfigPanel);
    run(hooks_.UpdateMainPanel);
    run(hooks_.ApplyLowPassType);
    run(hooks_.ApplyHighPassType);
    transfer_->SetLiveDspWrites(true);
    link_.SetAttemptLimit(kRunningAttemptLimit);
    run(hooks_.LayoutDeviceConfig);
    run(hooks_.ShowMainPanel);
    Ui().HideConnectWindow();
    Ui().ProcessPendingMessages();
    if (IsStoredSettingUnusable())
        run(hooks_.ResetSetting);
    link_.SetFailureQuestionArmed(1);
    saveReminder_ = true;
    handedOver_ = true;
}

} // namespace devicelink
