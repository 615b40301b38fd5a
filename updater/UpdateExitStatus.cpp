// How a run of the updater ended, as its exit status tells it.
#include "updater/UpdateSession.h"

namespace updater {

devicelink::ExitStatus UpdateSession::ExitStatus() const
{
    using devicelink::ExitStatus;
    if (flashingOutcome_)
        return devicelink::ExitStatusOfFlashing(*flashingOutcome_);
    if (deviceMissing_)
        return ExitStatus::NoDevice;
    if (notAllowed_)
        return ExitStatus::NotAllowed;
    switch (outcome_) {
    case UpdateOutcome::Programmed:
        return ExitStatus::Done;
    case UpdateOutcome::Cancelled:
        return ExitStatus::Cancelled;
    case UpdateOutcome::Missing:
    case UpdateOutcome::Unusable:
    case UpdateOutcome::WriteFailed:
        return ExitStatus::Failed;
    case UpdateOutcome::None:
        break;
    }
    // No update ran: none was asked for, or the processor never answered the handshake.
    return updateType_ == 0 ? ExitStatus::Done : ExitStatus::NoAnswer;
}

} // namespace updater
