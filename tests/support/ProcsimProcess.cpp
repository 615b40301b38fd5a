/*
 * Starts the simulator as a child process and ends it together with the owning object. The
 * constructor does not wait until procsim is ready, so a caller checks Started() and then polls
 * with WaitForProcsimLink before opening the terminal.
 */
#include "support/ProcsimProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace testsupport {

ProcsimProcess::ProcsimProcess(const std::filesystem::path& link, const std::filesystem::path& output,
                               std::vector<std::string> options)
{
    std::vector<std::string> args = {VELTRONA_BINARY_DIR "/simulator/procsim", "--link", link.string(), "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // argv only points into the strings of args, so args must not change until posix_spawn has
    // returned.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after descriptor 1 has been opened on the file, so both streams share one offset and
    // do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    started_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

ProcsimProcess::~ProcsimProcess()
{
    if (!started_)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the child, so that no zombie remains.
    waitpid(pid_, &status, 0);
}

bool WaitForProcsimLink(const std::filesystem::path& link)
{
    for (int i = 0; i < 500; ++i) {
        std::error_code error;
        // exists follows the link, so a dangling one does not count; a failed lookup gives false
        // instead of throwing.
        if (std::filesystem::exists(link, error))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace testsupport
