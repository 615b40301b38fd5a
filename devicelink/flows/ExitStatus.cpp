/*
 * Maps the outcome of a flashing or a download to the exit status a script sees. Neither switch
 * has a default, so compilers can warn when an enumerator is added without a status; the return
 * behind it reports any other value as Failed.
 */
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

ExitStatus ExitStatusOfDownload(DownloadRunEnd end)
{
    switch (end) {
    // Without a download nothing was asked for that could fail, so this counts as Done.
    case DownloadRunEnd::NotRun:
    case DownloadRunEnd::Finished:
        return ExitStatus::Done;
    case DownloadRunEnd::Cancelled:
        return ExitStatus::Cancelled;
    case DownloadRunEnd::Failed:
    case DownloadRunEnd::Refused:
        return ExitStatus::Failed;
    }
    return ExitStatus::Failed;
}

} // namespace devicelink
