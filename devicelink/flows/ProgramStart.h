#pragma once
// Request 11 after a program download: a processor that has not started a
// program yet (state byte 0) is told to start the new one. Both programs follow
// the same rule: only a download that finished has left a program to start.
namespace devicelink {

enum class DownloadRunEnd {
    NotRun,    // no download was tried (offline, or nobody asked for one)
    Finished,  // every file written and the bank signed
    Failed,    // a file missing, or a write the processor did not take
    Refused,   // a file that cannot be a program file: nothing written
    Cancelled, // the user said No: nothing written
};

inline constexpr int kStateProgramNotStarted = 0;

// Whether request 11 follows a download that ended so, on a processor that
// reported this state byte at its identification.
constexpr bool SendsProgramStart(DownloadRunEnd end, int stateByte)
{
    return end == DownloadRunEnd::Finished && stateByte == kStateProgramNotStarted;
}

} // namespace devicelink
