#pragma once
// Store through procsim on a pseudo-terminal, in real time, with Tonedesk as it ships
// (tonedesk-autotest --autotest-store through the script behind `make run`): after
// the hand-over the setting is stored once, every "Communication Problems !"
// question answered No. For tests (it uses the folders the test build names).
#include "support/FileContents.h"
#include "support/ShellQuoted.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace testsupport {

struct ProcsimStoreRun {
    bool exited = false;
    int exitStatus = -1;
    std::string output;
};

// procsim keeps its memories in `run`/memories (a fresh processor when it does not exist yet).
inline ProcsimStoreRun RunStoreOnProcsim(const std::filesystem::path& run, const std::vector<std::string>& faults)
{
    std::string options;
    for (const std::string& fault : faults)
        options += " --fault " + ShellQuoted(fault);
    const std::string command = "TONEDESK_RUN_DIR=" + ShellQuoted(run.string()) +
                                " TONEDESK_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/tonedesk-autotest'"
                                " QT_QPA_PLATFORM=offscreen timeout 150 '" VELTRONA_SOURCE_DIR
                                "/scripts/start-tonedesk-with-procsim' '" VELTRONA_BINARY_DIR "' --memories " +
                                ShellQuoted((run / "memories").string()) + options + " -- --autotest-store >" +
                                ShellQuoted((run / "tonedesk.out").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ProcsimStoreRun result;
    result.exited = WIFEXITED(status);
    result.exitStatus = result.exited ? WEXITSTATUS(status) : -1;
    result.output = ReadFileText(run / "tonedesk.out");
    return result;
}

} // namespace testsupport
