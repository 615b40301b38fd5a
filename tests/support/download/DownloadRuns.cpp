/*
 * Runs a whole download by either program inside this process against a simulated processor, and
 * gathers what the user was shown and what the memories hold afterwards. RunDownloadInProcess
 * prepares the clock, the processor, its memories and the faults, then hands over to one runner
 * per program; both record their message boxes in one RecordingBoxes, from which the outcome is
 * read. The folder must hold the scenario's files by then, so WriteDownloadFiles comes first.
 * BaselineOf chains two such runs, the old files and then the new ones, and keeps the result for
 * later callers.
 */
#include "support/download/DownloadRuns.h"

#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/TransferDisplay.h"
#include "devicelink/flows/ExitStatus.h"
#include "devicelink/flows/ProgramDownload.h"
#include "devicelink/session/DeviceLinkSession.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/ProgramFileText.h"
#include "support/TemporaryFolder.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"
#include "updater/UpdateSession.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace testsupport {

namespace {

// Compared as a whole with the recorded box, so the spaces at both ends count.
constexpr std::string_view kFinished = " Programming finished. Closing software ";

// A program file of these blocks after a directive line, in the file format's own notation.
std::string ProgramFileOf(const std::vector<std::vector<uint8_t>>& blocks, const char* version)
{
    std::string text = "$E+ $V";
    text += version;
    text += "\r\n";
    for (const std::vector<uint8_t>& block : blocks)
        text += ProgramText(block);
    return text;
}

// Repeatable contents that depend on the seed. The i >> 3 term keeps the pattern from repeating
// after 256 bytes: bytes 0 and 256 of one block differ by 32. For example seed 3 at i = 10 gives
// 87 + 70 + 1 = 158.
std::vector<uint8_t> Bytes(size_t n, unsigned seed)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed * 29 + i * 7 + (i >> 3));
    return bytes;
}

std::string MainName(const DownloadScenario& scenario)
{
    if (scenario.program == DownloadProgram::DspTool)
        return "KV20.VQ1";
    return scenario.fileKind == 0 ? "x.vq1" : "x.vq2";
}

// The blocks take the seeds `seed`, `seed` + 1 and, for the companion, `seed` + 2, so two calls
// need seeds at least 3 apart to share none. The companion's length follows from `first`: 300
// gives 161 bytes, 170 gives 96.
DownloadFiles FilesOf(const DownloadScenario& scenario, unsigned seed, size_t first, const char* version)
{
    DownloadFiles files;
    files.mainName = MainName(scenario);
    files.main = ProgramFileOf({Bytes(first, seed), Bytes(40, seed + 1)}, version);
    if (scenario.twoFiles)
        files.companion = ProgramFileOf({Bytes(first / 2 + 11, seed + 2)}, version);
    return files;
}

// What a program shows the user, recorded.
class RecordingBoxes {
public:
    void Box(std::string_view text, std::string_view caption)
    {
        // RunDownloadInProcess looks for its texts in this "caption: text" form, so the two must
        // change together.
        boxes.push_back(std::string(caption) + ": " + std::string(text));
    }
    std::vector<std::string> boxes;
};

class DspToolDisplay final : public devicelink::SilentTransferDisplay<> {
public:
    explicit DspToolDisplay(RecordingBoxes& boxes) : boxes_(boxes) {}
    void ShowMessage(std::string_view text, std::string_view caption) override { boxes_.Box(text, caption); }
    // Posted work is dropped, not run, so nothing a download only posts has an effect here.
    void PostToGuiThread(std::function<void()>) override {}

private:
    RecordingBoxes& boxes_;
};

class UpdaterWindowStandIn final : public devicelink::SilentTransferDisplay<updater::UpdaterUi> {
public:
    UpdaterWindowStandIn(RecordingBoxes& boxes, std::string chosen) : boxes_(boxes), chosen_(std::move(chosen)) {}
    void ShowOkBox(std::string_view text, std::string_view caption) override { boxes_.Box(text, caption); }
    void ShowMessage(std::string_view text, std::string_view caption) override { boxes_.Box(text, caption); }
    // Answers with the same path however often it is asked.
    std::optional<std::string> ChooseProgramFile(std::string_view) override { return chosen_; }
    void EndProgram() override { ended = true; }
    void PostToGuiThread(std::function<void()>) override {}
    bool ended = false;

private:
    RecordingBoxes& boxes_;
    std::string chosen_;
};

void RunDspTool(const DownloadScenario& scenario, win::VirtualClock& clock, const std::filesystem::path& folder,
                RecordingBoxes& boxes, DownloadRunResult& result)
{
    devicelink::DeviceLink link{clock};
    // Without a link the result stays as it came in: no box is recorded and exitStatus keeps its
    // 0.
    if (!OpenLinkOnDeviceZero(link))
        return;
    link.SetFastBaudrate();
    for (int i = 0; i < 3; ++i)
        link.SetPcMode(1);
    // The firmware check's settings: five attempts per exchange, nobody asked yet.
    link.SetAttemptLimit(devicelink::kDownloadAttemptLimit);
    DspToolDisplay display{boxes};
    devicelink::ProgramDownload download{link, display, folder};
    uint8_t bankCount = 1;
    download.DownloadProgram(0, MainName(scenario), bankCount);
    // The status the DSP tool ends with after the download it offered.
    result.exitStatus = int(devicelink::ExitStatusOfDownload(download.LastRunEnd()));
    link.ClosePort();
}

void RunUpdater(const DownloadScenario& scenario, win::VirtualClock& clock, const std::filesystem::path& folder,
                RecordingBoxes& boxes, DownloadRunResult& result)
{
    // The link runs on the virtual clock it shares with the simulated processor, the worker on
    // real time. Both clocks are handed over by address, so this one is declared before the
    // session in order to outlive it.
    win::SystemClock workerClock;
    updater::UpdateOptions options;
    options.workingDirectory = folder;
    options.linkClock = &clock;
    options.workerClock = &workerClock;
    updater::UpdateSession session{options};
    UpdaterWindowStandIn window{boxes, (folder / MainName(scenario)).string()};
    session.SetUi(&window);
    // File kinds 0 and 1 are passed as 1 and 2.
    if (!session.Open(scenario.fileKind + 1))
        return;
    // Goes on only while the session asks for another probe, at most 100 times; the pause between
    // probes is spent on the virtual clock.
    for (int tick = 0; tick < 100 && session.HandshakeStep() == updater::HandshakeResult::ProbeAgain; ++tick)
        clock.Sleep(devicelink::kProbeIntervalMs);
    // As main() ends the program.
    result.exitStatus = int(session.ExitStatus());
}

} // namespace

// Also the key under which BaselineOf keeps its results, so scenarios that differ in their files
// need different names. The DSP tool's name leaves out fileKind, as MainName ignores it for that
// program.
std::string DownloadScenario::Name() const
{
    std::string name = program == DownloadProgram::DspTool ? "DspTool" : "Updater";
    if (program == DownloadProgram::Updater)
        name += fileKind == 0 ? "Vq1" : "Vq2";
    return name + (twoFiles ? "TwoFiles" : "OneFile");
}

DownloadFiles NewProgramFiles(const DownloadScenario& scenario)
{
    return FilesOf(scenario, 3, 300, "21");
}

DownloadFiles OldProgramFiles(const DownloadScenario& scenario)
{
    return FilesOf(scenario, 100, 170, "10");
}

void WriteDownloadFiles(const DownloadFiles& files, const std::filesystem::path& folder)
{
    std::ofstream(folder / files.mainName, std::ios::binary | std::ios::trunc) << files.main;
    std::string companionName = files.mainName;
    // Only the last character moves: "x.vq1" gives "x.vq3", "x.vq2" gives "x.vq4" and "KV20.VQ1"
    // gives "KV20.VQ3".
    companionName.back() = char(companionName.back() + 2);
    std::error_code error;
    // Removed even when no companion is written, so that a one-file run does not find one left by
    // an earlier scenario in the same folder. The error code is ignored because the file is often
    // not there.
    std::filesystem::remove(folder / companionName, error);
    if (!files.companion.empty())
        std::ofstream(folder / companionName, std::ios::binary | std::ios::trunc) << files.companion;
}

DownloadRunResult RunDownloadInProcess(const DownloadScenario& scenario, const EepromImages& before,
                                       const std::vector<sim::FaultRule>& faults, const std::filesystem::path& folder)
{
    DownloadRunResult result;
    win::VirtualClock clock;
    const bool updater = scenario.program == DownloadProgram::Updater;
    sim::InProcessBackend backend{clock, updater ? ProcessorAt19200() : ProcessorAtFastRate()};
    if (updater)
        backend.Model().SetState(0);
    // Memories and fault rules are in place before a runner starts, so they apply from its first
    // exchange on.
    before.Into(backend.Model().Memories());
    for (const sim::FaultRule& rule : faults)
        backend.Model().Faults().Add(rule);
    // Stays installed until this function returns, which covers the runner's whole use of the
    // port.
    d2xx::ScopedPortBackend installed{backend};

    RecordingBoxes boxes;
    if (updater)
        RunUpdater(scenario, clock, folder, boxes, result);
    else
        RunDspTool(scenario, clock, folder, boxes, result);

    result.boxes = boxes.boxes;
    for (const std::string& box : result.boxes) {
        // The finish needs the exact box, while a failure is found anywhere in the text; |= keeps
        // a match when other boxes follow it.
        result.finished |= box == "Info: " + std::string(kFinished);
        result.failedBox |= box.find("Programming failed") != std::string::npos;
    }
    sim::ProcessorModel& model = backend.Model();
    result.memories = EepromImages::Of(model.Memories());
    result.requests = DownloadRequestsIn(model.FrameLog());
    result.request13 = model.FramesWithOpcode(13).size();
    result.violations = model.ViolationCount();
    return result;
}

const DownloadBaseline& BaselineOf(const DownloadScenario& scenario)
{
    static std::mutex mutex;
    static std::map<std::string, DownloadBaseline> baselines;
    // Held during both runs, so a second thread that asks for the same scenario waits for the
    // result and does not make it again. The returned reference stays valid because a std::map
    // does not move its elements.
    std::lock_guard lock(mutex);
    auto found = baselines.find(scenario.Name());
    if (found != baselines.end())
        return found->second;

    TemporaryFolder folder{"download-baseline"};
    EepromImages blank;
    for (auto& eeprom : blank.eeproms)
        eeprom.assign(sim::ProcessorMemories::kEepromSize, 0xFF);
    DownloadBaseline baseline;
    WriteDownloadFiles(OldProgramFiles(scenario), folder.Path());
    baseline.before = RunDownloadInProcess(scenario, blank, {}, folder.Path()).memories;
    // Replaces the old files in the same folder, so it must come after the run that reads them.
    WriteDownloadFiles(NewProgramFiles(scenario), folder.Path());
    const DownloadRunResult clean = RunDownloadInProcess(scenario, baseline.before, {}, folder.Path());
    baseline.clean = clean.memories;
    baseline.requests = clean.requests;
    return baselines.emplace(scenario.Name(), std::move(baseline)).first->second;
}

// The DSP tool appears with file kind 0 alone, as kind 1 would give it the same files and the same
// name.
std::vector<DownloadScenario> AllDownloadScenarios()
{
    return {
        {DownloadProgram::DspTool, false, 0}, {DownloadProgram::DspTool, true, 0},
        {DownloadProgram::Updater, false, 0}, {DownloadProgram::Updater, true, 0},
        {DownloadProgram::Updater, false, 1}, {DownloadProgram::Updater, true, 1},
    };
}

} // namespace testsupport
