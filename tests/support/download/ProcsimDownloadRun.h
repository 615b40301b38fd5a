#pragma once
// A program download of either program as it ships (tonedesk-autotest and
// vq-file-update-autotest through the scripts behind `make run` and `make
// run-updater`) against procsim on a pseudo-terminal, in real time, under a fault plan.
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

// The run in folder `run` (its memories, files and outputs), procsim starting from
// `before` with the plan and the further options given.
ProcsimDownloadRun RunDownloadOnProcsim(const DownloadScenario& scenario, const EepromImages& before,
                                        const std::vector<sim::FaultRule>& plan, const std::filesystem::path& run,
                                        const std::vector<std::string>& procsimOptions = {});

} // namespace testsupport
