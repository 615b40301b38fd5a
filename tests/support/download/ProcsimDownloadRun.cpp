/*
 * Builds one shell command that runs a program with procsim through a script, waits for it to end,
 * and gathers the result from what the run left in its folder. The EEPROM images pass through
 * `memories`: saved there before the start and loaded from there afterwards. The outcome comes
 * from the exit status and from texts searched for in the program's output.
 */
#include "support/download/ProcsimDownloadRun.h"

#include "support/FileContents.h"
#include "support/ShellQuoted.h"

#include <cstdlib>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace testsupport {

ProcsimDownloadRun RunDownloadOnProcsim(const DownloadScenario& scenario, const EepromImages& before,
                                        const std::vector<sim::FaultRule>& plan, const fs::path& run)
{
    // This creates `run` as well, which the shell needs in order to open program.out.
    fs::create_directories(run / "memories");
    before.SaveTo(run / "memories");
    WriteDownloadFiles(NewProgramFiles(scenario), run);
    std::string faults;
    for (const std::string& option : ProcsimFaultOptions(plan)) {
        faults.push_back(' ');
        faults.append(ShellQuoted(option));
    }
    const bool updater = scenario.program == DownloadProgram::Updater;
    const std::string script = updater ? "start-updater-with-procsim" : "start-tonedesk-with-procsim";
    // `timeout 150` ends a run that hangs; its status 124 then becomes the exit status of the
    // command.
    std::string command = std::string(updater ? "UPDATER_RUN_DIR=" : "TONEDESK_RUN_DIR=") + ShellQuoted(run.string()) +
                          (updater ? " UPDATER_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/vq-file-update-autotest'"
                                   : " TONEDESK_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/tonedesk-autotest'") +
                          " QT_QPA_PLATFORM=offscreen timeout 150 '" VELTRONA_SOURCE_DIR "/scripts/" + script + "' '" +
                          VELTRONA_BINARY_DIR "' --memories " + ShellQuoted((run / "memories").string()) + faults;
    if (updater) {
        const std::string chosen = (run / NewProgramFiles(scenario).mainName).string();
        command += " --states 0 -- --autotest-update " + std::string(scenario.fileKind == 0 ? "VQ1" : "VQ2") + " " +
                   ShellQuoted(chosen);
    } else {
        // A firmware without a description on the PC: the DSP tool offers the download.
        command += " --firmware-id Z9000000 -- --autotest-download";
    }
    command += " >" + ShellQuoted((run / "program.out").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ProcsimDownloadRun result;
    // A shell ended by a signal has no exit code and gives -1, as does a std::system that could
    // not start one.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadFileText(run / "program.out");
    result.processor = ReadFileText(run / "procsim.out");
    // The two flags are separate searches, so a run stopped before either box leaves both false.
    result.finished = result.output.find("box 'Info':  Programming finished. Closing software ") != std::string::npos;
    result.failedBox = result.output.find("box 'Error':  Programming failed") != std::string::npos;
    result.memories = EepromImages::FromFolder(run / "memories");
    return result;
}

} // namespace testsupport
