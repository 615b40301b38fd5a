#pragma once
// The DSP tool's device link as one program-wide object: the link and its port,
// the protocol logs, the transfer ring with its worker, the processor's identity,
// the model-dependent values and the device description of the setting model.
// It runs "Connect", the connect handshake with its identification and firmware
// check, and the stop sequence; the hand-over to the panels is the program's
// (PanelHandOver), with the session's own steps in between. Everything here runs
// on the GUI thread unless it says otherwise; the user is reached only through
// ConnectUi (the connect window). The panels see only the narrow views it
// provides (ProcessorValues, MainPanelLink, ConfigPanelLink). Each test makes a fresh one.
#include "devicelink/session/ConfigPanelLink.h"
#include "devicelink/session/ConnectUi.h"
#include "devicelink/flows/ControllerFlashing.h"
#include "devicelink/core/DeviceIdentity.h"
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/DeviceModelTable.h"
#include "devicelink/flows/ExitStatus.h"
#include "devicelink/flows/FlashingSettings.h"
#include "devicelink/core/LinkSequences.h"
#include "devicelink/core/LinkTransferRequests.h"
#include "devicelink/session/MainPanelLink.h"
#include "devicelink/session/PanelHandOver.h"
#include "devicelink/flows/ProgramDownload.h"
#include "devicelink/core/ProtocolLog.h"
#include "devicelink/flows/SdCardExport.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "devicelink/core/TransferQueue.h"
#include "platform/win/Clock.h"
#include "settingmodel/DeviceDescription.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devicelink {

inline constexpr std::string_view kNoDeviceDemoQuestion = "Can't find DSP-Interface ! Start Demomode ?";
inline constexpr std::string_view kSaveQuestion = "Would you like to save your setting ?";
inline constexpr std::string_view kSaveQuestionCaption = "Reminder";
inline constexpr std::string_view kZelFormatWrongText = " ZEL file format wrong !";
inline constexpr std::string_view kUpdateQuestion =
    "The operating software of the DSP is not up-to-date. It is not compatible with this PC-Tool version.\n\r\n\r"
    "If you want to start the Update-Process press 'OK'\n\r\n\r"
    "IMPORTANT: All stored data will be deleted and the factory settings will be restored.";
inline constexpr std::string_view kInfoCaption = "Info";

// The attempts per exchange after the hand-over, and while a program is downloaded.
inline constexpr int kRunningAttemptLimit = 20;
inline constexpr int kDownloadAttemptLimit = 5;

// The parts of the identification and of the stop sequence that other subsystems
// provide (the setting model, the setting file, the program download, the connect
// window's tick box). The DSP tool wires every one (its test checks UnwiredHooks); a
// session on its own leaves them empty, and an empty hook does nothing: see each one
// for what its absence means.
struct SessionHooks {
    // The model-dependent values (firmware file name, range limit, ...) are known: set
    // by the identification's model table, or by the demo choice.
    std::function<void()> ModelIdentified;
    // "Yes" to the save question: false when the user cancelled or the save failed,
    // and the program then keeps running. Empty: nothing to save, the stop goes on.
    std::function<bool()> SaveSettingAs;
    // Downloads a program file into the processor (program offset, file name).
    // Empty: the session's own DownloadProgram.
    std::function<void(int, const std::string&)> DownloadProgram;
    // Whether "Read DSP Setting" is ticked. Empty: ticked.
    std::function<bool()> ReadDspSettingTicked;

    // The hooks left empty, by name. The program wires every one; its test checks that
    // this list is empty, so that a forgotten hook fails there instead of doing nothing.
    std::vector<std::string_view> UnwiredHooks() const
    {
        std::vector<std::string_view> unwired;
        auto note = [&unwired](const auto& hook, std::string_view name) {
            if (!hook)
                unwired.push_back(name);
        };
        note(ModelIdentified, "ModelIdentified");
        note(SaveSettingAs, "SaveSettingAs");
        note(DownloadProgram, "DownloadProgram");
        note(ReadDspSettingTicked, "ReadDspSettingTicked");
        return unwired;
    }
};

struct SessionOptions {
    // Where the logs are written and the description files are looked up.
    std::filesystem::path workingDirectory = ".";
    // The clock of the link's polls and pauses and of the stop sequence's drain wait.
    win::Clock* linkClock = nullptr; // nullptr: the system clock
    // The clock of the transfer worker's own pauses (tests keep it on real time
    // while the link runs on a virtual clock). nullptr: the link clock.
    win::Clock* workerClock = nullptr;
    TimeOfDaySource timeOfDay = SystemMillisecondsSinceMidnightUtc;
    // The bootloader key and the gesture that reveals "Firmware Update".
    FlashingSettings flashing = FlashingSettingsFromEnvironment();
};

// What a press of "Connect" came to.
enum class ConnectOutcome {
    Connected,      // the handshake timer is to be armed
    ProgramEnded,   // No to the demo question, or the program was told to end
    AlreadyPressed, // "Connect" works once
};

// What the handshake timer does after a tick.
struct HandshakeStep {
    bool again = false;       // switch Timer1 on again
    unsigned intervalMs = 0;  // with this interval
};

class DeviceLinkSession final : public MainPanelLink, public ConfigPanelLink {
public:
    // The hand-over is kept by reference and first called when the processor reports ready.
    explicit DeviceLinkSession(PanelHandOver& handOver, SessionOptions options = {});
    ~DeviceLinkSession();
    DeviceLinkSession(const DeviceLinkSession&) = delete;
    DeviceLinkSession& operator=(const DeviceLinkSession&) = delete;

    // The connect window, before anything else is called.
    void SetUi(ConnectUi* ui) { ui_ = ui; }
    void SetHooks(SessionHooks hooks) { hooks_ = std::move(hooks); }
    SessionHooks& Hooks() { return hooks_; }

    // The connect window's creation: "alltrans.txt" is created.
    void OpenDspWriteLog();
    // "Connect" after the window has switched the firmware-update gesture off.
    ConnectOutcome Connect();
    // One tick of the connect handshake (Timer1).
    HandshakeStep ConnectHandshake();
    // 0: failed or refused; 3: the firmware check failed; otherwise the state byte (offline: 1).
    // Stores the identity and the model's values, and runs CheckFirmwareVersion.
    int IdentifyDevice();
    // True when the firmware id's description file was found and loaded. Not a
    // plain check: it loads the description into the model, shows " ZEL file
    // format wrong !" for an unusable file, and for a missing one asks the update
    // question, whose Cancel runs the stop sequence and whose OK downloads the
    // program into the processor.
    bool CheckFirmwareVersion(std::string_view firmwareId);
    // The stop sequence. True when the program ends; false when it keeps running
    // (a long transfer is shown, or the user cancelled the save question).
    bool CloseSession();
    // A close by the user (a window's close, the stop timer): the stop sequence, or,
    // when it comes while a box or dialog is open, the stop sequence once that has
    // closed (false until then).
    bool CloseByUser();

    // The session's own steps of the hand-over, which the PanelHandOver calls in its order.
    // Every setting change from now on goes to the processor at once, with the running
    // number of attempts per exchange.
    void SwitchToLiveWrites();
    // The connect window goes, and the pending window messages run (the panels shown
    // in front are painted before a long transfer starts).
    void HideConnectWindow();
    // The link's failure question is armed, the save reminder is on, and the session
    // counts as handed over.
    void CompleteHandOver();

    // The stored setting image with its two flags (see StoredSettingImage).
    // WantStoredSetting reads the "Read DSP Setting" tick box (the hook) and,
    // when it is not ticked on a live link, marks the stored setting unusable:
    // ask it once per hand-over.
    StoredSettingImage& StoredSetting() override { return *storedSetting_; }
    bool WantStoredSetting() override { return storedSetting_->WantStoredSetting(); }
    bool IsStoredSettingUnusable() const { return storedSetting_->IsStoredSettingUnusable(); }
    void MarkStoredSettingUnusable() { storedSetting_->MarkStoredSettingUnusable(); }
    bool IsStoredSettingLoaded() const override { return storedSetting_->IsStoredSettingLoaded(); }
    void ClearStoredSettingLoaded() { storedSetting_->ClearStoredSettingLoaded(); }

    // The SD-card export of the main panel's command: bank 0 into the file and,
    // on a model with two banks, bank 1 into the second file (last character
    // raised by two), the stored setting read back after each.
    SdCardExport& SdExport() override { return *sdExport_; }
    // The program download of the firmware check (program offset, file name); the
    // bank count becomes 2 when a companion file exists. 0 when offline.
    int DownloadProgram(int n, const std::string& fileName);
    ProgramDownload& Download() { return *download_; }
    // The microcontroller flashing of the "Firmware Update" button, and its settings.
    ControllerFlashing& Flashing() { return flashing_; }
    const FlashingSettings& FlashingSetup() const { return options_.flashing; }

    // Model-dependent values.
    int GetDeviceRangeLimit() const override { return model_.rangeLimit; }
    int GetLevelOffset() const override { return model_.levelOffset; }
    uint8_t GetDspBankCount() const override { return model_.bankCount; }
    void SetDspBankCount(uint8_t count) { model_.bankCount = count; }
    std::string GetFirmwareFileName() const override { return model_.firmwareFileName; }
    // The first character of the description file name; 0 while no description was found.
    char GetModelLetter() const;
    std::string GetDeviceName() const override { return identity_.DeviceName(); }
    std::string GetDeviceNameTail() const override { return identity_.DeviceNameTail(); }

    // State.
    bool HandedOver() const { return handedOver_; }
    bool Ended() const { return ended_; }
    bool SaveReminder() const { return saveReminder_; }
    // The flashing command switches the reminder off again.
    void SetSaveReminder(bool on) { saveReminder_ = on; }
    unsigned ProbeFailureCounter() const { return probeFailures_; }
    // The "Firmware Update" button ran the flashing, which ends the program.
    void NoteFlashing(FirmwareUpdateOutcome outcome) { flashingOutcome_ = outcome; }
    // The program's exit status: a failed or cancelled flashing, or a program download
    // that did not finish, says so.
    ExitStatus ExitStatusOfRun() const
    {
        return flashingOutcome_ ? ExitStatusOfFlashing(*flashingOutcome_) : ExitStatusOfDownload(download_->LastRunEnd());
    }

    DeviceLink& Link() { return link_; }
    TransferQueue& Transfer() override { return *transfer_; }
    ProtocolLog& Log() { return log_; }
    const DeviceIdentity& Identity() const { return identity_; }
    settingmodel::DeviceDescription& Description() override { return description_; }
    const ModelValues& Model() const { return model_; }

private:
    // Tells "Debug.txt" and standard error when the adapter's latency timer is not 1 ms.
    void ReportSlowAdapter();
    // CloseSession's steps.
    bool RunStopSequence();
    class LinkUiBridge;
    class DisplayBridge;

    ConnectUi& Ui() { return ui_ ? *ui_ : nullUi_; }

    PanelHandOver& handOver_;
    SessionOptions options_;
    win::Clock& linkClock_;
    win::Clock& workerClock_;
    ConnectUi* ui_ = nullptr;
    NullConnectUi nullUi_;
    SessionHooks hooks_;
    std::unique_ptr<LinkUiBridge> linkUi_;
    std::unique_ptr<DisplayBridge> display_;
    ProtocolLog log_;
    DeviceLink link_;
    ControllerFlashing flashing_;
    DeviceIdentity identity_;
    LinkTransferRequests requests_;
    std::unique_ptr<TransferQueue> transfer_;
    std::unique_ptr<StoredSettingImage> storedSetting_;
    std::unique_ptr<SdCardExport> sdExport_;
    std::unique_ptr<ProgramDownload> download_;
    ModelValues model_;
    settingmodel::DeviceDescription description_;

    bool connectPressed_ = false;
    bool handedOver_ = false;
    bool saveReminder_ = false;
    bool sessionClosed_ = false; // the stop sequence has talked to the processor and closed the logs
    bool stopping_ = false;      // the stop sequence runs (its boxes, its wait for the ring)
    bool closeWaiting_ = false;  // a close by the user waits for the open boxes to close
    bool ended_ = false;
    unsigned probeFailures_ = 0;
    std::optional<FirmwareUpdateOutcome> flashingOutcome_;
};

} // namespace devicelink
