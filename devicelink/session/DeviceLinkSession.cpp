#include "devicelink/session/DeviceLinkSession.h"

#include "settingmodel/DemoModels.h"

#include <iostream>

namespace devicelink {

namespace {
constexpr SessionProfile kProfile = SessionProfile::DspTool();
} // namespace

// The link asks the failure question from whichever thread's exchange failed;
// the connect window asks it on the GUI thread and carries out the Yes there.
class DeviceLinkSession::LinkUiBridge final : public LinkUi {
public:
    explicit LinkUiBridge(DeviceLinkSession& session) : session_(session) {}
    bool AskCloseApplication(std::string_view text, std::string_view caption) override
    {
        // A question the stop sequence disarmed while it waited for the GUI thread is stale,
        // and once the user is closing (the stop sequence's boxes are open) nobody is asked.
        const DeviceLink& link = session_.Link();
        const DeviceLinkSession& session = session_;
        return session_.Ui().AskOnGuiThread(text, caption, [&link, &session] {
            return link.FailureQuestionArmed() > 0 && !link.IsOfflineMode() && !session.stopping_;
        });
    }
    void ClearProgressCountdown() override
    {
        session_.Ui().RunOnGuiThread([this] { session_.Transfer().ClearProgressCountdown(); });
    }
    void StartStopTimer() override
    {
        session_.Ui().RunOnGuiThread([this] { session_.Ui().StartStopTimer(); });
    }

private:
    DeviceLinkSession& session_;
};

// The ring is made before the window is attached; it reaches the window through this.
class DeviceLinkSession::DisplayBridge final : public TransferDisplay {
public:
    explicit DisplayBridge(DeviceLinkSession& session) : session_(session) {}
    void ShowTransferWindow() override { session_.Ui().ShowTransferWindow(); }
    void SetTransferBarMaximum(int maximum) override { session_.Ui().SetTransferBarMaximum(maximum); }
    void SetTransferBarPosition(int position) override { session_.Ui().SetTransferBarPosition(position); }
    void RemoveBorderIcons() override { session_.Ui().RemoveBorderIcons(); }
    void HideTransferWindow() override { session_.Ui().HideTransferWindow(); }
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        session_.Ui().ShowMessage(text, caption);
    }
    void ShowSystemMessage(std::string_view text, std::string_view caption) override
    {
        session_.Ui().ShowSystemMessage(text, caption);
    }
    bool AskYesNo(std::string_view text, std::string_view caption) override
    {
        return session_.Ui().AskYesNo(text, caption);
    }
    void ProcessPendingMessages() override { session_.Ui().ProcessPendingMessages(); }
    void PostToGuiThread(std::function<void()> task) override { session_.Ui().PostToGuiThread(std::move(task)); }

private:
    DeviceLinkSession& session_;
};

DeviceLinkSession::DeviceLinkSession(PanelHandOver& handOver, SessionOptions options)
    : handOver_(handOver),
      options_(std::move(options)),
      linkClock_(options_.linkClock ? *options_.linkClock : win::DefaultClock()),
      workerClock_(options_.workerClock ? *options_.workerClock : linkClock_),
      linkUi_(std::make_unique<LinkUiBridge>(*this)),
      display_(std::make_unique<DisplayBridge>(*this)),
      log_(options_.timeOfDay),
      link_(linkClock_, kProfile.link),
      flashing_(link_, options_.flashing.bootloaderKey),
      requests_(link_, [this](int bank) { return identity_.BankBase(bank); })
{
    link_.SetUi(linkUi_.get());
    link_.SetLog(&log_);
    link_.SetAttemptLimit(kProfile.attemptLimit);
    transfer_ = std::make_unique<TransferQueue>(requests_, *display_, workerClock_, TransferOptionsOf(kProfile));
    storedSetting_ = std::make_unique<StoredSettingImage>(link_, *transfer_, *display_, options_.workingDirectory);
    storedSetting_->SetTickedSource([this] { return hooks_.ReadDspSettingTicked ? hooks_.ReadDspSettingTicked() : true; });
    sdExport_ = std::make_unique<SdCardExport>(link_, *display_, *storedSetting_);
    download_ = std::make_unique<ProgramDownload>(link_, *display_, options_.workingDirectory);
}

DeviceLinkSession::~DeviceLinkSession()
{
    // The worker goes first: it uses the link, the logs and the identity.
    transfer_.reset();
}

void DeviceLinkSession::OpenDspWriteLog()
{
    log_.OpenDspWriteLog(options_.workingDirectory / "alltrans.txt");
}

void DeviceLinkSession::ReportSlowAdapter()
{
    // Every exchange waits out the adapter's latency timer: 16 ms instead of 1
    // makes a whole setting several seconds slower.
    const std::string advice = link_.Port().SlowLatencyAdvice(0);
    if (advice.empty())
        return;
    log_.LogNote(advice);
    std::cerr << advice << std::endl;
}

ConnectOutcome DeviceLinkSession::Connect()
{
    if (connectPressed_ || ended_)
        return ConnectOutcome::AlreadyPressed;
    connectPressed_ = true;

    log_.OpenDebugLog(options_.workingDirectory / "Debug.txt");
    const bool deviceOpen = link_.Port().OpenDevice("DEV0");
    if (deviceOpen)
        ReportSlowAdapter();
    if (!deviceOpen) {
        if (Ui().MessageBox(kNoDeviceDemoQuestion, "", BoxButtons::YesNo) != BoxAnswer::Yes) {
            CloseSession();
            return ConnectOutcome::ProgramEnded;
        }
        link_.SetOffline(true);
        const std::optional<int> choice = Ui().ChooseDemoModel();
        if (!choice || ended_)
            return ConnectOutcome::ProgramEnded;
        model_.rangeLimit = 499;
        if (*choice >= 0 && *choice < int(settingmodel::kDemoModels.size())) {
            const settingmodel::DemoModel& demo = settingmodel::kDemoModels[size_t(*choice)];
            CheckFirmwareVersion(demo.firmwareId);
            // Cancel to the update question has ended the program.
            if (ended_)
                return ConnectOutcome::ProgramEnded;
            model_.rangeLimit = demo.rangeLimit;
            model_.firmwareFileName = std::string(demo.firmwareFileName);
        }
        if (hooks_.ModelIdentified)
            hooks_.ModelIdentified();
    }

    StartLink(link_, *transfer_);
    log_.MarkConnectTime();
    return ConnectOutcome::Connected;
}

int DeviceLinkSession::DownloadProgram(int n, const std::string& fileName)
{
    return download_->DownloadProgram(n, fileName, model_.bankCount);
}

char DeviceLinkSession::GetModelLetter() const
{
    return model_.descriptionFileName.empty() ? '\0' : model_.descriptionFileName.front();
}

bool DeviceLinkSession::CloseByUser()
{
    // The stop sequence that runs already (its boxes and its wait handle window
    // messages) does the ending, or the user has just cancelled it.
    if (stopping_)
        return false;
    if (Ui().BoxOpen()) {
        // The close came through a box's loop (the kit's timed click, the stop timer, the
        // window manager): the worker may be waiting for that box's answer, and the stop
        // sequence waits for the worker. It comes once the box has closed.
        if (!closeWaiting_) {
            closeWaiting_ = true;
            Ui().RunWhenNoBoxIsOpen([this] {
                closeWaiting_ = false;
                CloseByUser();
            });
        }
        return false;
    }
    return CloseSession();
}

bool DeviceLinkSession::CloseSession()
{
    // A close that comes while the stop sequence runs (its boxes and its wait for the
    // ring handle window messages) leaves the ending to that stop sequence.
    if (stopping_)
        return false;
    stopping_ = true;
    const bool ended = RunStopSequence();
    stopping_ = false;
    return ended;
}

bool DeviceLinkSession::RunStopSequence()
{
    if (transfer_->IsTransferBusy())
        return false;
    if (!sessionClosed_) {
        if (link_.IsConnected()) {
            if (saveReminder_) {
                const BoxAnswer answer = Ui().MessageBox(kSaveQuestion, kSaveQuestionCaption, BoxButtons::YesNoCancel);
                if (answer == BoxAnswer::Cancel)
                    return false;
                // A cancelled or failed save keeps the program running: the setting is not lost.
                if (answer == BoxAnswer::Yes && hooks_.SaveSettingAs && !hooks_.SaveSettingAs())
                    return false;
            }
            // The worker ends before the last requests: nothing it has not sent by now
            // can reach the closed device or the closed logs.
            StopLink(link_, *transfer_, linkClock_);
        }
        log_.Close();
        sessionClosed_ = true;
    }
    ended_ = true;
    Ui().EndProgram();
    return true;
}

} // namespace devicelink
