// The connect handshake run by the connect window's Timer1: the baud-rate probe,
// PC mode, the identification with the model table and the firmware check, and
// the hand-over to the program's panels once the processor reports ready, and the
// session's own steps of that hand-over.
#include "devicelink/session/DeviceLinkSession.h"

#include "settingmodel/DescriptionLookup.h"

#include <string>

namespace devicelink {

namespace {
constexpr unsigned kStateTwoIntervalMs = 3000;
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
    // Also while the stop sequence runs: the link is being closed.
    if (ended_ || stopping_)
        return {};
    if (!RaiseToFastRate(link_, probeFailures_))
        return {true, kProbeIntervalMs};

    const int r = IdentifyDevice();
    // Cancel to the update question has already run the stop sequence.
    if (ended_)
        return {};
    if (r == kStateWaitForControl) {
        link_.SendControlRequest(1);
        return {true, kStateTwoIntervalMs};
    }
    if (r == kFirmwareCheckFailed) {
        SetPcModeOffThreeTimes(link_);
        CloseSession();
        return {};
    }
    if (identity_.StateByte() != kStateReady)
        return {true, kProbeIntervalMs};
    handOver_.HandOver(*this);
    return {};
}

int DeviceLinkSession::IdentifyDevice()
{
    if (link_.IsOfflineMode())
        return *RequestIdentification(link_, identity_);
    if (!RequestIdentification(link_, identity_))
        return 0;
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

void DeviceLinkSession::SwitchToLiveWrites()
{
    transfer_->SetLiveDspWrites(true);
    link_.SetAttemptLimit(kRunningAttemptLimit);
}

void DeviceLinkSession::HideConnectWindow()
{
    Ui().HideConnectWindow();
    Ui().ProcessPendingMessages();
}

void DeviceLinkSession::CompleteHandOver()
{
    link_.SetFailureQuestionArmed(1);
    saveReminder_ = true;
    handedOver_ = true;
}

} // namespace devicelink
