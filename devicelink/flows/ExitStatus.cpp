#include "devicelink/flows/ExitStatus.h"

namespace devicelink {

ExitStatus ExitStatusOfFlashing(FirmwareUpdateOutcome outcome)
{
    switch (outcome) {
    case FirmwareUpdateOutcome::Flashed:
        return ExitStatus::Done;
    case FirmwareUpdateOutcome::NoDevice:
        return ExitStatus::NoDevice;
    case FirmwareUpdateOutcome::Declined:
    case FirmwareUpdateOutcome::Cancelled:
        return ExitStatus::Cancelled;
    case FirmwareUpdateOutcome::FileRefused:
    case FirmwareUpdateOutcome::Failed:
        return ExitStatus::Failed;
    }
    return ExitStatus::Failed;
}

} // namespace devicelink
