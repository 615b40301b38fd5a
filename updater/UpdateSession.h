#pragma once
// The updater's device link and update flow: the link in the updater's profile
// (one attempt per exchange, EEPROM write waits not tripled, EEPROM reads only for
// the download's check, no logs, no failure question), an idle transfer worker on a
// ring of 1024 entries, the probing handshake, the identification, the download of
// one program file and its companion (the run both programs share, with the
// updater's own failure text), and the stop sequence. Everything runs on the GUI thread;
// the user is reached only through UpdaterUi. Each test makes a fresh one.
#include "devicelink/flows/ControllerFlashing.h"
#include "devicelink/flows/ExitStatus.h"
#include "devicelink/flows/FirmwareUpdate.h"
#include "devicelink/core/DeviceIdentity.h"
#include "devicelink/flows/FlashingSettings.h"
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkSequences.h"
#include "devicelink/core/LinkTransferRequests.h"
#include "devicelink/flows/ProgramDownload.h"
#include "devicelink/core/TransferQueue.h"
#include "platform/win/Clock.h"
#include "updater/UpdaterUi.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace updater {

inline constexpr std::string_view kNoInterfaceText = "Can't find DSP-Interface !";
inline constexpr std::string_view kVq1Filter = "DSP file (*.vq1)|*.vq1";
inline constexpr std::string_view kVq2Filter = "DSP file (*.vq2)|*.vq2";
inline constexpr std::string_view kProgrammingFailedPrefix = " Programming failed: the DSP did not take '";
inline constexpr std::string_view kProgrammingFailedSuffix = "'. The DSP program is not valid. Please start the update again ! ";
// The unusable-file box is the one the DSP tool's download shows.
using devicelink::kUnusableFileMiddle;
using devicelink::kUnusableFilePrefix;
using devicelink::kUnusableFileSuffix;
inline constexpr std::string_view kErrorCaption = "Error";
inline constexpr uint32_t kUpdaterRingSize = devicelink::SessionProfile::Updater().ringSize;
// The state byte of a processor that must not be programmed.
inline constexpr int kStateDoNotProgram = 3;
// Request 11's argument for each kind of program file.
inline constexpr uint8_t ControlArgumentFor(int fileKind) { return uint8_t(fileKind + 1); }

struct UpdateOptions {
    // Where "alltrans.txt" is created and relative program file names are found.
    std::filesystem::path workingDirectory = ".";
    win::Clock* linkClock = nullptr;   // nullptr: the system clock
    win::Clock* workerClock = nullptr; // nullptr: the link clock
    // The bootloader key and the gesture that reveals "Firmware Update".
    devicelink::FlashingSettings flashing = devicelink::FlashingSettingsFromEnvironment();
};

// What a tick of the handshake timer leads to.
enum class HandshakeResult {
    ProbeAgain, // switch Timer1 on again (interval devicelink::kProbeIntervalMs)
    Finished,   // the update ran (or was not allowed); the window is to close
};

// How the last download run ended (for the tests and the program's exit status).
enum class UpdateOutcome { None, Cancelled, Programmed, Missing, Unusable, WriteFailed };

class UpdateSession {
public:
    explicit UpdateSession(UpdateOptions options = {});
    ~UpdateSession();
    UpdateSession(const UpdateSession&) = delete;
    UpdateSession& operator=(const UpdateSession&) = delete;

    void SetUi(UpdaterUi* ui) { ui_ = ui; }

    // "alltrans.txt" created empty (nothing is ever written to it) and closed.
    void CreateDspWriteLog();
    // An update button: opens device 0 at 19200 and starts the worker. False when no
    // device opens ("Can't find DSP-Interface !" has been shown).
    bool Open(int updateType);
    // One tick of the handshake timer.
    HandshakeResult HandshakeStep();
    // The state byte, or -1 when the identification failed or was refused.
    int IdentifyDeviceForUpdate();
    // t: 0 for VQ1 files, 1 for VQ2 files. 0 when no file was chosen, else 1.
    int DownloadProgramFromDialog(int t);
    void FinishUpdateSession() { CloseUpdateSession(); }
    // The stop sequence; once only, also when never connected. Ends the program.
    void CloseUpdateSession();

    int UpdateType() const { return updateType_; }
    bool Closed() const { return closed_; }
    unsigned ProbeFailureCounter() const { return probeFailures_; }
    uint8_t BankCount() const { return bankCount_; }
    UpdateOutcome Outcome() const { return outcome_; }
    // The update ran and failed.
    bool Failed() const
    {
        return outcome_ == UpdateOutcome::WriteFailed || outcome_ == UpdateOutcome::Missing ||
               outcome_ == UpdateOutcome::Unusable;
    }
    // How the run ended, for the program's exit status.
    devicelink::ExitStatus ExitStatus() const;
    // The "Firmware Update" button ran the flashing, which ends the run.
    void NoteFlashing(devicelink::FirmwareUpdateOutcome outcome) { flashingOutcome_ = outcome; }
    // Program files whose download the processor did not take.
    int FailedDownloads() const { return failedDownloads_; }
    devicelink::DeviceLink& Link() { return link_; }
    const devicelink::DeviceIdentity& Identity() const { return identity_; }
    devicelink::TransferQueue& Transfer() { return *transfer_; }
    // The microcontroller flashing of the "Firmware Update" button, and its settings.
    devicelink::ControllerFlashing& Flashing() { return flashing_; }
    const devicelink::FlashingSettings& FlashingSetup() const { return options_.flashing; }

private:
    class NullUi;
    UpdaterUi& Ui();
    void DownloadChosenFile(int t, const std::string& fileName);

    UpdateOptions options_;
    win::Clock& linkClock_;
    UpdaterUi* ui_ = nullptr;
    std::unique_ptr<NullUi> nullUi_;
    devicelink::DeviceLink link_;
    devicelink::ControllerFlashing flashing_;
    devicelink::DeviceIdentity identity_;
    devicelink::LinkTransferRequests requests_;
    std::unique_ptr<devicelink::TransferDisplay> display_;
    std::unique_ptr<devicelink::TransferQueue> transfer_;
    std::unique_ptr<devicelink::ProgramDownload> download_;

    int updateType_ = 0;
    unsigned probeFailures_ = 0;
    uint8_t bankCount_ = 1;
    bool closed_ = false;
    int failedDownloads_ = 0;
    UpdateOutcome outcome_ = UpdateOutcome::None;
    bool deviceMissing_ = false;
    bool notAllowed_ = false;
    std::optional<devicelink::FirmwareUpdateOutcome> flashingOutcome_;
};

} // namespace updater
