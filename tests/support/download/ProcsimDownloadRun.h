#pragma once
// A program download of either program as it ships (tonedesk-autotest and
// vq-file-update-autotest through the scripts behind `make run` and `make
// run-updater`) against procsim on a pseudo-terminal, in real time, under a fault
// plan: what the program said, its exit status and what procsim's EEPROMs hold.
#include "support/download/DownloadRuns.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProcsimDownloadRun {
    int exitStatus = -1;
    std::string output;    // the program's
    std::string processor; // procsim's
    bool finished = false;
    bool failedBox = false;
    EepromImages memories;
};

// The run in the folder `run`, procsim's memories starting as `before`.
ProcsimDownloadRun RunDownloadOnProcsim(const DownloadScenario& scenario, const EepromImages& before,
                                        const std::vector<sim::FaultRule>& plan, const std::filesystem::path& run);

} // namespace testsupport
