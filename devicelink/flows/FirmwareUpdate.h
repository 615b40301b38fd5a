#pragma once
// The "Firmware Update" button (Button2) of the DSP tool's connect window and of
// the updater's window, up to the point where the window closes: open device 0,
// the warning, the link marked connected at 19200 baud, the file dialog and the
// flashing. The window closes afterwards in every case, and its stop sequence
// (which, the link being marked connected, switches PC mode off and sends the
// baud code) ends the program. The two windows differ only in what they do at
// the steps of FirmwareUpdateUi.
#include "devicelink/flows/ControllerFlashing.h"
#include "devicelink/core/DeviceLink.h"

#include <optional>
#include <string>
#include <string_view>

namespace devicelink {

inline constexpr std::string_view kFirmwareWarningText =
    "Firmware update can destroy your device. Would you like to continue ?";
inline constexpr std::string_view kFirmwareWarningCaption = " Firmware update !!! CAUTION Please !!! ";
inline constexpr std::string_view kHexFileFilter = "Tunedeck config (*.hex)|*.hex";

class FirmwareUpdateUi {
public:
    virtual ~FirmwareUpdateUi() = default;
    // The device is open: the progress bar shown (and, in the DSP tool, the save reminder off).
    virtual void PrepareFlashing() = 0;
    // The Yes/No warning; true for Yes.
    virtual bool AskToContinue(std::string_view text, std::string_view caption) = 0;
    // The link is marked connected (the DSP tool disables "Connect").
    virtual void LinkMarkedConnected() = 0;
    // The file dialog with this VCL filter, its first filter selected; nothing when cancelled.
    virtual std::optional<std::string> ChooseHexFile(std::string_view filter) = 0;
    // A file was chosen: "Firmware Update" is disabled.
    virtual void HexFileChosen() = 0;
    virtual void SetFlashProgress(int position) = 0;
    virtual void ShowFlashFailure(std::string_view text, std::string_view caption) = 0;
};

enum class FirmwareUpdateOutcome { NoDevice, Declined, Cancelled, Flashed, FileRefused, Failed };

FirmwareUpdateOutcome RunFirmwareUpdate(DeviceLink& link, ControllerFlashing& flashing, FirmwareUpdateUi& ui);

} // namespace devicelink
