/*
 * Runs one store as a shell command and hands back how it ended together with what it printed.
 * std::system blocks until the command is over, and only then is the output file read.
 */
#include "support/ProcsimStoreRun.h"

#include "support/FileContents.h"
#include "support/ShellQuoted.h"

#include <cstdlib>
#include <sys/wait.h>

namespace testsupport {

ProcsimStoreRun RunStoreOnProcsim(const std::filesystem::path& run, const std::vector<std::string>& faults,
                                  const std::vector<std::string>& procsimOptions)
{
    std::string options;
    for (const std::string& fault : faults) {
        // These options end up before the lone "--" of the command; what follows it is
        // --autotest-store.
        options.append(" --fault ");
        options.append(ShellQuoted(fault));
    }
    for (const std::string& option : procsimOptions) {
        options.push_back(' ');
        options.append(ShellQuoted(option));
    }
    // timeout ends a run that hangs after 150 s and then exits with 124. The run folder must exist
    // beforehand, since the shell opens tonedesk.out in it.
    const std::string command = "TONEDESK_RUN_DIR=" + ShellQuoted(run.string()) +
                                " TONEDESK_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/tonedesk-autotest'"
                                " QT_QPA_PLATFORM=offscreen timeout 150 '" VELTRONA_SOURCE_DIR
                                "/scripts/start-tonedesk-with-procsim' '" VELTRONA_BINARY_DIR "' --memories " +
                                ShellQuoted((run / "memories").string()) + options + " -- --autotest-store >" +
                                ShellQuoted((run / "tonedesk.out").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ProcsimStoreRun result;
    result.exited = WIFEXITED(status);
    // std::system returns a wait status, not an exit code, hence the macros; -1 stands for a
    // command that did not exit normally.
    result.exitStatus = result.exited ? WEXITSTATUS(status) : -1;
    result.output = ReadFileText(run / "tonedesk.out");
    return result;
}

} // namespace testsupport
