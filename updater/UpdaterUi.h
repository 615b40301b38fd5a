#pragma once
// What the updater's session needs from its window: message boxes, the file
// dialog, the end of the program, and (for the transfer worker and the download)
// the transfer display.
#include "devicelink/core/TransferDisplay.h"

#include <optional>
#include <string>
#include <string_view>

namespace updater {

class UpdaterUi : public devicelink::TransferDisplay {
public:
    // No device opened: the update buttons go (and stay gone) before the message about
    // it is shown, so they do not stand behind it.
    virtual void WithdrawUpdateButtons() {}
    // A message box with an OK button (GUI thread).
    virtual void ShowOkBox(std::string_view text, std::string_view caption) = 0;
    // The file-open dialog with this VCL filter, its first filter selected: the
    // chosen path, or nothing when it was cancelled.
    virtual std::optional<std::string> ChooseProgramFile(std::string_view filter) = 0;
    // The message loop stops after the current message.
    virtual void EndProgram() = 0;
};

} // namespace updater
