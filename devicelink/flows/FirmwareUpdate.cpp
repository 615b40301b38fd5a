/*
 * Leads one firmware flash from opening the port to a single outcome: the user is warned, picks a
 * file, and the flashing object does the work while its progress goes to the window. Each step
 * that fails or is declined returns at once. Once the link is marked connected, no return path
 * here takes that back.
 */
#include "devicelink/flows/FirmwareUpdate.h"

namespace devicelink {

FirmwareUpdateOutcome RunFirmwareUpdate(DeviceLink& link, ControllerFlashing& flashing, FirmwareUpdateUi& ui)
{
    if (!link.Port().OpenDevice("DEV0"))
        return FirmwareUpdateOutcome::NoDevice;
    link.Port().SetActivePort(0);
    ui.PrepareFlashing();
    if (!ui.AskToContinue(kFirmwareWarningText, kFirmwareWarningCaption))
        return FirmwareUpdateOutcome::Declined;

    link.SetConnected(true);
    ui.LinkMarkedConnected();
    link.SetPortBaudRate(kFlashBaudRate);
    const std::optional<std::string> chosen = ui.ChooseHexFile(kHexFileFilter);
    if (!chosen)
        return FirmwareUpdateOutcome::Cancelled;
    ui.HexFileChosen();
    if (chosen->empty())
        return FirmwareUpdateOutcome::Cancelled;

    flashing.SetProgress([&ui](int position) { ui.SetFlashProgress(position); });
    const FlashResult result = flashing.FlashHexFile(*chosen);
    // The callback holds a reference to ui, and flashing belongs to the caller, so it is detached
    // before any result is handled.
    flashing.SetProgress(nullptr);
    switch (result.outcome) {
    case FlashOutcome::Flashed:
        return FirmwareUpdateOutcome::Flashed;
    case FlashOutcome::FileRefused:
        ui.ShowFlashFailure(result.message, kFlashErrorCaption);
        return FirmwareUpdateOutcome::FileRefused;
    case FlashOutcome::NotErased:
    case FlashOutcome::WaitsInBootloader:
    case FlashOutcome::MustFlashAgain:
        ui.ShowFlashFailure(result.message, kFlashErrorCaption);
        return FirmwareUpdateOutcome::Failed;
    }
    // Reached only by an outcome the switch does not name.
    return FirmwareUpdateOutcome::Failed;
}

} // namespace devicelink
