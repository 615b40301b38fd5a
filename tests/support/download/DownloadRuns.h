#pragma once
// A program download of either program against the in-process simulated
// processor on a virtual clock, under a fault plan: the DSP tool's download (its
// link settings during the firmware check: five attempts per exchange, no
// failure question) and the updater's whole run (handshake, identification, the
// chosen file, stop). Each scenario starts from the memories an earlier
// download of other files left, and is judged against the same download without
// faults (DownloadInvariant.h).
#include "simulator/FaultPlan.h"
#include "support/download/DownloadFaultPlans.h"
#include "support/download/DownloadInvariant.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

enum class DownloadProgram { DspTool, Updater };

struct DownloadScenario {
    DownloadProgram program = DownloadProgram::DspTool;
    bool twoFiles = false;
    // The updater's file kind: 0 "Update VQ1 File", 1 "Update VQ2 File". The DSP tool downloads VQ1.
    int fileKind = 0;
    std::string Name() const;
    friend void PrintTo(const DownloadScenario& scenario, std::ostream* out) { *out << scenario.Name(); }
};

// The files of a download: the main file's name and what each file holds.
struct DownloadFiles {
    std::string mainName;      // "KV20.VQ1", "x.vq1", "x.vq2"
    std::string main;          // texts in the download text format
    std::string companion;     // empty in one-file mode
};
// This run's files (new) and those of the download before it (old).
DownloadFiles NewProgramFiles(const DownloadScenario& scenario);
DownloadFiles OldProgramFiles(const DownloadScenario& scenario);
// Writes the files into the folder (the companion under its name, last character + 2).
void WriteDownloadFiles(const DownloadFiles& files, const std::filesystem::path& folder);

// What a run showed and left.
struct DownloadRunResult {
    std::vector<std::string> boxes; // "caption: text"
    bool finished = false;          // " Programming finished. Closing software " shown
    bool failedBox = false;         // a "Programming failed" box shown
    int exitStatus = 0;             // the updater's; the DSP tool's download ends the program too (see Outcome)
    EepromImages memories;
    std::vector<DownloadRequest> requests; // EEPROM requests the processor received
    size_t request13 = 0;
    size_t violations = 0;
};

// The run in-process, from `before`, with the fault rules, files written into `folder`.
DownloadRunResult RunDownloadInProcess(const DownloadScenario& scenario, const EepromImages& before,
                                       const std::vector<sim::FaultRule>& faults,
                                       const std::filesystem::path& folder);

// The memories before the run (blank EEPROMs after a clean download of the old
// files), the memories and the requests of a clean run of the new files.
struct DownloadBaseline {
    EepromImages before;
    EepromImages clean;
    std::vector<DownloadRequest> requests;
};
// Made once per scenario (in-process, in a temporary folder) and kept.
const DownloadBaseline& BaselineOf(const DownloadScenario& scenario);

// Every scenario: both programs, one and two files (the updater with both file kinds).
std::vector<DownloadScenario> AllDownloadScenarios();

} // namespace testsupport
