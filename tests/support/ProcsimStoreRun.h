#pragma once
// Store through procsim on a pseudo-terminal, in real time, with Tonedesk as it
// ships (tonedesk-autotest --autotest-store through the script behind `make run`):
// after the hand-over the setting is stored once, every "Communication Problems !"
// question answered No; the program ends with status 0 only when the Store ended
// without an Error box.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProcsimStoreRun {
    bool exited = false; // ended by itself (not by a signal)
    int exitStatus = -1;
    std::string output; // the program's
};

// The run in folder `run` (procsim's memories in run/memories, out.tmp, the outputs),
// procsim with these fault rules (its text form) and further options.
ProcsimStoreRun RunStoreOnProcsim(const std::filesystem::path& run, const std::vector<std::string>& faults,
                                  const std::vector<std::string>& procsimOptions = {});

} // namespace testsupport
