/*
 * Runs one update of the processor: opens the interface, probes until the link runs at the fast
 * rate and the device has identified itself, asks for a program file, downloads it and closes.
 * Open has to succeed before HandshakeStep, which is to be called again as long as it returns
 * ProbeAgain. How the run ended is kept in deviceMissing_, notAllowed_ and outcome_, which the
 * exit status is later read from. The transfer queue and the download share one link and one
 * display forwarder, so both work with or without a window.
 */
#include "updater/UpdateSession.h"

#include <fstream>
#include <functional>
#include <system_error>

namespace updater {

namespace {
constexpr devicelink::SessionProfile kProfile = devicelink::SessionProfile::Updater();
} // namespace

// Nobody to ask (no window attached): OK boxes vanish, the dialog is cancelled.
class UpdateSession::NullUi final : public devicelink::SilentTransferDisplay<UpdaterUi> {
public:
    void ShowOkBox(std::string_view, std::string_view) override {}
    std::optional<std::string> ChooseProgramFile(std::string_view) override { return std::nullopt; }
    void EndProgram() override {}
    // A task posted while no window is attached is dropped, not kept for a window that comes
    // later.
    void PostToGuiThread(std::function<void()>) override {}
};

// The worker's and the download's display: the session's window, or nobody.
UpdaterUi& UpdateSession::Ui()
{
    return ui_ ? *ui_ : *nullUi_;
}

namespace {
// Forwards to whatever UpdaterUi the session has at the time of the call, so that the
// queue and the download can be made before the window is attached.
class DisplayForwarder final : public devicelink::TransferDisplay {
public:
    explicit DisplayForwarder(std::function<UpdaterUi&()> ui) : ui_(std::move(ui)) {}
    // The progress calls do nothing here; only messages, questions and posted work reach the
    // window.
    void ShowTransferWindow() override {}
    void SetTransferBarMaximum(int) override {}
    void SetTransferBarPosition(int) override {}
    void RemoveBorderIcons() override {}
    void HideTransferWindow() override {}
    void ShowMessage(std::string_view text, std::string_view caption) override { ui_().ShowOkBox(text, caption); }
    void ShowSystemMessage(std::string_view text, std::string_view caption) override { ui_().ShowOkBox(text, caption); }
    bool AskYesNo(std::string_view text, std::string_view caption) override { return ui_().AskYesNo(text, caption); }
    void ProcessPendingMessages() override { ui_().ProcessPendingMessages(); }
    void PostToGuiThread(std::function<void()> task) override { ui_().PostToGuiThread(std::move(task)); }

private:
    std::function<UpdaterUi&()> ui_;
};
} // namespace

UpdateSession::UpdateSession(UpdateOptions options)
    : options_(std::move(options)),
      linkClock_(options_.linkClock ? *options_.linkClock : win::DefaultClock()),
      nullUi_(std::make_unique<NullUi>()),
      link_(linkClock_, kProfile.link),
      flashing_(link_, options_.flashing.bootloaderKey),
      requests_(link_, [this](int bank) { return identity_.BankBase(bank); })
{
    // Nobody is ever asked whether to give up.
    link_.SetAttemptLimit(kProfile.attemptLimit);
    link_.SetFailureQuestionArmed(0);
    // Made before the queue and the download, which are both handed a reference to it.
    display_ = std::make_unique<DisplayForwarder>([this]() -> UpdaterUi& { return Ui(); });
    win::Clock& workerClock = options_.workerClock ? *options_.workerClock : linkClock_;
    transfer_ = std::make_unique<devicelink::TransferQueue>(requests_, *display_, workerClock,
                                                           devicelink::TransferOptionsOf(kProfile));
    download_ = std::make_unique<devicelink::ProgramDownload>(link_, *display_, options_.workingDirectory);
}

UpdateSession::~UpdateSession()
{
    // The queue works with the link and the display, so its thread has to end before the members
    // are destroyed.
    transfer_->StopTransferThread();
}

void UpdateSession::CreateDspWriteLog()
{
    // The file exists after every run and stays empty: the updater sends no DSP writes.
    std::ofstream(options_.workingDirectory / "alltrans.txt", std::ios::binary | std::ios::trunc);
}

// On failure updateType_ stays as it was and the link is not started; deviceMissing_ alone records
// the reason.
bool UpdateSession::Open(int updateType)
{
    if (!link_.Port().OpenDevice("DEV0")) {
        deviceMissing_ = true;
        Ui().WithdrawUpdateButtons();
        Ui().ShowOkBox(kNoInterfaceText, "");
        return false;
    }
    devicelink::StartLink(link_, *transfer_);
    updateType_ = updateType;
    return true;
}

HandshakeResult UpdateSession::HandshakeStep()
{
    if (closed_)
        return HandshakeResult::Finished;
    if (!devicelink::RaiseToFastRate(link_, probeFailures_))
        return HandshakeResult::ProbeAgain;

    const int state = IdentifyDeviceForUpdate();
    // Without an identification the processor's state is unknown: nothing is
    // programmed blind, the handshake probes again.
    if (state < 0)
        return HandshakeResult::ProbeAgain;
    // A device in this state is left unprogrammed: the session closes before any file is asked
    // for.
    if (state == kStateDoNotProgram) {
        notAllowed_ = true;
        devicelink::SetPcModeOffThreeTimes(link_);
        CloseUpdateSession();
        return HandshakeResult::Finished;
    }
    // Update types count from 1, the download's kinds from 0: type 1 becomes 0 and gets the VQ1
    // filter. The return value is not needed, as the session is finished after a cancelled or
    // failed download too.
    DownloadProgramFromDialog(updateType_ - 1);
    FinishUpdateSession();
    return HandshakeResult::Finished;
}

int UpdateSession::IdentifyDeviceForUpdate()
{
    const std::optional<uint8_t> state = devicelink::RequestIdentification(link_, identity_);
    // A state byte is 0 to 255, so -1 cannot be mistaken for one.
    return state ? int(*state) : -1;
}

// Returns 1 once a file was chosen, even if its download then fails; the result itself is in
// outcome_. A closed dialog and an empty name both count as cancelled.
int UpdateSession::DownloadProgramFromDialog(int t)
{
    const std::optional<std::string> chosen = Ui().ChooseProgramFile(t == 0 ? kVq1Filter : kVq2Filter);
    if (!chosen || chosen->empty()) {
        outcome_ = UpdateOutcome::Cancelled;
        return 0;
    }
    DownloadChosenFile(t, *chosen);
    return 1;
}

void UpdateSession::DownloadChosenFile(int t, const std::string& fileName)
{
    using devicelink::DownloadRunEnd;
    devicelink::DownloadRunTexts texts;
    texts.failed = [](const std::string& name, const std::string&) {
        return std::string(kProgrammingFailedPrefix) + name + std::string(kProgrammingFailedSuffix);
    };
    // Request 11 carries the file kind, before the completion message.
    texts.beforeFinishedMessage = [this, t] {
        if (devicelink::SendsProgramStart(DownloadRunEnd::Finished, identity_.StateByte()))
            link_.SendControlRequest(ControlArgumentFor(t));
    };
    const devicelink::DownloadRunOutcome run = download_->RunDownload(t, fileName, bankCount_, texts);
    switch (run.end) {
    case DownloadRunEnd::Finished: outcome_ = UpdateOutcome::Programmed; break;
    case DownloadRunEnd::Cancelled: outcome_ = UpdateOutcome::Cancelled; break;
    case DownloadRunEnd::Refused: outcome_ = UpdateOutcome::Unusable; break;
    // The end alone does not tell these cases apart, so the file result decides: a failed write is
    // counted and reported as such, anything else becomes Missing.
    case DownloadRunEnd::Failed:
    case DownloadRunEnd::NotRun:
        if (run.result == devicelink::DownloadFileResult::WriteFailed) {
            // The bank stays without its signature: never reported as finished.
            ++failedDownloads_;
            outcome_ = UpdateOutcome::WriteFailed;
        } else {
            outcome_ = UpdateOutcome::Missing;
        }
        break;
    }
}

// May be called more than once: closed_ lets the link be stopped a single time and makes later
// handshake steps return Finished, while EndProgram goes to the window on each call.
void UpdateSession::CloseUpdateSession()
{
    if (!closed_) {
        closed_ = true;
        if (link_.IsConnected()) {
            devicelink::StopLink(link_, *transfer_, linkClock_);
            link_.SetConnected(false);
        }
    }
    Ui().EndProgram();
}

} // namespace updater
