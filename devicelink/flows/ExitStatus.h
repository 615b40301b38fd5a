#pragma once
// The exit statuses of the DSP tool and the updater, so that a script can tell how a
// run ended. Every run that did not program (or flash) what the user asked for ends
// with a status other than Done.
#include "devicelink/flows/FirmwareUpdate.h"
#include "devicelink/flows/ProgramStart.h"

namespace devicelink {

enum class ExitStatus : int {
    Done = 0,          // programmed or flashed as asked, or ended before anything was asked
    Failed = 1,        // a refused file, a missing file, a write the processor did not take,
                       // a bootloader that did not answer, or an error shown by the program
    NoDevice = 2,      // no USB interface opened ("Can't find DSP-Interface !")
    NotAllowed = 3,    // the processor reported that it must not be programmed (state byte 3)
    Cancelled = 4,     // the user cancelled the file dialog, the warning or a question
    NoAnswer = 5,      // the window was closed while the processor had not answered yet
};

// The status of a run that ended through the "Firmware Update" button.
ExitStatus ExitStatusOfFlashing(FirmwareUpdateOutcome outcome);
// The status of a DSP tool run that ended after the program download it offered
// (NotRun: no download was tried).
ExitStatus ExitStatusOfDownload(DownloadRunEnd end);

} // namespace devicelink
