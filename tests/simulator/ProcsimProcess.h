/*
 * Forks and starts the program in the constructor, which returns once the child's first output
 * line has come or ReadLine has given up on it. Command and ReadRest take their text line by line
 * from ReadLine, which keeps surplus bytes in buffer_ for the next call. Kill, Quit and the
 * destructor end in Wait, which reaps the child and stores its exit code.
 */
#pragma once
// procsim started as a child process for a test: its stdin and stdout on
// pipes, the terminal path from its first line, commands answered by "ok".
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace simtest {

inline std::string ProcsimPath()
{
    return std::string(VELTRONA_BINARY_DIR) + "/simulator/procsim";
}

class ProcsimProcess {
public:
    explicit ProcsimProcess(std::vector<std::string> arguments)
    {
        int in[2], out[2];
        // O_CLOEXEC closes the original pipe ends at exec, while the dup2 copies stay open.
        // Otherwise the child would hold the write end of its own stdin and never see it end.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            std::vector<char*> argv;
            const std::string program = ProcsimPath();
            argv.push_back(const_cast<char*>(program.c_str()));
            for (auto& a : arguments)
                argv.push_back(a.data());
            // execv returns only on failure; _exit then skips the test program's exit handlers,
            // and Wait reports 127.
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
        const std::string first = ReadLine().value_or("");
        // "procsim: " has 9 characters, so "procsim: /dev/pts/4" leaves "/dev/pts/4"; for other
        // output path_ stays empty.
        if (first.rfind("procsim: /dev/", 0) == 0)
            path_ = first.substr(9);
        else
            firstLine_ = first;
    }

    ~ProcsimProcess()
    {
        // A reaped pid may belong to another process, so it gets no signal.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGTERM);
            Wait();
        }
        ::close(input_);
        ::close(output_);
    }

    const std::string& TerminalPath() const { return path_; }
    const std::string& FirstLine() const { return firstLine_; }

    // The command's output without its closing "ok"; "error: ..." lines kept.
    std::string Command(const std::string& line)
    {
        const std::string text = line + "\n";
        EXPECT_EQ(::write(input_, text.data(), text.size()), ssize_t(text.size()));
        std::string output;
        while (true) {
            // A time-out or the end of output also returns what has been collected; an error line
            // ends the reply without waiting for "ok".
            const auto reply = ReadLine();
            if (!reply || *reply == "ok")
                return output;
            output += *reply + "\n";
            if (reply->rfind("error:", 0) == 0)
                return output;
        }
    }

    // Everything it prints until its standard output ends.
    std::string ReadRest()
    {
        std::string text;
        while (const auto line = ReadLine())
            text += *line + "\n";
        return text;
    }

    int Wait()
    {
        int status = 0;
        if (!exited_ && ::waitpid(pid_, &status, 0) == pid_) {
            exited_ = true;
            // Death by signal maps to 128 plus its number: SIGKILL, 9, gives 137. Later calls
            // return the stored code.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return exitCode_;
    }

    // Ends it with a signal (SIGKILL: no chance to save anything) and waits.
    int Kill(int signal)
    {
        ::kill(pid_, signal);
        return Wait();
    }

    int Quit()
    {
        Command("quit");
        return Wait();
    }

private:
    // One line, or nothing after 5 s or at the end of the output.
    std::optional<std::string> ReadLine()
    {
        // One deadline covers the whole line, however many pieces it arrives in.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (true) {
            // Looking in the buffer before polling hands out lines that arrived together without
            // waiting for new output.
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd fd{output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, int(left.count())) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t count = ::read(output_, chunk, sizeof chunk);
            if (count <= 0)
                return std::nullopt;
            buffer_.append(chunk, size_t(count));
        }
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    std::string buffer_;
    std::string path_;
    std::string firstLine_;
};

} // namespace simtest
